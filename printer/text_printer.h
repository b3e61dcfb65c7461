// Free text in the book: user text files ("FILE" and the bibliography) with
// their "~" markup, the entries of the biography and reference files,
// bibliography citations, picture lines (a PCX picture, or a frame or the
// empty rest of the page in its place) and the rule under headings.
//
// Markup in text files:  ~B ~b bold  ~I ~i italic  ~U ~u underline
//   ~X...~x highlighted field   ^ prints ~   @KEY and one space dropped
//   "[" opening a line: picture line   form feed: end of page
// Entries and citations know only ~B ~b ~I ~i ~U ~u.
// Picture line: "[3 x 2 HOUSE.PCX 1] The mill house" - width 3 and height
// 2 inches, picture file HOUSE.PCX, resolution mode 1, then the caption.
#pragma once

#include "printer/raster.h"

#include <cstdint>
#include <string>

// Prints a text file with its markup, a 5-column margin, picture lines and
// page ends; ends the last page. False when the file cannot be opened
// (nothing is printed).
bool print_text_file(const std::string& file_name);

// Prints every entry of the person (number compared as text) in a
// biography or reference file; true when one was found.
bool print_entry(const std::string& number, const std::string& file_name);

// One line of entry text with the entry markup, cut after 72 characters.
void print_marked_line(const std::string& text);

// A reference line "@KEY remarks" of an entry: the matching lines of the
// bibliography file (base name + ".BBL"), then the remarks.
void print_bibliography_reference(const std::string& line);

// The picture, frame or empty space of a picture line, and its caption.
void print_picture_line(const std::string& text);

// Five spaces and a bold rule of 70 characters (205 or "-"), "\n".
void print_rule();

// What a picture line asks for.
struct PictureLine {
    Inches width;
    Inches height;
    Inches mode;
    std::string file_name;
    std::string caption;
};

// Scans a picture line (the "[" included) left to right: numbers set
// width (and height), height, mode; a run of letters names the file (an
// "x" alone separates width and height); "]" starts the caption; a control
// character or one above 127 ends the scan.
PictureLine scan_picture_line(const std::string& text);

// The character that a printer without box-drawing characters prints for
// c: the PC line-drawing characters become "|", "\", "/", "-" or "+";
// backspace and the shading characters give -1 (dropped); any other
// character stays.
int plain_character(uint8_t c);

// True for printer types "0", "3" and "4", which get plain substitutes.
bool plain_printer();

// A frame of w characters by h lines in place of a picture, or with no
// size the empty rest of the page.
void print_frame(int width_chars, int height_lines);

// Prints the picture file at the size and mode through put_raw_byte. The
// number of text lines that the picture rows take is added to line_count.
// False when no picture could be printed (printer type "0", file missing,
// not a PCX file, or damaged): nothing was printed.
bool print_picture(const std::string& file_name, const Inches& width, const Inches& height,
                   const Inches& mode);
