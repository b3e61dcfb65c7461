// The screen kit's basic services: key codes, monochrome attributes, cursor
// shapes, clearing, images, prompts, fields and the name-and-number line.
#include "platform/console.h"
#include "shared/config.h"
#include "shared/screen_kit.h"
#include "tests/support/console_helpers.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The cases expect key_code to split the keyboard word into a scan code in the high byte and a
// character in the low byte. A nonzero low byte comes back as that character even when a scan code
// is present, as 0x48E0 gives 0xE0. A zero low byte sends the scan code through a table, and codes
// missing from it, such as 133, 15 or 0, give key::Other.
TEST(KeyCode, CharactersAndTheScanCodeTable) {
    struct Case {
        const char* id;
        uint16_t bios;
        int code;
    };
    const Case cases[] = {
        {"a letter", 0x1E61, 'a'},
        {"Enter", 0x1C0D, 13},
        {"Esc", 0x011B, 27},
        {"Backspace", 0x0E08, 8},
        {"Tab", 0x0F09, 9},
        {"a character without scan code", 0x0082, 0x82},
        {"Up", 72 << 8, key::Up},
        {"Down", 80 << 8, key::Down},
        {"Left", 75 << 8, key::Left},
        {"Right", 77 << 8, key::Right},
        {"Home", 71 << 8, key::Home},
        {"End", 79 << 8, key::End},
        {"PgUp", 73 << 8, key::PgUp},
        {"PgDn", 81 << 8, key::PgDn},
        {"Ctrl-Home", 119 << 8, key::CtrlHome},
        {"Ctrl-End", 117 << 8, key::CtrlEnd},
        {"Ins", 82 << 8, key::Ins},
        {"Del", 83 << 8, key::Del},
        {"Ctrl-Right", 116 << 8, key::CtrlRight},
        {"Ctrl-Left", 115 << 8, key::CtrlLeft},
        {"F1", 59 << 8, key::F1},
        {"F5", 63 << 8, key::F5},
        {"F10", 68 << 8, key::F10},
        {"F11 is not in the table", 133 << 8, key::Other},
        {"Shift-Tab", 15 << 8, key::Other},
        {"scan code 0", 0x0000, key::Other},
        {"the grey arrow's E0 is a character", 0x48E0, 0xE0},
    };
    for (const Case& c : cases) {
        // The case id is streamed into the failure message, so a failing row names itself rather
        // than showing only an index.
        EXPECT_EQ(key_code(c.bios), c.code) << c.id;
    }
}

// Per these expectations, poll_key sees nothing until the script has passed its <poll> marker, so
// F5 and 'x' reach only get_key. After 'x' is read, Ctrl-S beyond the marker is returned by
// poll_key. Once the script is used up, poll_key gives 0 again.
TEST(KeyCode, GetKeyWaitsAndPollKeySeesOnlyTypedAheadKeys) {
    orvtest::fresh_console("<F5>x<poll><CtrlS>");
    EXPECT_EQ(poll_key(), 0);
    EXPECT_EQ(get_key(), key::F5);
    EXPECT_EQ(poll_key(), 0);
    EXPECT_EQ(get_key(), 'x');
    EXPECT_EQ(poll_key(), key::CtrlS);
    EXPECT_EQ(poll_key(), 0);
}

// Across these cases, backgrounds 4 and 7 turn into reverse video 0x70, and backgrounds 0, 1, 2
// and 5 turn into plain 0x07. The blink bit 0x80 is carried over, so 0xCE gives 0xF0, 0xC4 gives
// 0xF0 and 0x97 gives 0x87.
TEST(Monochrome, AttributeMapping) {
    struct Case {
        uint8_t colour;
        uint8_t mono;
    };
    const Case cases[] = {
        {0x74, 0x70}, // field being edited
        {0x47, 0x70}, // field shown
        {0x0B, 0x07}, // prompt
        {0x4E, 0x70}, // message box text
        {0xCE, 0xF0}, // message box frame keeps its blink
        {0x70, 0x70}, // input box
        {0x07, 0x07}, // cleared screen
        {0x1F, 0x07}, // blue background
        {0x2A, 0x07}, {0x5A, 0x07}, {0xF0, 0xF0}, {0x97, 0x87}, {0xC4, 0xF0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mono_attr(c.colour), c.mono) << std::hex << int{c.colour};
    }
}

// Only the exact string "N" selects colour, so a lower-case "n" counts as monochrome. screen_attr
// passes the prompt colour 0x0B through only in colour and maps it to 0x07 otherwise.
TEST(Monochrome, EverySettingButNIsMonochrome) {
    const std::pair<const char*, bool> cases[] = {
        {"N", false}, {"Y", true}, {"", true}, {"n", true}};
    for (const auto& [setting, mono] : cases) {
        suite_config.monochrome = setting;
        EXPECT_EQ(monochrome_screens(), mono) << '"' << setting << '"';
        EXPECT_EQ(screen_attr(0x0B), mono ? 0x07 : 0x0B) << '"' << setting << '"';
    }
    // suite_config is global and outlives this test, so it is set back to colour for later tests
    // that expect colour attributes without setting the option themselves.
    suite_config.monochrome = "N";
}

TEST(CursorShapes, ByVideoMode) {
    struct Case {
        int mode;
        void (*set)();
        int start;
        int end;
    };
    const Case cases[] = {
        {3, hide_cursor, 15, 0},     {3, block_cursor, 0, 8}, {3, half_cursor, 3, 7},
        {3, underline_cursor, 6, 7}, {0, block_cursor, 0, 8}, {7, hide_cursor, 15, 0},
        {7, block_cursor, 0, 13},    {7, half_cursor, 6, 13}, {7, underline_cursor, 12, 13},
        {4, block_cursor, 1, 2}, // a graphics mode: the shape stays as it was
    };
    for (const Case& c : cases) {
        orvtest::fresh_console();
        con::set_video_mode(c.mode);
        // Presetting the shape to 1..2 makes an untouched shape detectable, which the mode 4 case
        // relies on.
        con::set_cursor_shape(1, 2);
        c.set();
        EXPECT_EQ(con::cursor_shape_start(), c.start) << "mode " << c.mode;
        EXPECT_EQ(con::cursor_shape_end(), c.end) << "mode " << c.mode;
    }
}

TEST(Clearing, ClearScreenAndClearToEndOfLine) {
    orvtest::fresh_console();
    con::set_text_attr(0x1E);
    for (int row = 1; row <= 25; ++row) {
        orvtest::write_at(1, row, std::string(80, '#'));
    }
    goto_xy(40, 3);
    // The row reads as 39 '#', so columns 40 to 80 of row 3 are blanked, while row 4 and the
    // cursor stay as they were.
    clear_to_eol();
    EXPECT_EQ(orvtest::row_text(3), std::string(39, '#'));
    EXPECT_EQ(orvtest::row_text(4), std::string(80, '#'));
    EXPECT_EQ(where_x(), 40);
    EXPECT_EQ(where_y(), 3);

    // Even though the attribute was 0x1E beforehand, clearing resets the text attribute and the
    // last cell to 0x07 and homes the cursor to 1,1.
    clear_screen();
    EXPECT_EQ(con::screen_text(), orvtest::screen(""));
    EXPECT_EQ(orvtest::row_attrs(25, 80, 1), "07");
    EXPECT_EQ(con::text_attr(), 0x07);
    EXPECT_EQ(where_x(), 1);
    EXPECT_EQ(where_y(), 1);
}

TEST(Images, ShowScreenMapsForMonochromeAndSetsTheTextAttribute) {
    // The image holds character and attribute pairs, row by row, for columns 10 to 11 and rows 5
    // to 6. In monochrome each attribute goes through mono_attr: 0x1E becomes 07, 0x4E becomes 70,
    // 0xCE becomes F0 and 0x74 becomes 70. The text attribute ends as the first cell's attribute,
    // mapped the same way.
    const uint8_t image[] = {'A', 0x1E, 'B', 0x4E, 'C', 0xCE, 'D', 0x74};
    for (const char* setting : {"N", "Y"}) {
        orvtest::fresh_console();
        suite_config.monochrome = setting;
        show_screen(image, 10, 5, 11, 6);
        EXPECT_EQ(orvtest::row_text(5), std::string(9, ' ') + "AB");
        EXPECT_EQ(orvtest::row_text(6), std::string(9, ' ') + "CD");
        bool mono = setting[0] == 'Y';
        EXPECT_EQ(orvtest::row_attrs(5, 10, 2), mono ? "07 70" : "1E 4E");
        EXPECT_EQ(orvtest::row_attrs(6, 10, 2), mono ? "F0 70" : "CE 74");
        EXPECT_EQ(con::text_attr(), mono ? 0x07 : 0x1E);
    }
}

TEST(Images, ShowScreenTakesAtMost4000Bytes) {
    orvtest::fresh_console();
    // A full screen of 80 columns by 25 rows at two bytes a cell is exactly 4000 bytes, so row 25
    // is still wholly 'X' while the 26th row requested lies beyond the limit.
    std::vector<uint8_t> image(4000, 'X'); // a rectangle too tall reads no further
    for (size_t i = 1; i < image.size(); i += 2) {
        image[i] = 0x07;
    }
    show_screen(image.data(), 1, 1, 80, 26);
    EXPECT_EQ(orvtest::row_text(25), std::string(80, 'X'));
}

TEST(Images, SavedAreasComeBackUnmappedAndLeaveTheAttribute) {
    orvtest::fresh_console();
    suite_config.monochrome = "Y";
    orvtest::write_at(5, 2, "abc");
    // con::cell counts from zero, so (5, 1) is the sixth column of the second row, where write_at
    // put 'b'.
    con::cell(5, 1).attr = 0x1E; // 'b'
    std::string saved = save_area(4, 2, 7, 3);
    // Columns 4 to 7 of rows 2 and 3 make 4 × 2 cells at two bytes each, which is 16 bytes.
    ASSERT_EQ(saved.size(), 16u);
    clear_screen();
    con::set_text_attr(0x5A);
    // Although the monochrome setting is "Y", the restored 0x1E is not mapped, and the 0x5A set
    // just before survives the restore.
    restore_area(saved, 4, 2, 7, 3);
    EXPECT_EQ(orvtest::row_text(2), "    abc");
    EXPECT_EQ(orvtest::row_attrs(2, 5, 3), "07 1E 07");
    EXPECT_EQ(con::text_attr(), 0x5A);
}

TEST(Prompts, PrintPromptInThePromptColourNewlineToColumnOne) {
    for (const char* setting : {"N", "Y"}) {
        orvtest::fresh_console();
        suite_config.monochrome = setting;
        goto_xy(10, 4);
        // The '\n' continues at column 1 of the next row. The cursor ends just after "Next", at
        // column 5, and the prompt colour is only used while the text is written.
        print_prompt("Is the Information correct?\nNext");
        EXPECT_EQ(orvtest::row_text(4), std::string(9, ' ') + "Is the Information correct?");
        EXPECT_EQ(orvtest::row_text(5), "Next");
        EXPECT_EQ(orvtest::row_attrs(5, 1, 1), setting[0] == 'Y' ? "07" : "0B");
        EXPECT_EQ(where_x(), 5);
        EXPECT_EQ(con::text_attr(), 0x07); // the text attribute is left as it was
    }
}

// A field of size n shows n − 1 positions: the text, then underscores up to that width, all in
// 0x47. So "AB" with size 6 shows "AB___", and the cursor stops at column 3 + 5 = 8.
TEST(Fields, ShowFieldPadsWithUnderscoresAndMovesOn) {
    const struct {
        const char* id;
        std::string text;
        int size;
        std::string shown;
    } cases[] = {
        {"short text", "AB", 6, "AB___"},
        {"empty", "", 4, "___"},
        {"full", "ABCDE", 6, "ABCDE"},
        {"one-character field", "Y", 2, "Y"},
    };
    for (const auto& c : cases) {
        orvtest::fresh_console();
        goto_xy(3, 2);
        show_field(c.text, c.size);
        EXPECT_EQ(orvtest::row_text(2), "  " + c.shown) << c.id;
        EXPECT_EQ(orvtest::row_attrs(2, 3, 1), "47") << c.id;
        EXPECT_EQ(where_x(), 3 + static_cast<int>(c.shown.size())) << c.id;
    }
}

TEST(Fields, ShowFieldsFollowsTheTableToItsEnd) {
    orvtest::fresh_console();
    suite_config.monochrome = "Y";
    // The places are column, row and size. The third entry has column 0 and ends the table, so
    // neither "never" nor "shown" is drawn, and row 5 stays blank.
    const FieldPlace places[] = {{2, 1, 4}, {10, 3, 3}, {0, 9, 9}, {20, 5, 5}};
    const std::string texts[] = {"AB", "X", "never", "shown"};
    show_fields(places, texts);
    EXPECT_EQ(orvtest::row_text(1), " AB_");
    EXPECT_EQ(orvtest::row_text(3), "         X_");
    EXPECT_EQ(orvtest::row_text(5), "");
    // In monochrome the field colour 0x47 becomes 0x70.
    EXPECT_EQ(orvtest::row_attrs(1, 2, 3), "70 70 70");
}

TEST(NameNumber, CentredOnTheCursorWhichStays) {
    orvtest::fresh_console();
    con::set_text_attr(0x47);
    goto_xy(41, 13);
    // Starting at 41 − 19 = column 22, the 31-column name field holds "SMITH, JOHN" and 20 blanks,
    // followed by " #12". The number's padding is not visible in row_text. The current text
    // attribute is used, and the cursor goes back to 41,13.
    show_name_number("SMITH, JOHN", "12");
    // "%-31s #%-5s" is 38 characters: 19 left of the cursor.
    EXPECT_EQ(orvtest::row_text(13),
              std::string(21, ' ') + "SMITH, JOHN" + std::string(20, ' ') + " #12");
    EXPECT_EQ(orvtest::row_attrs(13, 22, 1), "47");
    EXPECT_EQ(where_x(), 41);
    EXPECT_EQ(where_y(), 13);
}

TEST(NameNumber, LongNamesAreNotCut) {
    orvtest::fresh_console();
    goto_xy(41, 1);
    std::string name(40, 'N');
    // A 40-character name overruns %-31s, and the 6-digit number overruns %-5s, so the whole line
    // is longer and starts further left, at column 17.
    show_name_number(name, "123456");
    // 40 + 2 + 6 = 48 characters from column 41 - 24.
    EXPECT_EQ(orvtest::row_text(1), std::string(16, ' ') + name + " #123456");
}

} // namespace
