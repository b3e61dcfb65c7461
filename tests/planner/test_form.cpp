// The form editor and the BOOK OUTLINE's field table, the linked name and
// number fields, the name list additions, the key bar and the help viewer.
#include "planner_fixture.h"

#include <filesystem>

using orvtest::read_file;
using orvtest::write_file;

namespace {

namespace fs = std::filesystem;

class Form : public PlannerTest {};

} // namespace

// Field 4 + 2(n - 1) is the code of outline entry n, and the field after it holds that entry's
// options. Entries 1 to 15 fill the left column from row 8, and entries 16 to 30 fill the right
// column from row 8 again, so entry 16 is field 34 at column 46, row 8. up_step and down_step
// count how many fields to move back or forward.
TEST_F(Form, OutlineFieldTable) {
    const FormField* f = outline_fields();
    struct Expect {
        int index, col, row, width, up, down;
    } head[] = {
        {0, 29, 2, 51, 0, 1}, {1, 29, 3, 51, 1, 1}, {2, 49, 4, 31, 1, 1},
        {3, 49, 5, 31, 1, 1}, {4, 6, 8, 5, 1, 2},   {5, 11, 8, 29, 2, 2},
    };
    for (const Expect& e : head) {
        EXPECT_EQ(f[e.index].column, e.col) << e.index;
        EXPECT_EQ(f[e.index].row, e.row) << e.index;
        EXPECT_EQ(f[e.index].width, e.width) << e.index;
        EXPECT_EQ(f[e.index].up_step, e.up) << e.index;
        EXPECT_EQ(f[e.index].down_step, e.down) << e.index;
    }
    for (int n = 2; n <= 30; ++n) {
        const int i = 4 + 2 * (n - 1);
        const int row = n <= 15 ? 7 + n : n - 8;
        const int col = n <= 15 ? 6 : 46;
        EXPECT_EQ(f[i].column, col) << n;
        EXPECT_EQ(f[i + 1].column, col + 5) << n;
        EXPECT_EQ(f[i].row, row) << n;
        EXPECT_EQ(f[i + 1].row, row) << n;
        EXPECT_EQ(f[i].width, 5) << n;
        EXPECT_EQ(f[i + 1].width, 29) << n;
        EXPECT_EQ(f[i].up_step, 2) << n;
        EXPECT_EQ(f[i + 1].up_step, 2) << n;
        EXPECT_EQ(f[i].down_step, n == 30 ? 0 : 2) << n;
        EXPECT_EQ(f[i + 1].down_step, n == 30 ? 0 : 2) << n;
        EXPECT_EQ(f[i].text, &book_plan.entries[n - 1].code);
        EXPECT_EQ(f[i + 1].text, &book_plan.entries[n - 1].options);
    }
    // Field 3 edits the base name in suite_config, not the book plan.
    EXPECT_EQ(f[3].text, &suite_config.base_name);
    // A column of 0 marks the end of the table, after field 63.
    EXPECT_EQ(f[64].column, 0) << "64 fields, then the end of the table";
}

// Steps go by field index, not by place on the screen: Down from entry 15's code (32) moves two
// fields, to entry 16 at the top of the right column. In walk, the cursor goes from 0 to 4 by
// single steps, then from 4 to 6 by entry 1's step of 2, Right to 7, and Up two back to 5.
TEST_F(Form, MovementOnTheOutline) {
    struct Case {
        const char* id;
        int start;
        const char* keys;
        int cursor;
    } cases[] = {
        {"down-15-to-16-code", 32, "<Down>", 34},
        {"down-15-to-16-options", 33, "<Down>", 35},
        {"down-30-stays", 62, "<Down>", 62},
        {"down-30-options-stays", 63, "<Down>", 63},
        {"up-1-code-to-base", 4, "<Up>", 3},
        {"up-1-options-to-base", 5, "<Up>", 3},
        {"up-title-stays", 0, "<Up>", 0},
        {"down-base-to-1", 3, "<Down>", 4},
        {"up-16-to-15", 34, "<Up>", 32},
        {"enter-next", 2, "<Enter>", 3},
        {"enter-last-stays", 63, "<Enter>", 63},
        {"right-next", 5, "<Right>", 6},
        {"left-back", 5, "<Left>", 4},
        {"left-first-stays", 0, "<Left>", 0},
        {"home", 40, "<Home>", 0},
        {"end", 10, "<End>", 63},
        {"other-key-next", 10, "<CtrlA>", 11},
        {"walk", 0, "<Down><Down><Down><Down><Down><Right><Up>", 5},
    };
    FormField* f = outline_fields();
    for (const Case& c : cases) {
        // The added Esc ends the edit. In mode 0, a step of 0 and the first or last field leave
        // the cursor where it is.
        keys(std::string(c.keys) + "<Esc>");
        EXPECT_EQ(edit_form(f, c.start, 0), key::Esc) << c.id;
        EXPECT_EQ(form_cursor, c.cursor) << c.id;
    }
}

TEST_F(Form, KeysThatLeaveTheForm) {
    FormField* f = outline_fields();
    struct Case {
        const char* keys;
        int code;
    } cases[] = {{"<F1>", key::F1},     {"<F4>", key::F4},     {"<F10>", key::F10},
                 {"<PgUp>", key::PgUp}, {"<PgDn>", key::PgDn}, {"<Esc>", key::Esc}};
    for (const Case& c : cases) {
        keys(c.keys);
        // Each of these keys ends the edit and is returned unchanged, with the cursor left on
        // field 10.
        EXPECT_EQ(edit_form(f, 10, 0), c.code) << c.keys;
        EXPECT_EQ(form_cursor, 10) << c.keys;
    }
}

// In mode 1, moving past the edge of the form returns the key instead of stopping there: Up from
// field 1, Down from field 2 and End from field 3. Enter on field 2 returns 0. In
// down-twice-leaves, the cursor steps from 1 to 3 and then Down is returned.
TEST_F(Form, ModeOneReturnsAtTheEdges) {
    std::string a, b, c, d;
    // Two rows of two fields: the first row has up steps of 0, and the second row has down steps
    // of 0.
    FormField f[] = {{10, 5, 10, 0, 2, &a},
                     {30, 5, 10, 0, 2, &b},
                     {10, 6, 10, 2, 0, &c},
                     {30, 6, 10, 2, 0, &d},
                     {}};
    struct Case {
        const char* id;
        int start;
        const char* keys;
        int result;
        int cursor;
    } cases[] = {
        {"up-first-row", 1, "<Up>", key::Up, 1},
        {"home-first-row", 0, "<Home>", key::Home, 0},
        {"down-last-row", 2, "<Down>", key::Down, 2},
        {"end-last-row", 3, "<End>", key::End, 3},
        {"enter-last-row", 2, "<Enter>", 0, 2},
        {"enter-first-row-moves", 0, "<Enter><Esc>", key::Esc, 1},
        {"down-then-up-inside", 0, "<Down><Up><Esc>", key::Esc, 0},
        {"down-twice-leaves", 1, "<Down><Down>", key::Down, 3},
    };
    for (const Case& k : cases) {
        keys(k.keys);
        EXPECT_EQ(edit_form(f, k.start, 1), k.result) << k.id;
        EXPECT_EQ(form_cursor, k.cursor) << k.id;
    }
}

TEST_F(Form, TypedValuesStayInTheirFields) {
    FormField* f = outline_fields();
    draw_outline();
    // Four Downs reach field 4, the code of entry 1. Each Enter keeps the typed text and moves on,
    // ending on field 6.
    keys("<Down><Down><Down><Down>desc<Enter>12 sort names<Enter>");
    edit_form(f, 0, 0);
    EXPECT_EQ(book_plan.entries[0].code, "desc");
    EXPECT_EQ(book_plan.entries[0].options, "12 sort names");
    EXPECT_EQ(form_cursor, 6);
    // Row 8 shows both typed values, with the rest of the options field shown as underscores.
    EXPECT_EQ(screen_row(8).substr(0, 42), "║  1 desc 12 sort names_______________  ");
}

// A name and number pair on a small form, with a field after it.
class PersonPair : public PlannerTest {
  protected:
    void SetUp() override {
        PlannerTest::SetUp();
        // Numbers 1, 2 and 12 are in use, so the next free number is 13. MARY JONES carries the
        // flag a.
        write_file("SAMPLE.NAM", "JOHN SMITH|1|12 JAN 1900|\r\nMARY JONES|2||a\r\n"
                                 "ANN SMITH|12|1925|\r\n");
    }
    std::string name_, number_, after_;
    // The name field's down step of 2 skips over the number to the field after it.
    FormField fields_[4] = {
        {21, 13, 31, 0, 2, &name_}, {61, 13, 6, 0, 1, &number_}, {65, 15, 2, 1, 0, &after_}, {}};
};

TEST_F(PersonPair, NumberTypedAsNameFindsTheName) {
    // Digits typed into the name field are taken as a number and fill in the name of person 12.
    // Enter then moves to the number field, not two fields on.
    keys("12<Enter><Esc>");
    edit_form(fields_, 0, 0);
    EXPECT_EQ(name_, "ANN SMITH");
    EXPECT_EQ(number_, "12");
    EXPECT_EQ(form_cursor, 1) << "Enter moved on to the number";
    EXPECT_EQ(screen_row(13).substr(20, 45), "ANN SMITH_____________________          12___");
}

// The cases expect the text after ? to match names without regard to case, with its words in
// order: ann smi finds ANN SMITH, smi ann finds nobody, and no match leaves both fields empty.
TEST_F(PersonPair, SearchWithQuestionMark) {
    struct Case {
        const char* typed;
        const char* name;
        const char* number;
    } cases[] = {
        {"?jones", "MARY JONES", "2"}, {"?ann smi", "ANN SMITH", "12"},   {"?smi ann", "", ""},
        {"?nobody", "", ""},           {"JOHN SMITH", "JOHN SMITH", "1"},
    };
    for (const Case& c : cases) {
        name_.clear();
        number_.clear();
        keys(std::string(c.typed) + "<Enter><Esc>");
        edit_form(fields_, 0, 0);
        EXPECT_EQ(name_, c.name) << c.typed;
        EXPECT_EQ(number_, c.number) << c.typed;
    }
}

TEST_F(PersonPair, UnknownNameIsOfferedTheNextNumber) {
    // The snap holds the offer of number 13, the highest number 12 plus one. Enter accepts it, the
    // person is added to the name list with an empty year and flag, and the settings file is
    // written.
    keys("NEW PERSON<Enter><snap><Enter><Esc>");
    edit_form(fields_, 0, 0);
    ASSERT_EQ(con::headless_snaps().size(), 1u);
    EXPECT_NE(con::headless_snaps()[0].find("NEW PERSON                              13   "),
              std::string::npos)
        << con::headless_snaps()[0];
    EXPECT_GE(con::beep_count(), 1);
    EXPECT_EQ(name_, "NEW PERSON");
    EXPECT_EQ(number_, "13");
    EXPECT_EQ(form_cursor, 2) << "stepped onto the number, then moved by Enter";
    EXPECT_EQ(read_file("SAMPLE.NAM"), "JOHN SMITH|1|12 JAN 1900|\r\nMARY JONES|2||a\r\n"
                                       "ANN SMITH|12|1925|\r\nNEW PERSON|13||\r\n");
    EXPECT_TRUE(fs::exists("ORVEN.DAT")) << "the settings were saved";
}

TEST_F(PersonPair, EscapeAtTheOfferEmptiesBoth) {
    const std::string before = read_file("SAMPLE.NAM");
    // The first Esc refuses the offer and the second one leaves the form. The name list is left
    // untouched.
    keys("NEW PERSON<Enter><Esc><Esc>");
    edit_form(fields_, 0, 0);
    EXPECT_EQ(name_, "");
    EXPECT_EQ(number_, "");
    EXPECT_EQ(form_cursor, 0) << "the same field was edited again";
    EXPECT_EQ(read_file("SAMPLE.NAM"), before);
}

TEST_F(PersonPair, MismatchedNumberIsCorrected) {
    name_ = "JOHN SMITH";
    number_ = "1";
    // Number 2 belongs to MARY JONES, not to the JOHN SMITH in the name field, so the name's own
    // number is put back.
    keys("2<Enter><Esc>");
    edit_form(fields_, 1, 0);
    EXPECT_EQ(number_, "1") << "the number of the name";
    EXPECT_EQ(form_cursor, 1) << "the number field is edited again";
}

TEST_F(PersonPair, EmptiedNameEmptiesTheNumber) {
    name_ = "JOHN SMITH";
    number_ = "1";
    // A name that is only a space counts as emptied.
    keys(" <Enter><Esc>");
    edit_form(fields_, 0, 0);
    EXPECT_EQ(name_, "");
    EXPECT_EQ(number_, "");
}

TEST_F(PersonPair, WatchedPersonReturnsToItsForm) {
    FormField f[] = {{21, 13, 31, 0, 2, &flags_person.name},
                     {61, 13, 6, 0, 1, &flags_person.number},
                     {65, 15, 2, 1, 0, &after_},
                     {}};
    keys("2<Enter>");
    // Bound to flags_person and run in mode 1, the edit ends with 0 once the person is complete,
    // so no Esc is needed.
    EXPECT_EQ(edit_form(f, 0, 1), 0) << "a completed person ends the edit";
    EXPECT_EQ(flags_person.name, "MARY JONES");
    EXPECT_EQ(flags_person.number, "2");
}

// The cases expect the highest number in the second field plus one. An unended last line still
// counts, text that is not a number counts as nothing, and a missing or empty list gives 1.
TEST_F(Form, NextFreeNumber) {
    struct Case {
        const char* id;
        const char* names;
        unsigned next;
    } cases[] = {
        {"empty", "", 1},
        {"highest-plus-one", "A|3|\r\nB|17|\r\nC|5|\r\n", 18},
        {"last-line-unended", "A|3|\r\nB|40|1900", 41},
        {"not-numbers", "A|x|\r\n", 1},
    };
    for (const Case& c : cases) {
        write_file("SAMPLE.NAM", c.names);
        EXPECT_EQ(next_free_number(), c.next) << c.id;
    }
    fs::remove("SAMPLE.NAM");
    EXPECT_EQ(next_free_number(), 1u) << "missing";
}

// Each append takes the next free number, so four appends after 3 get 4 to 7. A name order of N
// survives an append, and any other order is set to empty.
TEST_F(Form, AppendNameKeepsANumberOrder) {
    write_file("SAMPLE.NAM", "A|3|\r\n");
    struct Case {
        const char* order_before;
        const char* order_after;
    } cases[] = {{"N", "N"}, {"S", ""}, {"B", ""}, {"", ""}};
    for (const Case& c : cases) {
        suite_config.name_order = c.order_before;
        std::string number;
        append_name("NEW", "1900", "x", number);
        EXPECT_EQ(suite_config.name_order, c.order_after) << c.order_before;
    }
    EXPECT_EQ(read_file("SAMPLE.NAM"),
              "A|3|\r\nNEW|4|1900|x\r\nNEW|5|1900|x\r\nNEW|6|1900|x\r\nNEW|7|1900|x\r\n");
    std::string number = "9";
    // An empty name leaves the list and the number as they were.
    append_name("", "", "", number);
    EXPECT_EQ(number, "9") << "an empty name does nothing";
}

TEST_F(Form, AppendNameToAListThatCannotBeOpened) {
    // A directory in place of the name list cannot be opened as a file. The number is still given
    // as if the list were empty, and neither the name order nor the settings file changes.
    fs::create_directory("SAMPLE.NAM");
    suite_config.name_order = "S";
    std::string number;
    append_name("NEW", "", "", number);
    EXPECT_EQ(number, "1") << "the number was given all the same";
    EXPECT_EQ(suite_config.name_order, "S");
    EXPECT_FALSE(fs::exists("ORVEN.DAT"));
}

TEST_F(Form, KeyBar) {
    // Each key takes eight columns from column 2: its label padded to seven, then a separator
    // before the next key.
    draw_key_bar("HELP", "", "SEARCH", "PRINT", "", "", "", "SAVE", "", "CLEAR");
    EXPECT_EQ(screen_row(24).substr(1),
              "F1     │F2     │F3     │F4     │F5     │F6     │F7     │F8     │F9     │F10    ");
    EXPECT_EQ(screen_row(25).substr(1),
              "HELP   │       │SEARCH │PRINT  │       │       │       │SAVE   │       │CLEAR  ");
    // The two attributes alternate from key to key, and the separator before a key takes that
    // key's attribute: F2 spans columns 9 to 16, and F9 spans columns 65 to 72.
    struct Cell {
        int col;
        uint8_t attr;
    } cells[] = {{2, 0x70},  {8, 0x70},  {9, 0x7F},  {16, 0x7F}, {17, 0x70},
                 {65, 0x7F}, {72, 0x7F}, {73, 0x70}, {79, 0x70}};
    for (const Cell& c : cells) {
        // con::cell counts columns and rows from 0, hence col - 1 and rows 23 and 24 for screen
        // rows 24 and 25.
        EXPECT_EQ(con::cell(c.col - 1, 23).attr, c.attr) << c.col;
        EXPECT_EQ(con::cell(c.col - 1, 24).attr, c.attr) << c.col;
    }
    suite_config.monochrome = "Y";
    draw_key_bar("", "", "", "", "", "", "", "", "", "X");
    EXPECT_EQ(con::cell(1, 23).attr, 0x70) << "monochrome: one grey for both";
}

// The help viewer with a file of numbered lines.
class Help : public PlannerTest {
  protected:
    static void lines(int n, const char* last_end = "\r\n") {
        std::string text;
        for (int i = 1; i <= n; ++i) {
            text += "LINE " + std::to_string(i) + (i < n ? "\r\n" : last_end);
        }
        write_file("BOOK.HLP", text);
    }
    // The first line shown and the rows shown, from a snap.
    static std::vector<std::string> window(const std::string& snap) {
        // Keeps screen rows 8 to 17, the ten rows of the window, as 60 columns after the frame
        // with trailing spaces trimmed.
        std::vector<std::string> rows;
        size_t start = 0;
        for (int r = 1; r <= 25; ++r) {
            size_t end = snap.find('\n', start);
            if (r >= 8 && r <= 17) {
                std::string row = snap.substr(start, end - start);
                // Column 11 on: skip ten cells (the frame is three bytes a cell).
                size_t at = 0;
                for (int c = 0; c < 10; ++c) {
                    // A lead byte of 0xE0 or more starts a three-byte UTF-8 character.
                    at += (static_cast<unsigned char>(row[at]) >= 0xE0) ? 3 : 1;
                }
                std::string text = row.substr(at, 60);
                text.erase(text.find_last_not_of(' ') + 1);
                rows.push_back(text);
            }
            start = end + 1;
        }
        return rows;
    }
    static std::string first(const std::string& snap) { return window(snap)[0]; }
};

TEST_F(Help, Paging) {
    lines(25);
    keys("<snap><PgDn><snap><PgDn><snap><Down><snap><Up><snap><PgUp><snap><End><snap>"
         "<Home><snap><Esc>");
    // The outline is drawn first so that the restore after Escape can be checked against it.
    draw_outline();
    const std::string before = con::screen_text();
    show_help("BOOK.HLP");
    const auto& s = con::headless_snaps();
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(first(s[0]), "LINE 1");
    EXPECT_EQ(window(s[0])[9], "LINE 10");
    EXPECT_EQ(first(s[1]), "LINE 11") << "PgDn: the next page";
    EXPECT_EQ(first(s[2]), "LINE 16") << "the last page is kept full";
    EXPECT_EQ(window(s[2])[9], "LINE 25");
    EXPECT_EQ(first(s[3]), "LINE 16") << "Down at the end: no change";
    EXPECT_EQ(first(s[4]), "LINE 15") << "Up: one line back";
    EXPECT_EQ(first(s[5]), "LINE 5") << "PgUp: the previous page";
    EXPECT_EQ(first(s[6]), "LINE 16") << "End";
    EXPECT_EQ(first(s[7]), "LINE 1") << "Home";
    EXPECT_EQ(con::screen_text(), before) << "Escape restores the screen";
}

TEST_F(Help, DownMovesOneLine) {
    lines(25);
    keys("<Down><snap><Down><snap><Esc>");
    show_help("BOOK.HLP");
    ASSERT_EQ(con::headless_snaps().size(), 2u);
    EXPECT_EQ(first(con::headless_snaps()[0]), "LINE 2");
    EXPECT_EQ(first(con::headless_snaps()[1]), "LINE 3");
}

TEST_F(Help, ShortFileAndUnendedLastLine) {
    // Three lines, the last one without a CRLF. The rows below the file stay blank.
    lines(3, "");
    keys("<snap><Esc>");
    show_help("BOOK.HLP");
    const auto rows = window(con::headless_snaps().at(0));
    EXPECT_EQ(rows[0], "LINE 1");
    EXPECT_EQ(rows[1], "LINE 2");
    EXPECT_EQ(rows[2], "") << "a last line without its line end is not shown";
    EXPECT_EQ(rows[9], "");
}

TEST_F(Help, LongLinesAndBars) {
    // Shown text is cut at 60 characters.
    write_file("BOOK.HLP", "A|B\r\n" + std::string(100, 'x') + "\r\nEND\r\n");
    keys("<snap><Esc>");
    show_help("BOOK.HLP");
    const auto rows = window(con::headless_snaps().at(0));
    EXPECT_EQ(rows[0], "A") << "a line ends at its first bar";
    EXPECT_EQ(rows[1], std::string(60, 'x'));
    EXPECT_EQ(rows[2], "END") << "the rest of a long line is skipped";
}

TEST_F(Help, MissingFileDoesNothing) {
    keys("x");
    const std::string before = con::screen_text();
    show_help("NONE.HLP");
    // Without the file no key is read, so the x stays queued.
    EXPECT_EQ(con::keys_left(), 1u);
    EXPECT_EQ(con::screen_text(), before);
}

TEST_F(Help, OnlyTheFirst256LineStartsAreKept) {
    lines(300);
    keys("<End><snap><Esc>");
    show_help("BOOK.HLP");
    const auto rows = window(con::headless_snaps().at(0));
    EXPECT_EQ(rows[0], "LINE 246");
    EXPECT_EQ(rows[9], "LINE 255");
}
