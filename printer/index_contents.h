// The back-matter collections: the index file "INDEX.TMP" (person and page
// of every person printed) and the contents file "TABLE.TMP" (headings and
// per-person sections), added to while the book is printed.
#pragma once

#include <string>

// Appends the person's number and the current page number to "INDEX.TMP".
void add_index_entry(const std::string& number);
// Appends a contents entry to "TABLE.TMP": a heading (text, no number), a
// person (text and number; left out in short contents) or, with neither,
// an empty line.
void add_contents_entry(const std::string& text, const std::string& number);
