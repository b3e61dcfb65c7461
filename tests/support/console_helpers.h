// Test helpers for the console and the screen kit: a fresh headless console
// with a key script, screens written by hand, single rows and attributes,
// and running this test program again as a child in a named role.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvtest {

// A blank headless console reading the given key script, the screen kit's
// run state as at program start, and colour screens (monochrome "N").
void fresh_console(const std::string& keys = "");

// A screen written by hand: lines of UTF-8 text separated by '\n', each
// padded with blanks to 80 columns, missing lines blank; in the form of
// con::screen_text() and the snaps.
std::string screen(const std::string& lines);

// One row (1-based) as UTF-8 text, trailing blanks removed.
std::string row_text(int row);
// One row (1-based) of a screen text such as con::screen_text(), as it is.
std::string row_of(const std::string& screen, int row);
// The attributes of n cells of a row from a column (1-based), as hex pairs
// separated by blanks ("4E 4E CE").
std::string row_attrs(int row, int col, int n);
// Writes text into the cells at a position (1-based) in attribute 0x07.
void write_at(int col, int row, const std::string& text);

// Runs this test program again with ORV_TEST_ROLE=role and the extra
// environment ("NAME=value"), standard input from /dev/null and standard
// output discarded; standard error goes to stderr_file when it is given.
// Returns the exit status, -1 when the child did not exit normally.
int run_self_as(const std::string& role, const std::vector<std::string>& env,
                const std::string& stderr_file = "");
// For a static initializer in a test file: when this program was started in
// the given role, runs body and exits with what it returns (at-exit
// handlers run, as at the end of a program); otherwise returns false.
bool child_role(const char* role, int (*body)());

} // namespace orvtest
