// ORVMENU headless: the BOOK OUTLINE as drawn, moving between its fields,
// the base-name change, CLEAR, the start-up template and the help window.
#include "planner_e2e.h"

using namespace planner_e2e;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;

namespace {

// Four Downs from the title pass the three fields below it and land on the code field of entry 1,
// so tests that edit entries start with this.
const std::string kDown4 = "<Down><Down><Down><Down>";

// Joins n copies of key, so repeat_key("<Down>", 3) gives three presses; n of zero or less gives
// an empty string.
std::string repeat_key(const std::string& key, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += key;
    }
    return out;
}

} // namespace

// screens() holds each <snap> and then the final screen, so one snap before Escape makes exactly
// two; the snap must match the hand-drawn file byte for byte.
TEST(PlannerOutline, ScreenAsDrawnByHand) {
    TempDir dir;
    EXPECT_EQ(run_menu("<snap><Esc>"), 0);
    const auto s = screens();
    ASSERT_EQ(s.size(), 2u) << "the snap and the final screen";
    EXPECT_EQ(s[0], case_file("planner_outline", "screen.txt"));
    EXPECT_FALSE(fs::exists("ORVEN.DAT")) << "nothing saved when nothing changed";
}

// Entries 1 to 15 fill rows 8 to 22 on the left and 16 to 30 the same rows on the right, so Down
// from entry 15 jumps to the top of the second column at row 8, column 43; Enter moves from the
// code to its text.
TEST(PlannerOutline, DownFromEntry15GoesToEntry16) {
    TempDir dir;
    // Title, three more fields down to entry 1, fourteen to entry 15.
    run_menu(kDown4 + repeat_key("<Down>", 14) + "<Down>X<Enter>Y<snap><Esc>");
    const std::string s = screens().at(0);
    EXPECT_EQ(text_at(s, 8, 43, 38), "16 X___ Y___________________________ ║");
    EXPECT_EQ(text_at(s, 22, 1, 12), "║ 15 ____ __") << "entry 15 untouched";
}

// Forty Downs from entry 1 would pass entry 41, so Z landing in entry 30 on row 22 shows that Down
// stops at the last entry.
TEST(PlannerOutline, DownFromEntry30Stays) {
    TempDir dir;
    run_menu(kDown4 + repeat_key("<Down>", 40) + "Z<Enter><snap><Esc>");
    const std::string s = screens().at(0);
    EXPECT_NE(row_of(s, 22).find("30 Z___"), std::string::npos) << row_of(s, 22);
}

TEST(PlannerOutline, UpFromEntry1GoesToTheBaseName) {
    // Up reaches the base name both from the code field and, after Right, from the options field
    // of entry 1.
    for (const char* path : {"", "<Right>"}) { // from the code, from the options
        TempDir dir;
        // The change takes effect when the form is left with a key other
        // than Escape (PgDn, which the loop ignores).
        run_menu(kDown4 + path + "<Up>family<Enter><PgDn><Esc>");
        // The name is saved in capitals as the first line of ORVEN.DAT; eight characters cover
        // FAMILY and its CRLF.
        EXPECT_EQ(read_file("ORVEN.DAT").substr(0, 8), "FAMILY\r\n") << path;
        EXPECT_TRUE(fs::exists("FAMILY.DAT")) << path;
    }
}

TEST(PlannerOutline, UpFromTheTitleStays) {
    TempDir dir;
    // With Up ignored on the title, T goes into the title field on row 2.
    run_menu("<Up>T<Enter><snap><Esc>");
    EXPECT_EQ(text_at(screens().at(0), 2, 1, 32), "║ TITLE.................... T___");
}

TEST(PlannerOutline, RetypingTheBaseNameInLowerCaseCountsAsAChange) {
    TempDir dir;
    // SAMPLE.DAT already holds BURIAL as its first heading; if the retyped name is treated as a
    // change, that heading is read back in.
    write_file("SAMPLE.DAT", "BURIAL\r\n\r\n\r\n\r\n\r\n\r\nN\r\n");
    run_menu("<Down><Down><Down>sample<Enter><PgDn><snap><Esc>");
    // Sixteen characters cover the base name, an empty second line and BURIAL, the first heading
    // copied from SAMPLE.DAT.
    EXPECT_EQ(read_file("ORVEN.DAT").substr(0, 16), "SAMPLE\r\n\r\nBURIAL") << "reloaded and saved";
    EXPECT_NE(row_of(screens().at(0), 5).find(" SAMPLE____"), std::string::npos);
}

TEST(PlannerOutline, BaseNameTypedBeforeEscapeIsNotSaved) {
    TempDir dir;
    // The settings are written byte for byte, so after Escape the file must compare equal.
    const std::string orven = "SAMPLE\r\n0\r\n\r\n\r\n\r\n\r\n\r\nN\r\nY\r\nN\r\nLPT1\r\n";
    write_file("ORVEN.DAT", orven);
    EXPECT_EQ(run_menu("<Down><Down><Down>OTHER<Esc>"), 0);
    EXPECT_EQ(read_file("ORVEN.DAT"), orven);
    EXPECT_FALSE(fs::exists("OTHER.DAT"));
}

TEST(PlannerOutline, StartTemplateAndClear) {
    TempDir dir;
    // The template lines are title, subtitle, author, base name and then pairs of code and options
    // for each entry.
    write_file("BOOK.TEM", "Our Family\r\n\r\nMe\r\nSAMPLE\r\nDESC\r\n12 sort names\r\n");
    run_menu("<snap><F10><snap><Esc>");
    const auto s = screens();
    EXPECT_NE(row_of(s.at(0), 2).find(" Our Family___"), std::string::npos);
    EXPECT_NE(row_of(s.at(0), 8).find("  1 DESC 12 sort names___"), std::string::npos);
    // After F10 the title on row 2 is fifty underscores from column 29, followed by the frame.
    EXPECT_EQ(text_at(s.at(1), 2, 29, 52), std::string(50, '_') + " ║");
    EXPECT_NE(row_of(s.at(1), 8).find("  1 ____ _____"), std::string::npos);
    EXPECT_NE(row_of(s.at(1), 5).find(" SAMPLE____"), std::string::npos) << "CLEAR keeps the base";
}

TEST(PlannerOutline, StartTemplateNamingAnotherDatabase) {
    TempDir dir;
    // The fourth template line names the database; it is applied at start-up with no key pressed
    // and is written to ORVEN.DAT in capitals.
    write_file("BOOK.TEM", "T\r\n\r\n\r\nfamily\r\n");
    run_menu("<snap><Esc>");
    EXPECT_EQ(read_file("ORVEN.DAT").substr(0, 8), "FAMILY\r\n");
    EXPECT_NE(row_of(screens().at(0), 5).find(" FAMILY____"), std::string::npos);
}

TEST(PlannerOutline, HelpWindow) {
    TempDir dir;
    std::string help;
    // Twelve lines are more than the ten rows the window shows (rows 8 to 17), so PgDn has
    // something to show.
    for (int i = 1; i <= 12; ++i) {
        help += "HELP LINE " + std::to_string(i) + "\r\n";
    }
    write_file("BOOK.HLP", help);
    run_menu("<F1><snap><PgDn><snap><Esc><snap><Esc>");
    const auto s = screens();
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(text_at(s[0], 7, 9, 1), "█");
    EXPECT_EQ(text_at(s[0], 18, 72, 1), "█");
    EXPECT_NE(row_of(s[0], 8).find("▲HELP LINE 1 "), std::string::npos) << s[0];
    EXPECT_NE(row_of(s[0], 17).find("HELP LINE 10 "), std::string::npos);
    EXPECT_NE(row_of(s[1], 8).find("HELP LINE 3 "), std::string::npos) << "the last page is full";
    EXPECT_EQ(s[2], case_file("planner_outline", "screen.txt")) << "Escape restores the outline";
}

TEST(PlannerOutline, MissingHelpFileAndUnusedKeys) {
    TempDir dir;
    // F2 and F3 open their screens; Escape leaves each as it found the outline.
    EXPECT_EQ(run_menu("<F1><F2><Esc><F3><Esc><PgUp><PgDn><snap><Esc>"), 0);
    EXPECT_EQ(screens().at(0), case_file("planner_outline", "screen.txt"));
}

TEST(PlannerOutline, BrokenSettingsFiles) {
    struct Case {
        const char* id;
        std::string orven;
    } cases[] = {
        {"short", "FAMILY\r\n"},
        {"binary", std::string("FA\x01MILY\xff\r\n\0\0\0", 13)},
        {"overlong", std::string(200, 'A') + "\r\n" + std::string(5000, 'B')},
        {"empty", ""},
    };
    // Each case gets a fresh directory, so no ORVEN.DAT or BOOK.TEM carries over. The BOOK.TEM of
    // 3000 end-of-file bytes is added to every case, and exactly two screens means no message box
    // stopped the run.
    for (const Case& c : cases) {
        TempDir dir;
        write_file("ORVEN.DAT", c.orven);
        write_file("BOOK.TEM", std::string(3000, '\x1a'));
        EXPECT_EQ(run_menu("<snap><Esc>"), 0) << c.id;
        EXPECT_EQ(screens().size(), 2u) << c.id;
    }
}
