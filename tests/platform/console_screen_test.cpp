// The console's screen: the teletype that stands for standard output, and
// the screen dump every snap is made of.
#include "platform/console.h"
#include "tests/support/console_helpers.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Feeds each byte of text through con::teletype one at a time, the way standard output reaches the
// screen. The cast to uint8_t makes bytes above 0x7F arrive as CP437 codes rather than as negative
// chars.
void type(const std::string& text) {
    for (char c : text) {
        con::teletype(static_cast<uint8_t>(c));
    }
}

// One expected outcome. row1 and row2 are the texts of screen rows 1 and 2 as row_text numbers
// them, from 1. col and row give the cursor position counted from 0.
struct TeletypeCase {
    const char* id;
    std::string output;
    std::string row1;
    std::string row2;
    int col; // cursor afterwards, 0-based
    int row;
};

// The cases pin down these rules. A line feed moves down but keeps the column, so "AB\nC" puts C
// after two spaces at column 2, leaving the cursor at 3. Tabs stop at multiples of 8, so in
// "AB\tC\tD" C lands at 8 and D at 16, leaving the cursor at 17. The 81st character wraps to the
// next row.
TEST(Teletype, ControlCharacters) {
    const TeletypeCase cases[] = {
        {"plain text", "HELLO", "HELLO", "", 5, 0},
        {"carriage return overwrites", "HELLO\rJ", "JELLO", "", 1, 0},
        {"line feed keeps the column", "AB\nC", "AB", "  C", 3, 1},
        {"CR LF starts the next line", "AB\r\nC", "AB", "C", 1, 1},
        {"backspace moves back without erasing", "ABC\b\bX", "AXC", "", 2, 0},
        {"backspace stops at column 1", "\b\bA", "A", "", 1, 0},
        {"tab goes to the next eighth column", "AB\tC\tD", "AB      C       D", "", 17, 0},
        {"bell sounds and shows nothing", "A\aB", "AB", "", 2, 0},
        {"column 80 wraps", std::string(80, 'x') + "Y", std::string(80, 'x'), "Y", 1, 1},
    };
    for (const TeletypeCase& c : cases) {
        // Each case starts from a fresh console, so the cursor and text of the previous case
        // cannot leak into it.
        orvtest::fresh_console();
        type(c.output);
        EXPECT_EQ(orvtest::row_text(1), c.row1) << c.id;
        EXPECT_EQ(orvtest::row_text(2), c.row2) << c.id;
        EXPECT_EQ(con::cursor_col(), c.col) << c.id;
        EXPECT_EQ(con::cursor_row(), c.row) << c.id;
    }
}

TEST(Teletype, WritesInTheTextAttributeAndRingsTheBell) {
    orvtest::fresh_console();
    con::set_text_attr(0x1E);
    type("A\a");
    // row_attrs(1, 1, 2) lists two attributes starting at column 1 of row 1. The bell leaves no
    // cell, so column 2 keeps the blank attribute 07.
    EXPECT_EQ(orvtest::row_attrs(1, 1, 2), "1E 07");
    EXPECT_EQ(con::beep_count(), 1);
}

TEST(Teletype, LineFeedOnTheLastRowScrollsUp) {
    orvtest::fresh_console();
    type("TOP\r\n");
    // set_cursor takes the column first and then the row, both from 0, so (0, 24) is the start of
    // the last of the 25 rows.
    con::set_cursor(0, 24);
    con::set_text_attr(0x17);
    type("BOTTOM\r\nNEW");
    EXPECT_EQ(orvtest::row_text(1), ""); // "TOP" was on row 1 and scrolled off
    EXPECT_EQ(orvtest::row_text(24), "BOTTOM");
    EXPECT_EQ(orvtest::row_text(25), "NEW");
    // Column 4 of row 25 lies past "NEW". It therefore shows the fill of the row that scrolled in,
    // which took the text attribute in force at the scroll, 0x17.
    EXPECT_EQ(orvtest::row_attrs(25, 4, 1), "17"); // the new row is blank in the text attribute
    EXPECT_EQ(con::cursor_row(), 24);
}

TEST(ScreenText, TwentyFiveLinesOfEightyColumnsInUtf8) {
    orvtest::fresh_console();
    // cell(col, row) is writable. The CP437 byte 0xC9 comes out of screen_text as the UTF-8
    // character ╔.
    con::cell(0, 0) = {0xC9, 0x07};
    con::cell(79, 24) = {'Z', 0x07};
    std::string text = con::screen_text();
    EXPECT_EQ(text, orvtest::screen("╔\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n" +
                                    std::string(79, ' ') + "Z"));
    // The first four bytes are the three bytes of ╔ plus a space, so a blank cell after content is
    // written as a space. Each of the 25 rows ends in '\n', which gives the count below.
    EXPECT_EQ(text.substr(0, 4), "╔ ");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
}

TEST(Console, ResetGivesABlankScreen) {
    orvtest::fresh_console();
    type("junk");
    con::set_cursor_shape(0, 13);
    con::headless_reset();
    EXPECT_EQ(con::screen_text(), orvtest::screen(""));
    EXPECT_EQ(con::cursor_col(), 0);
    EXPECT_EQ(con::text_attr(), 0x07);
    EXPECT_EQ(con::video_mode(), 3);
    EXPECT_EQ(con::cursor_shape_start(), 6);
    EXPECT_EQ(con::cursor_shape_end(), 7);
    EXPECT_TRUE(con::headless());
}

TEST(Console, CursorStaysOnTheScreen) {
    orvtest::fresh_console();
    // Out-of-range values are clamped: column -3 becomes 0, row 99 becomes 24, and column 80
    // becomes 79.
    con::set_cursor(-3, 99);
    EXPECT_EQ(con::cursor_col(), 0);
    EXPECT_EQ(con::cursor_row(), 24);
    con::set_cursor(80, 0);
    EXPECT_EQ(con::cursor_col(), 79);
}

} // namespace
