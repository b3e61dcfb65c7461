// The field editor: what each key does in insert and overwrite mode, how the
// editing ends, and what the field shows while and after it is edited.
#include "platform/console.h"
#include "shared/config.h"
#include "shared/screen_kit.h"
#include "tests/support/console_helpers.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// One table row for FieldEditor: the starting text, the size, the start mode and the key script,
// with the text, ending key and beep count expected.
struct EditCase {
    const char* id;
    std::string start; // the text before editing
    // The field shows size - 1 columns, so size 6 holds five characters.
    int size;
    bool insert;      // insert mode at the start
    std::string keys; // key script
    std::string text; // the text after editing
    // 0 when Enter or line feed ends the editing, otherwise the code of the key that ended it.
    // Ctrl-A, for example, gives 1.
    int returned;
    int beeps = 0;
    // true sets dialog_mode, which upper-cases typed letters.
    bool dialog = false;
};

// For example, in insert mode with HELLO and size 6, typing AB gives ABHELLO. This is cut to the
// five columns, so the result is ABHEL. In overwrite mode, the same keys give AB, because the
// result ends at the cursor.
const EditCase kCases[] = {
    // Typing
    {"size 6 shows 5 columns: a sixth character replaces the fifth with a beep", "", 6, false,
     "ABCDEF<Enter>", "ABCDF", 0, 1},
    {"overwrite: two letters over an old value give the two letters", "HELLO", 6, false,
     "AB<Enter>", "AB", 0},
    {"insert: two letters go before the old value, cut to the width", "HELLO", 6, true, "AB<Enter>",
     "ABHEL", 0},
    {"insert behind the last column replaces the last one with a beep", "ABCDE", 6, true,
     "<End>X<Enter>", "ABCDX", 0, 1},
    {"dialog mode upper-cases a typed letter", "N", 2, false, "y<Enter>", "Y", 0, 0, true},
    {"dialog mode leaves other characters", "", 4, false, "1é<Enter>", "1\x82", 0, 0, true},
    {"without dialog mode letters stay as typed", "N", 2, false, "y<Enter>", "y", 0},
    {"'|' and Tab are ignored", "", 6, false, "A|B<Tab>C<Enter>", "ABC", 0},
    {"Ctrl-Home is a character to enter", "", 4, false, "<CtrlHome><Enter>", "\xCC", 0},
    {"a text longer than the field is cut", "ABCDEFGH", 4, false, "<Enter>", "ABC", 0},
    // Ending
    {"Enter at once keeps the old value", "OLD", 6, false, "<Enter>", "OLD", 0},
    {"Esc at once keeps the old value", "OLD", 6, false, "<Esc>", "OLD", key::Esc},
    {"line feed counts as Enter", "OLD", 6, false, "X<CtrlJ>", "X", 0},
    {"F5 returns 214 and keeps what was typed", "OLD", 10, false, "NEW<F5>", "NEW", key::F5},
    {"F1 ends", "", 3, false, "<F1>", "", key::F1},
    {"F10 ends", "", 3, false, "<F10>", "", key::F10},
    {"Up ends in either mode", "AB", 6, true, "<Up>", "AB", key::Up},
    {"Down ends", "AB", 6, false, "<Down>", "AB", key::Down},
    {"PgUp ends", "AB", 6, true, "<PgUp>", "AB", key::PgUp},
    {"PgDn ends", "AB", 6, false, "<PgDn>", "AB", key::PgDn},
    {"another control key ends", "AB", 6, true, "<CtrlA>", "AB", 1},
    {"Right ends in overwrite mode, cutting at the cursor", "HELLO", 6, false, "AB<Right>", "AB",
     key::Right},
    {"Left ends in overwrite mode", "HELLO", 6, false, "<Left>", "HELLO", key::Left},
    {"Home ends in overwrite mode", "HELLO", 6, false, "X<Home>", "X", key::Home},
    {"End ends in overwrite mode", "HELLO", 6, false, "<End>", "HELLO", key::End},
    {"End ends in insert mode with no character at the cursor", "", 6, true, "<End>", "", key::End},
    {"Home ends in insert mode at the start", "AB", 6, true, "<Home>", "AB", key::Home},
    // Results
    {"a single blank entered gives an empty text", "OLD", 6, false, " <Enter>", "", 0},
    {"a blank first character with the cursor at 1 gives an empty text, insert too", " AB", 6, true,
     "<Right><Enter>", "", 0},
    {"blanks only give an empty text", "   ", 6, true, "<Enter>", "", 0},
    {"insert mode keeps the whole buffer", "HELLO", 6, true, "<Right>X<Enter>", "HXELL", 0},
    // Moving in insert mode
    {"Left moves left in insert mode", "", 6, true, "AB<Left>X<Enter>", "AXB", 0},
    {"Left stops at the start", "AB", 6, true, "<Left><Left>X<Enter>", "XAB", 0},
    {"Right stops at the end of the text", "AB", 6, true, "<Right><Right><Right>X<Enter>", "ABX",
     0},
    {"Right stops at the last column", "ABCDE", 6, true,
     "<Right><Right><Right><Right><Right><Right>X<Enter>", "ABCDX", 0},
    {"Home goes to the start, End to the end of the text", "AB", 6, true,
     "<End>C<Home>X<Home><Home>", "XABC", key::Home},
    // Deleting
    {"Del removes the character at the cursor", "HELLO", 6, true, "<Right><Del><Enter>", "HLLO", 0},
    {"Del at the start in overwrite mode, then Enter, keeps the rest", "HELLO", 6, false,
     "<Del><Enter>", "ELLO", 0},
    {"Del behind the text changes nothing", "AB", 6, true, "<End><Del><Enter>", "AB", 0},
    {"Backspace over the first character restores the starting value", "HELLO", 6, false,
     "XY<Bksp><Bksp><Enter>", "HELLO", 0, 1},
    {"Backspace at the start only beeps", "HI", 6, false, "<Bksp><Enter>", "HI", 0, 1},
    {"Backspace then a character replaces the one stepped back over", "", 6, false,
     "ABC<Bksp>X<Enter>", "ABX", 0},
    {"Backspace keeps the character in insert mode", "HELLO", 6, true, "<End><Bksp><Enter>",
     "HELLO", 0},
    // Insert key
    {"Ins to insert mode and back to overwrite at the start", "HELLO", 6, false,
     "<Ins>XY<Ins>Z<Enter>", "Z", 0},
};

// Each case starts from a fresh console with its key script. insert_mode and dialog_mode are
// globals, so they are set before every call.
TEST(FieldEditor, Cases) {
    for (const EditCase& c : kCases) {
        orvtest::fresh_console(c.keys);
        insert_mode = c.insert;
        dialog_mode = c.dialog;
        // Every case edits a field starting at column 5 of row 3.
        goto_xy(5, 3);
        std::string text = c.start;
        // FieldEditor edits text in place and returns the ending key.
        int returned = FieldEditor(text, c.size);
        EXPECT_EQ(text, c.text) << c.id;
        EXPECT_EQ(returned, c.returned) << c.id;
        EXPECT_EQ(con::beep_count(), c.beeps) << c.id;
        // No key may be left over: the editing must end on the script's last key, not earlier.
        EXPECT_EQ(con::keys_left(), 0u) << c.id;
    }
}

// Size -1 turns insert mode on and size 0 turns it off. Both return 0, leave the text alone and
// read no key.
TEST(FieldEditor, SizesZeroAndMinusOneSwitchInsertMode) {
    orvtest::fresh_console("x");
    std::string text = "KEEP";
    EXPECT_EQ(FieldEditor(text, -1), 0);
    EXPECT_TRUE(insert_mode);
    EXPECT_EQ(FieldEditor(text, 0), 0);
    EXPECT_FALSE(insert_mode);
    EXPECT_EQ(text, "KEEP");
    EXPECT_EQ(con::keys_left(), 1u); // no key read
}

// Pressing Ins changes the global insert_mode, and the change stays for the next field edited.
TEST(FieldEditor, InsertModeLastsAfterTheField) {
    orvtest::fresh_console("<Ins><Enter>");
    std::string text;
    FieldEditor(text, 4);
    EXPECT_TRUE(insert_mode);
}

// Snaps of the field on row 3 from column 5 while it is edited.
std::vector<std::string> field_views(const std::string& start, int size, bool insert,
                                     const std::string& keys) {
    // Returns the field's visible columns at each <snap> in the script, then the whole row after
    // the editing ends.
    orvtest::fresh_console(keys);
    insert_mode = insert;
    goto_xy(5, 3);
    std::string text = start;
    FieldEditor(text, size);
    std::vector<std::string> views;
    for (const std::string& snap : con::headless_snaps()) {
        // A snap is the screen as text with one line per row, so the text after the second newline
        // is row 3.
        size_t line = snap.find('\n', snap.find('\n') + 1) + 1; // row 3
        std::string row = snap.substr(line, snap.find('\n', line) - line);
        // Column 5 is index 4, and the field is size - 1 columns wide.
        views.push_back(row.substr(4, static_cast<size_t>(size - 1)));
    }
    // The last entry is row 3 from column 5 onwards after the editing, taken from the live screen
    // rather than a snap.
    views.push_back(orvtest::row_text(3).substr(4));
    return views;
}

// '_' marks the field's empty columns. In insert mode, Backspace at the end of HELLO shows HELL_
// while the buffer keeps the O, so the result is still HELLO.
TEST(FieldEditor, WhatTheFieldShows) {
    struct Case {
        const char* id;
        std::string start;
        int size;
        bool insert;
        std::string keys;
        std::vector<std::string> views; // at each snap, then after the editing
    };
    const Case cases[] = {
        {"the old value shows at the start",
         "HELLO",
         8,
         false,
         "<snap><Esc>",
         {"HELLO__", "HELLO__"}},
        {"typing over an old value blanks the rest of the field",
         "HELLO",
         8,
         false,
         "A<snap>B<snap><Enter>",
         {"A______", "AB_____", "AB_____"}},
        {"Backspace shows '_' while the buffer keeps the character",
         "HELLO",
         6,
         true,
         "<End><Bksp><snap><Enter>",
         {"HELL_", "HELLO"}},
        {"backing over the first column redraws the starting value",
         "HELLO",
         6,
         false,
         "AB<Bksp><snap><Bksp><snap><Enter>",
         {"A____", "HELLO", "HELLO"}},
        {"insert shifts the rest right",
         "ABCDE",
         6,
         true,
         "<Right>X<snap><Enter>",
         {"AXBCD", "AXBCD"}},
        {"Del redraws from the cursor",
         "HELLO",
         6,
         true,
         "<Right><Del><snap><Enter>",
         {"HLLO_", "HLLO_"}},
        {"the field ends drawn as it ends", "HELLO", 6, false, "AB<Enter>", {"AB___"}},
    };
    // Each case compares every snap, in order, and then the row left after the editing.
    for (const Case& c : cases) {
        EXPECT_EQ(field_views(c.start, c.size, c.insert, c.keys), c.views) << c.id;
    }
}

TEST(FieldEditor, CursorAndColours) {
    orvtest::fresh_console("AB<snap><Enter>");
    insert_mode = true;
    goto_xy(5, 3);
    std::string text = "XY";
    FieldEditor(text, 6);
    // In insert mode, AB goes in before the old XY.
    EXPECT_EQ(text, "ABXY");
    // Drawn as shown (0x47) after the editing, the cursor behind the field.
    EXPECT_EQ(orvtest::row_attrs(3, 5, 5), "47 47 47 47 47");
    // 5 + 5 columns puts the cursor on column 10, just after the field.
    EXPECT_EQ(where_x(), 10);
    EXPECT_EQ(where_y(), 3);
    EXPECT_EQ(con::cursor_shape_start(), 15); // hidden after each key
}

TEST(FieldEditor, ColoursWhileEditing) {
    for (const char* setting : {"N", "Y"}) {
        orvtest::fresh_console("A<Enter>");
        suite_config.monochrome = setting;
        std::vector<std::string> seen;
        // The callback runs each time the editor waits for a key, so A and Enter give two entries,
        // each taken before the key is read.
        con::headless_on_wait([&] { seen.push_back(orvtest::row_attrs(1, 1, 3)); });
        goto_xy(1, 1);
        std::string text = "XY";
        FieldEditor(text, 4);
        // While editing, the field uses 0x74 in colour and 0x70 in monochrome. After editing,
        // colour changes to 0x47 and monochrome stays 0x70.
        std::string editing = setting[0] == 'Y' ? "70 70 70" : "74 74 74";
        EXPECT_EQ(seen, std::vector<std::string>({editing, editing})) << setting;
        EXPECT_EQ(orvtest::row_attrs(1, 1, 3), setting[0] == 'Y' ? "70 70 70" : "47 47 47");
    }
}

TEST(FieldEditor, CursorShapeFollowsTheMode) {
    orvtest::fresh_console("a<Ins>b<Ins><Enter>");
    std::vector<std::pair<int, int>> shapes;
    con::headless_on_wait(
        [&] { shapes.emplace_back(con::cursor_shape_start(), con::cursor_shape_end()); });
    std::string text;
    FieldEditor(text, 6);
    const std::pair<int, int> block{0, 8}, half{3, 7};
    // The five waits come before a, Ins, b, Ins and Enter. The shape is a block in overwrite mode
    // and the shorter shape after the first Ins switches insert mode on.
    const std::vector<std::pair<int, int>> expected{block, block, half, half, block};
    EXPECT_EQ(shapes, expected);
    EXPECT_EQ(con::cursor_shape_start(), 15); // hidden again at the end
    EXPECT_EQ(con::cursor_shape_end(), 0);
}

// Overwrite typing replaces buffer characters one by one, even though the display blanks the rest
// of the field.
TEST(FieldEditor, CursorFollowsTheTyping) {
    orvtest::fresh_console("AB<Bksp><Ins><End><Enter>");
    insert_mode = false;
    std::vector<int> columns;
    con::headless_on_wait([&] { columns.push_back(where_x()); });
    goto_xy(11, 2);
    std::string text = "HELLO";
    FieldEditor(text, 8);
    // At the start, after A, B, Bksp, Ins (switching insert on keeps the
    // place) and End (behind the text).
    EXPECT_EQ(columns, std::vector<int>({11, 12, 13, 12, 12, 16}));
    // Enter comes in insert mode, so the whole buffer is kept: A and B over H and E, plus the old
    // LLO.
    EXPECT_EQ(text, "ABLLO");
}

TEST(EditAt, MovesThereAndEdits) {
    orvtest::fresh_console("NEW<Enter>");
    std::string text = "OLD";
    // edit_at moves to column 20 of row 7 and then edits a field of size 6.
    EXPECT_EQ(edit_at(20, 7, 6, text), 0);
    EXPECT_EQ(text, "NEW");
    // 19 blanks before column 20, then NEW and two '_' filling the five columns.
    EXPECT_EQ(orvtest::row_text(7), std::string(19, ' ') + "NEW__");
}

} // namespace
