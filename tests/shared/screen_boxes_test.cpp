// The message, input and status boxes, driven through the headless console
// with key scripts and compared, at each snap, with screens written by hand.
#include "platform/console.h"
#include "shared/config.h"
#include "shared/screen_kit.h"
#include "tests/support/console_helpers.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// One full 80-column screen row of dots.
const std::string kDots(80, '.');

// A screen full of dots, so that a box shows exactly which cells it takes.
void fill_with_dots() {
    // Every row of the 25-row screen is filled, so any cell a box leaves unchanged still shows a
    // dot.
    for (int row = 1; row <= 25; ++row) {
        orvtest::write_at(1, row, kDots);
    }
}

// The dotted screen with box rows written over it from first_row on.
std::string dotted_screen(int first_row, const std::vector<std::string>& box_rows) {
    // dotted_screen(1, {}) is the plain dotted screen, used to check that a box has put back what
    // it covered.
    std::string lines;
    for (int row = 1; row <= 25; ++row) {
        int i = row - first_row;
        // A box row replaces the dotted row at first_row + i. Every other row stays dots.
        lines += (i >= 0 && i < static_cast<int>(box_rows.size()) ? box_rows[i] : kDots) + "\n";
    }
    return orvtest::screen(lines);
}

// Where a character is on the screen (1-based column and row), or (0, 0).
std::pair<int, int> find_cell(uint8_t ch) {
    // The screen is scanned row by row. The first match wins, and its 0-based cell position is
    // returned plus one.
    for (int row = 0; row < con::kRows; ++row) {
        for (int col = 0; col < con::kCols; ++col) {
            if (con::cell(col, row).ch == ch) {
                return {col + 1, row + 1};
            }
        }
    }
    return {0, 0};
}

// The byte the box images use for the top-left frame corner (see BoxImages).
constexpr uint8_t kTopLeft = 0xC9;

// --- message box -------------------------------------------------------------

TEST(MessageBox, AsksForOneCharacterAndPutsTheScreenBack) {
    // The snap comes before y is read. Enter then ends the field, so the answer is the y.
    orvtest::fresh_console("<snap>y<Enter>");
    fill_with_dots();
    con::set_text_attr(0x1E);
    int answer =
        message_box("SMITH, JOHN", "(#12)", "DATA ERROR!", "Mis-matched name and number", 1);
    EXPECT_EQ(answer, 'y');
    ASSERT_EQ(con::headless_snaps().size(), 1u);
    // The box takes columns 16 to 65 of rows 17 to 22. Its blank outer column on each side hides
    // the dots, and the field '_' sits right after the fourth line.
    EXPECT_EQ(
        con::headless_snaps()[0],
        dotted_screen(
            17,
            {
                "............... ╔══════════════════════════════════════════════╗ ...............",
                "............... ║                 SMITH, JOHN                  ║ ...............",
                "............... ║                    (#12)                     ║ ...............",
                "............... ║                 DATA ERROR!                  ║ ...............",
                "............... ║         Mis-matched name and number_         ║ ...............",
                "............... ╚══════════════════════════════════════════════╝ ...............",
            }));
    EXPECT_EQ(con::screen_text(), dotted_screen(1, {}));
    EXPECT_EQ(con::beep_count(), 1);
    // The text attribute set before the box is restored after it.
    EXPECT_EQ(con::text_attr(), 0x1E);
}

// The answer is the last character typed, or 0 if nothing was typed, whichever key ends the field.
TEST(MessageBox, AnswersAndEndings) {
    struct Case {
        const char* id;
        std::string keys;
        bool dialog;
        int answer;
    };
    const Case cases[] = {
        {"Enter alone answers 0", "<Enter>", false, 0},
        {"Esc alone answers 0", "<Esc>", false, 0},
        {"the character typed, whatever ends the field", "n<Esc>", false, 'n'},
        {"dialog mode upper-cases it", "y<Enter>", true, 'Y'},
        {"the last of several typed", "abc<Enter>", false, 'c'},
        {"a function key ends it", "<F1>", false, 0},
    };
    for (const Case& c : cases) {
        orvtest::fresh_console(c.keys);
        dialog_mode = c.dialog;
        EXPECT_EQ(message_box("A", "B", "C", "D", 1), c.answer) << c.id;
        EXPECT_EQ(con::keys_left(), 0u) << c.id;
    }
}

// Two Ups and a Left move the box from row 17 and column 16 to row 15 and column 15. The beep
// comes once per box, not once per move.
TEST(MessageBox, ArrowsMoveTheBoxForTheRestOfTheRun) {
    orvtest::fresh_console("<Up><Up><Left><snap><Enter><snap><Enter>");
    fill_with_dots();
    EXPECT_EQ(message_box("", "MOVE ME", "", "", 1), 0);
    const std::string moved = dotted_screen(
        15, {
                ".............. ╔══════════════════════════════════════════════╗ ................",
                ".............. ║                                              ║ ................",
                ".............. ║                   MOVE ME                    ║ ................",
                ".............. ║                                              ║ ................",
                ".............. ║                       _                      ║ ................",
                ".............. ╚══════════════════════════════════════════════╝ ................",
            });
    ASSERT_EQ(con::headless_snaps().size(), 1u);
    EXPECT_EQ(con::headless_snaps()[0], moved);
    EXPECT_EQ(con::screen_text(), dotted_screen(1, {}));
    // The next box opens where this one was left.
    message_box("", "MOVE ME", "", "", 1);
    ASSERT_EQ(con::headless_snaps().size(), 2u);
    EXPECT_EQ(con::headless_snaps()[1], moved);
    EXPECT_EQ(con::beep_count(), 2); // a beep per box, none per move
}

TEST(MessageBox, StaysOnTheScreen) {
    struct Case {
        const char* id;
        std::string move;
        std::pair<int, int> frame_corner; // one column right of the box's corner
    };
    const Case cases[] = {
        {"right and down stop at the bottom right", "<Right><Down>", {32, 20}},
        {"left and up stop at the top left", "<Left><Up>", {2, 1}},
    };
    // Thirty moves are more than the screen allows, so the box stops at the edge. At the bottom
    // right, its outer columns 31 to 80 give a frame corner at 32, and its rows 20 to 25 give row
    // 20.
    for (const Case& c : cases) {
        std::string moves;
        for (int n = 0; n < 30; ++n) {
            moves += c.move;
        }
        orvtest::fresh_console(moves + "<Enter><Enter>");
        message_box("", "", "", "", 1);
        std::pair<int, int> seen;
        // Set only after the first box, so that seen holds the corner of the second box, which
        // opens where the first was left.
        con::headless_on_wait([&] { seen = find_cell(kTopLeft); });
        message_box("", "", "", "", 1);
        EXPECT_EQ(seen, c.frame_corner) << c.id;
    }
}

TEST(MessageBox, InInsertModeLeftAndRightStayInTheField) {
    orvtest::fresh_console("<Left><Right>x<Enter>");
    insert_mode = true;
    std::vector<std::pair<int, int>> corners;
    con::headless_on_wait([&] { corners.push_back(find_cell(kTopLeft)); });
    EXPECT_EQ(message_box("", "", "", "", 1), 'x');
    // In insert mode, Left and Right move the cursor in the field, so the corner stays at (17, 17)
    // at all four waits.
    EXPECT_EQ(corners, (std::vector<std::pair<int, int>>(4, {17, 17})));
}

TEST(MessageBox, ModeZeroShowsForThreeSecondsWithoutReadingAKey) {
    orvtest::fresh_console("q");
    fill_with_dots();
    std::string shown;
    // Mode 0 reads no key, so the wait callback is the only moment to see row 18 while the box is
    // up.
    con::headless_on_wait([&] { shown = orvtest::row_text(18); });
    EXPECT_EQ(message_box("CANNOT OPEN:", "B:SAMPLE.NAM", "", "", 0), 0);
    EXPECT_EQ(shown,
              "............... ║                 CANNOT OPEN:                 ║ ...............");
    // The q is never read.
    EXPECT_EQ(con::keys_left(), 1u);
    EXPECT_EQ(con::beep_count(), 1);
    EXPECT_EQ(con::screen_text(), dotted_screen(1, {}));
}

TEST(MessageBox, BlinkingFrameAndMonochrome) {
    for (const char* setting : {"N", "Y"}) {
        orvtest::fresh_console("<Enter>");
        suite_config.monochrome = setting;
        std::string frame, text, field;
        con::headless_on_wait([&] {
            // The outer blank column takes 0x4E, and the frame takes 0xCE, with the blink bit set,
            // in colour. In monochrome, they take 0x70 and 0xF0.
            frame = orvtest::row_attrs(17, 16, 3); // ring, corner, line
            text = orvtest::row_attrs(18, 16, 4);  // ring, side, inside
            // With an empty fourth line, the field cell is column 41 of row 21.
            field = orvtest::row_attrs(21, 41, 1); // after an empty fourth line
        });
        message_box("A", "", "", "", 1);
        bool mono = setting[0] == 'Y';
        EXPECT_EQ(frame, mono ? "70 F0 F0" : "4E CE CE") << setting;
        EXPECT_EQ(text, mono ? "70 F0 70 70" : "4E CE 4E 4E") << setting;
        EXPECT_EQ(field, mono ? "70" : "74") << setting;
    }
}

TEST(MessageBox, LongLinesStartAtTheTextColumnAndStopAtTheEdge) {
    // Five Rights move the box from column 16 to column 21.
    orvtest::fresh_console("<Right><Right><Right><Right><Right><Enter>");
    std::string row18;
    con::headless_on_wait([&] { row18 = orvtest::row_text(18); });
    message_box(std::string(70, 'L'), "", "", "", 1);
    // The box moved to column 21: its first line starts at column 24, runs
    // over the frame and stops at column 80.
    EXPECT_EQ(row18, std::string(20, ' ') + " ║ " + std::string(57, 'L'));
}

// --- input box ---------------------------------------------------------------

TEST(InputBox, AsksForATextAndPutsTheScreenBack) {
    // The input box frame starts on its first image column, with no blank outer column, so the
    // frame runs from column 16 to 65. The old value shows centred. Unlike the message box, it
    // does not beep.
    orvtest::fresh_console("<snap>y<Enter>");
    fill_with_dots();
    dialog_mode = true;
    std::string answer = "N";
    EXPECT_EQ(input_box("QUIT PRINTING?", "", "", answer, 2), 0);
    // dialog_mode upper-cases the typed y.
    EXPECT_EQ(answer, "Y");
    ASSERT_EQ(con::headless_snaps().size(), 1u);
    EXPECT_EQ(
        con::headless_snaps()[0],
        dotted_screen(
            9,
            {
                "...............╔════════════════════════════════════════════════╗...............",
                "...............║                 QUIT PRINTING?                 ║...............",
                "...............║                                                ║...............",
                "...............║                                                ║...............",
                "...............║                       N                        ║...............",
                "...............╚════════════════════════════════════════════════╝...............",
            }));
    EXPECT_EQ(con::screen_text(), dotted_screen(1, {}));
    EXPECT_EQ(con::beep_count(), 0);
}

TEST(InputBox, ThreeLinesAndAWideField) {
    orvtest::fresh_console("<snap><Esc>");
    std::string text = "SMITH";
    EXPECT_EQ(input_box("FIND A NAME", "Enter a name, partial name, or number", "", text, 31),
              key::Esc);
    EXPECT_EQ(text, "SMITH");
    ASSERT_EQ(con::headless_snaps().size(), 1u);
    EXPECT_EQ(
        con::headless_snaps()[0],
        orvtest::screen("\n\n\n\n\n\n\n\n"
                        "               ╔════════════════════════════════════════════════╗\n"
                        "               ║                  FIND A NAME                   ║\n"
                        "               ║     Enter a name, partial name, or number      ║\n"
                        "               ║                                                ║\n"
                        "               ║        SMITH_________________________          ║\n"
                        "               ╚════════════════════════════════════════════════╝\n"));
}

TEST(InputBox, ReturnsTheEndingKeyWithTheTextUpdated) {
    orvtest::fresh_console("AB<F2>");
    std::string text = "OLD";
    EXPECT_EQ(input_box("", "", "", text, 10), key::F2);
    // The ending key is returned, and what was typed replaces OLD.
    EXPECT_EQ(text, "AB");
}

TEST(InputBox, ArrowsMoveItApartFromTheMessageBox) {
    orvtest::fresh_console("<Down><Right><Esc><Enter>");
    std::vector<std::pair<int, int>> corners;
    con::headless_on_wait([&] { corners.push_back(find_cell(kTopLeft)); });
    std::string text;
    // The waits come before Down, Right and Esc. The input box opens with its corner at (16, 9),
    // and each arrow moves it by one cell.
    EXPECT_EQ(input_box("", "", "", text, 2), key::Esc);
    EXPECT_EQ(corners, (std::vector<std::pair<int, int>>{{16, 9}, {16, 10}, {17, 10}}));
    corners.clear();
    message_box("", "", "", "", 1);
    // The message box's own place is unchanged by moving the input box.
    EXPECT_EQ(corners, (std::vector<std::pair<int, int>>{{17, 17}}));
}

// --- status box --------------------------------------------------------------

TEST(StatusBox, ShowsProgressAndGoesAway) {
    orvtest::fresh_console();
    fill_with_dots();
    con::set_text_attr(0x07);
    // The status box reads no key and returns at once, leaving itself on the screen.
    status_box("", "REMOVING TEMPORARY FILES", "", "");
    // The box also sets the text attribute to its own colour.
    EXPECT_EQ(con::text_attr(), 0x47); // show_name_number writes in the box's colour
    // The name goes near the left side of the box's fifth row, and the number, after a '#', goes
    // further right.
    show_name_number("SMITH, JOHN", "12");
    EXPECT_EQ(
        con::screen_text(),
        dotted_screen(
            9,
            {
                "............... ╔══════════════════════════════════════════════╗ ...............",
                "............... ║                                              ║ ...............",
                "............... ║           REMOVING TEMPORARY FILES           ║ ...............",
                "............... ║                                              ║ ...............",
                "............... ║    SMITH, JOHN                     #12       ║ ...............",
                "............... ╚══════════════════════════════════════════════╝ ...............",
            }));
    EXPECT_EQ(orvtest::row_attrs(9, 16, 3), "47 47 47");
    EXPECT_EQ(orvtest::row_attrs(13, 22, 1), "47");
    // All-empty lines take the box away, putting back both the dots and the old attribute 0x07.
    status_box("", "", "", "");
    EXPECT_EQ(con::screen_text(), dotted_screen(1, {}));
    EXPECT_EQ(con::text_attr(), 0x07);
}

TEST(StatusBox, MonochromeAttributes) {
    orvtest::fresh_console();
    suite_config.monochrome = "Y";
    status_box("WORKING", "", "", "");
    EXPECT_EQ(orvtest::row_attrs(10, 16, 4), "70 70 70 70");
    // In monochrome, both the box and the text attribute are 0x70.
    EXPECT_EQ(con::text_attr(), 0x70);
}

TEST(StatusBox, ABoxShownOverABoxComesBackWhenTheTopOneGoes) {
    orvtest::fresh_console();
    status_box("FIRST", "", "", "");
    std::string first = con::screen_text();
    status_box("SECOND", "", "", "");
    // Taking the second box away brings back the screen as it was with the first box.
    status_box("", "", "", "");
    EXPECT_EQ(con::screen_text(), first);
    // A further empty call still leaves the first box, and the screen stays the same.
    status_box("", "", "", ""); // the same area again
    EXPECT_EQ(con::screen_text(), first);
}

TEST(StatusBox, EmptyLinesWithoutABoxChangeNothing) {
    orvtest::fresh_console();
    fill_with_dots();
    // With no box shown, all-empty lines change no cell.
    status_box("", "", "", "");
    EXPECT_EQ(con::screen_text(), dotted_screen(1, {}));
}

// --- the images ----------------------------------------------------------------

TEST(BoxImages, FramesAndAttributes) {
    struct Case {
        const char* id;
        BoxKind kind;
        int col;
        int row;
        uint8_t ch;
        uint8_t attr;
    };
    const Case cases[] = {
        {"message ring", BoxKind::Message, 0, 0, ' ', 0x4E},
        {"message top left", BoxKind::Message, 1, 0, 0xC9, 0xCE},
        {"message top line", BoxKind::Message, 2, 0, 0xCD, 0xCE},
        {"message top right", BoxKind::Message, 48, 0, 0xBB, 0xCE},
        {"message ring right", BoxKind::Message, 49, 3, ' ', 0x4E},
        {"message side", BoxKind::Message, 1, 4, 0xBA, 0xCE},
        {"message inside", BoxKind::Message, 2, 1, ' ', 0x4E},
        {"message bottom left", BoxKind::Message, 1, 5, 0xC8, 0xCE},
        {"message bottom right", BoxKind::Message, 48, 5, 0xBC, 0xCE},
        {"status ring", BoxKind::Status, 0, 5, ' ', 0x47},
        {"status top left", BoxKind::Status, 1, 0, 0xC9, 0x47},
        {"status side", BoxKind::Status, 48, 2, 0xBA, 0x47},
        {"input top left on the edge", BoxKind::Input, 0, 0, 0xC9, 0x70},
        {"input side", BoxKind::Input, 0, 1, 0xBA, 0x70},
        {"input inside", BoxKind::Input, 1, 1, ' ', 0x70},
        {"input bottom right", BoxKind::Input, 49, 5, 0xBC, 0x70},
    };
    for (const Case& c : cases) {
        // An image is 50 columns by 6 rows of character-and-attribute byte pairs.
        const uint8_t* image = box_image(c.kind);
        // For example, message top right at column 48, row 0 gives index 96: the character at 96
        // and the attribute at 97.
        int i = 2 * (c.row * 50 + c.col);
        EXPECT_EQ(image[i], c.ch) << c.id;
        EXPECT_EQ(image[i + 1], c.attr) << c.id;
    }
}

} // namespace
