// ORVMENU headless: saving the plan as a template (F8), loading it (F7),
// the list of existing templates, and cancelling with Escape.
#include "planner_e2e.h"

using namespace planner_e2e;
using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;

namespace {

// Adds n pairs of empty lines, one code line and one options line for each blank outline entry;
// the lines are bare line feeds for crlf to convert.
std::string empty_entries(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += "\n\n";
    }
    return out;
}

// The template has 64 lines: title, empty subtitle, author, base name, entry 1, twenty-eight empty
// entries and entry 30 with TIME and empty options.
const std::string kFamilyTem =
    crlf("Family Book\n\nMe\nSAMPLE\nDESC\n1 sort names\n" + empty_entries(28) + "TIME\n\n");

} // namespace

TEST(PlannerTemplates, SaveUnderTheTypedName) {
    TempDir dir;
    // Enter from the author passes the base name on to entry 1. End then Left reaches the code of
    // entry 30. The name family.xyz is saved as FAMILY.TEM.
    EXPECT_EQ(run_menu("Family Book<Enter><Enter>Me<Enter><Enter>DESC<Enter>1 sort names<Enter>"
                       "<End><Left>TIME<Enter><F8>family.xyz<Enter><Esc>"),
              0);
    EXPECT_EQ(read_file("FAMILY.TEM"), kFamilyTem);
}

TEST(PlannerTemplates, LoadShowsTheListAndFillsThePlan) {
    TempDir dir;
    write_file("FAMILY.TEM", kFamilyTem);
    write_file("OLD.TEM", "");
    write_file("OLD.TXT", "");
    run_menu("<F7><snap>family<Enter><snap><Esc>");
    const auto s = screens();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(text_at(s[0], 10, 7, 25), "║  EXISTING TEMPLATES... ");
    // Only .TEM files are listed, without their extension and in fifteen-column cells, so OLD.TXT
    // is left out.
    EXPECT_EQ(text_at(s[0], 12, 11, 30), "FAMILY         OLD            ");
    EXPECT_EQ(text_at(s[0], 18, 20, 24), "TEMPLATE NAME: BOOK.TEM_");
    EXPECT_EQ(text_at(s[1], 2, 29, 14), "Family Book___");
    EXPECT_EQ(text_at(s[1], 8, 3, 20), " 1 DESC 1 sort names");
    EXPECT_EQ(text_at(s[1], 22, 43, 9), "30 TIME _");
}

TEST(PlannerTemplates, EscapeCancelsTheLoadAndTheSave) {
    TempDir dir;
    write_file("FAMILY.TEM", kFamilyTem);
    // Escape at each prompt cancels it: the title on row 2 stays empty and no OTHER.TEM is
    // written.
    run_menu("<F7>family<Esc><F8>other<Esc><snap><Esc>");
    EXPECT_EQ(text_at(screens().at(0), 2, 29, 4), "____");
    EXPECT_FALSE(fs::exists("OTHER.TEM"));
}

TEST(PlannerTemplates, SavedTemplateLoadsBackAfterClear) {
    TempDir dir;
    run_menu("Title<Enter>Sub<Enter>Author<Enter><Enter>TRAD<Enter>NGSQ 5 12<Enter>"
             "<F8>mine<Enter><F10><snap><F7>mine<Enter><snap><Esc>");
    const auto s = screens();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(text_at(s[0], 8, 3, 10), " 1 ____ __");
    EXPECT_EQ(text_at(s[1], 3, 29, 4), "Sub_");
    EXPECT_EQ(text_at(s[1], 4, 49, 7), "Author_");
    EXPECT_EQ(text_at(s[1], 8, 3, 17), " 1 TRAD NGSQ 5 12");
}

TEST(PlannerTemplates, TemplatesBesideADatabaseOnAnotherDrive) {
    TempDir dir;
    fs::create_directory("bdrive");
    write_file("bdrive/OTHER.TEM", "");
    write_file("ORVEN.DAT", "B:FAMILY\r\n");
    // The base name is on drive B:, so the list shows templates from bdrive, but the new template
    // is saved in the current directory.
    run_menu("<F8><snap>new<Enter><Esc>",
             {"ORV_DRIVE_B=" + (fs::current_path() / "bdrive").string()});
    EXPECT_EQ(text_at(screens().at(0), 12, 11, 15), "OTHER          ");
    EXPECT_TRUE(fs::exists("NEW.TEM")) << "saved in the current directory";
    EXPECT_FALSE(fs::exists("bdrive/NEW.TEM"));
}

TEST(PlannerTemplates, EmptyNameSavesNothing) {
    TempDir dir;
    // A blank name writes nothing, and when F8 is pressed again the name field on row 18 starts
    // empty.
    run_menu("T<Enter><F8> <Enter><F8><snap><Esc><Esc>");
    EXPECT_EQ(text_at(screens().at(0), 18, 35, 4), "____") << "the name stays empty";
    for (const auto& e : fs::directory_iterator(".")) {
        EXPECT_NE(e.path().extension(), ".TEM") << e.path();
    }
}
