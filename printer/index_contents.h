// The back matter of the book: the index file "INDEX.TMP" (person and page
// of every person printed) and the contents file "TABLE.TMP" (headings and
// per-person sections), added to while the book is printed, and the three
// sections printed from them and from the bibliography file: "BBL",
// "INDEX" and "CONTENTS" (declared with the other reports).
#pragma once

#include <cstdint>
#include <string>

// Appends the person's number and the current page number to "INDEX.TMP".
void add_index_entry(const std::string& number);
// Closes the collection files that the entries keep open (before they are
// removed).
void close_collection_files();
// Appends a contents entry to "TABLE.TMP": a heading (text, no number), a
// person (text and number; left out in short contents) or, with neither,
// an empty line.
void add_contents_entry(const std::string& text, const std::string& number);

// One person's line of page numbers in the index:
//   "        SMITH, John (#12) - 3,7,12,"
//   "                15,16"
// Pages are separated by commas; a page repeated directly after itself is
// shown once; a page that would reach column 70 goes on a new line
// indented 16 spaces, the comma ending the line before.
struct IndexLine {
    int column = 0;
    bool page_on_line = false;
    std::string last_page; // the last page printed for the person
};

// The bold head of a person's line, "        %s (#%s) - " with the name key
// and the number; starts (or, after a page end, restarts) the line.
std::string start_index_line(IndexLine& line, const std::string& key, const std::string& number);
// The text that adds one page to the line: "", or the page with a comma
// before it and perhaps a line break. wrapped tells whether it breaks.
std::string add_index_page(IndexLine& line, uint16_t page, bool& wrapped);
