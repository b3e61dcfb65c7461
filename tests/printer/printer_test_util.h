// Helpers shared by the printer tests: runs of blank lines and spaces,
// fields padded to a width, the end of a numbered page, and an in-process
// book run printing to "OUT.PRN" from a fresh state.
#pragma once

#include <cstddef>
#include <string>

namespace printertest {

std::string nl(int n); // n newlines
std::string sp(int n); // n spaces
// Centred on an 80-column line (leading spaces only).
std::string centred(const std::string& s);
// Padded to w columns on the right (left) or the left (right), never cut.
std::string left(const std::string& s, std::size_t w);
std::string right(const std::string& s, std::size_t w);

// The end of a page that held `lines` lines: blank lines to line 58, the
// label centred on line 59, a form feed.
std::string page_end(int lines, const std::string& label);
// The same with the page number as its label "-n-".
std::string page_end(int lines, int page);

// Closes the printout and forgets every cache, working-file table and
// setting of an earlier run; the configuration is left fresh with the
// destination "OUT.PRN", for the test to fill in.
void reset_book_run();
// Derives the file names from the configuration, starts the console with
// the key script `keys`, opens the destination and begins page 1.
void open_book_run(const std::string& keys = "");
// Closes the printout and returns the bytes printed to "OUT.PRN".
std::string printout();
// Closes the printout and frees what the run held.
void end_book_run();

} // namespace printertest
