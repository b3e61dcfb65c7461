// ORVMENU headless: the SETUP screen as drawn, its fields and keys, the
// list of databases, the base name cut to a file stem, and saving whenever
// the screen is left.
#include "planner_e2e.h"

using namespace planner_e2e;
using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;

namespace {

// Splits only on CRLF, so any text after the last CRLF is dropped; "A\r\nB" gives just {"A"}.
std::vector<std::string> lines_of(const std::string& file) {
    std::vector<std::string> out;
    std::string text = read_file(file);
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        out.push_back(text.substr(start, end - start));
    }
    return out;
}

} // namespace

TEST(PlannerSetup, ScreenAsDrawnByHandAndSavedOnLeaving) {
    TempDir dir;
    // Empty .NAM files are enough to make SAMPLE and FAMILY show in the list of databases.
    write_file("SAMPLE.NAM", "");
    write_file("FAMILY.NAM", "");
    EXPECT_EQ(run_menu("<F9><snap><Esc><snap><Esc>"), 0);
    const auto s = screens();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s[0], case_file("planner_setup", "screen.txt"));
    EXPECT_EQ(s[1], case_file("planner_outline", "screen.txt")) << "the outline is drawn again";
    // Leaving with Escape saves even when nothing changed. The eleven lines of ORVEN.DAT are base
    // name, printer type, five headings, auto newline, USA dates, monochrome and destination.
    EXPECT_EQ(read_file("ORVEN.DAT"), crlf("SAMPLE\n0\n\n\n\n\n\nN\nY\nN\nLPT1\n"));
    EXPECT_EQ(read_file("SAMPLE.DAT"), crlf("\n\n\n\n\n\nY\n"));
}

TEST(PlannerSetup, EscapeAfterChangingThePrinterTypeSaves) {
    TempDir dir;
    run_menu("<F9><Down><Down><Down>2<Esc><Esc>");
    EXPECT_EQ(lines_of("ORVEN.DAT").at(1), "2");
}

TEST(PlannerSetup, FieldsTypedInCapitals) {
    TempDir dir;
    // Two Downs reach the destination and two more auto newline; End jumps to the last heading and
    // Up goes to the one above. Each lower-case entry is saved in capitals.
    run_menu("<F9><Down><Down>book.prn<Down><Down>y<End>farming<Up>burial<Esc><Esc>");
    const auto l = lines_of("ORVEN.DAT");
    ASSERT_EQ(l.size(), 11u);
    EXPECT_EQ(l[10], "BOOK.PRN");
    EXPECT_EQ(l[7], "Y");
    EXPECT_EQ(l[6], "FARMING");
    EXPECT_EQ(l[5], "BURIAL");
}

TEST(PlannerSetup, ColourKeyAlternates) {
    TempDir dir;
    run_menu("<F9><F2><snap><F2><snap><Esc><Esc>");
    const auto s = screens();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(text_at(s[0], 25, 10, 6), "COLOR ");
    EXPECT_EQ(text_at(s[1], 25, 10, 6), "MONO  ");
    EXPECT_EQ(lines_of("ORVEN.DAT").at(9), "N");
}

TEST(PlannerSetup, NewBaseNameCutToAStemWithItsHeadings) {
    TempDir dir;
    write_file("ORVEN.DAT", crlf("SAMPLE\n0\nBURIAL\n\n\n\n\nN\nY\nN\nLPT1\n"));
    // verylongname.ext keeps only its first eight characters, without the extension. VERYLONG.DAT
    // does not exist, so the three headings shown are the ones checked below, not BURIAL from the
    // old settings.
    run_menu("<F9>verylongname.ext<Enter><snap><Enter>N<Esc><Esc>");
    const std::string s = screens().at(0);
    EXPECT_EQ(text_at(s, 10, 46, 10), "VERYLONG__");
    EXPECT_EQ(text_at(s, 18, 46, 16), "CAUSE OF DEATH__");
    EXPECT_EQ(text_at(s, 19, 46, 12), "OCCUPATION__");
    EXPECT_EQ(text_at(s, 20, 46, 20), "CHURCH AFFILIATION__");
    const auto l = lines_of("ORVEN.DAT");
    EXPECT_EQ(l.at(0), "VERYLONG");
    EXPECT_EQ(l.at(8), "N") << "the cursor stayed on the base name, so N went to the date field";
    EXPECT_EQ(lines_of("VERYLONG.DAT").at(0), "CAUSE OF DEATH");
}

TEST(PlannerSetup, BaseNamesWithBlanksAndPrefixes) {
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"my fam", "MY_FAM"},
        {"b:abcdefghijk.dat", "B:ABCDEFGH"},
        {"c:\\data\\family.nam", "C:\\DATA\\FAMILY"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        run_menu(std::string("<F9>") + c.typed + "<Enter><Esc><Esc>");
        EXPECT_EQ(lines_of("ORVEN.DAT").at(0), c.kept) << c.typed;
    }
}

TEST(PlannerSetup, DatabasesOnAnotherDrive) {
    TempDir dir;
    fs::create_directory("bdrive");
    write_file("bdrive/KIN.NAM", "");
    write_file("bdrive/CLAN.NAM", "");
    write_file("LOCAL.NAM", "");
    // ORV_DRIVE_B maps drive B: to the bdrive directory, so only the names on B: are listed, each
    // in a ten-column cell; LOCAL is left out.
    run_menu("<F9>b:family<Enter><snap><Esc><Esc>",
             {"ORV_DRIVE_B=" + (fs::current_path() / "bdrive").string()});
    const std::string s = screens().at(0);
    EXPECT_EQ(text_at(s, 5, 12, 20), "CLAN      KIN       ");
    EXPECT_EQ(text_at(s, 10, 46, 9), "B:FAMILY_");
}

TEST(PlannerSetup, EmptyBaseNameCannotBeLeft) {
    TempDir dir;
    // Escape with a blank base name does not leave the screen; the defaults come back, the snap is
    // still on SETUP, and the next Escape leaves.
    run_menu("<F9> <Enter><Esc><snap><Esc><Esc>");
    EXPECT_EQ(text_at(screens().at(0), 10, 46, 7), "SAMPLE_") << "the defaults came back";
    EXPECT_EQ(lines_of("ORVEN.DAT").at(0), "SAMPLE");
}

TEST(PlannerSetup, ShortSettingsFileGetsDefaults) {
    TempDir dir;
    // With only ten lines, the missing destination becomes LPT1 on screen and in the saved file,
    // while the printer type 3 is kept.
    write_file("ORVEN.DAT", crlf("SAMPLE\n3\nA\nB\nC\nD\nE\nY\nN\nN\n"));
    run_menu("<F9><snap><Esc><Esc>");
    const std::string s = screens().at(0);
    EXPECT_EQ(text_at(s, 13, 46, 5), "LPT1_");
    EXPECT_EQ(text_at(s, 14, 76, 1), "3");
    EXPECT_EQ(lines_of("ORVEN.DAT").at(10), "LPT1");
}

TEST(PlannerSetup, HelpAndSaveKeys) {
    TempDir dir;
    write_file("SETUP.HLP", "PRINTER TYPES\r\n0 PLAIN\r\n");
    // F8 saves while staying on SETUP, so the snap after it still shows type 4.
    run_menu("<F9><F1><snap><Esc><Down><Down><Down>4<F8><snap><Esc><Esc>");
    const auto s = screens();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(text_at(s[0], 8, 11, 13), "PRINTER TYPES");
    EXPECT_EQ(text_at(s[1], 14, 76, 1), "4");
    EXPECT_EQ(lines_of("ORVEN.DAT").at(1), "4");
}
