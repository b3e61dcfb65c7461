// ORVMENU headless: PRINT and 2 SIDE write the book script and the working
// files and start the printer (a stand-in that keeps what it was given);
// a plan with nothing printable does not start it; a database whose files
// are missing; the database is never changed by printing.
#include "planner_e2e.h"

using namespace planner_e2e;
using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;

namespace {

// ORVEN.DAT is listed with the database files, so the settings also count among the files printing
// must leave unchanged.
const std::vector<std::string> kDatabase = {"SAMPLE.NAM", "SAMPLE.GEN", "SAMPLE.BIO", "SAMPLE.REF",
                                            "SAMPLE.ADR", "SAMPLE.DAT", "ORVEN.DAT"};

} // namespace

TEST(PlannerPrint, PlanWritesTheScriptAndEveryWorkingFile) {
    TempDir dir;
    copy_case("planner_print");
    install_stand_in_printer();
    const auto before = snapshot(kDatabase);
    EXPECT_EQ(run_menu(read_file("keys.txt")), 0);
    EXPECT_EQ(read_file("seen/RUNS"), "0\n") << "the printer ran once, with no arguments";
    for (const char* f :
         {"BOOK.TMP", "NAMES.TMP", "DOBS.TMP", "NUMBERS.TMP", "BIOCK.TMP", "REFCK.TMP", "GEN.TMP",
          "GENCK.TMP", "GRP.TMP", "GRPCK.TMP", "EXTRA0.TMP", "EXTRA1.TMP", "TIME.TMP"}) {
        // The expected files are stored with bare line feeds; crlf turns them into the CRLF lines
        // the planner writes.
        EXPECT_EQ(read_file(std::string("seen/") + f), crlf(case_file("planner_print/expected", f)))
            << f;
    }
    // Only the extra files whose heading is set are written, so these four must not reach the
    // printer.
    for (const char* f : {"EXTRA2.TMP", "EXTRA3.TMP", "EXTRA4.TMP", "EXTRA5.TMP"}) {
        EXPECT_FALSE(fs::exists(std::string("seen/") + f)) << f << ": no heading";
    }
    EXPECT_EQ(snapshot(kDatabase), before) << "printing changes no file of the database";
    // The status box is gone and the plan is still on the outline.
    const std::string s = screens().at(0);
    EXPECT_NE(row_of(s, 8).find("  1 HEAD The Smiths / draft_"), std::string::npos) << s;
    EXPECT_EQ(s.find("CREATING TEMPORARY FILES"), std::string::npos);
}

TEST(PlannerPrint, TwoSided) {
    TempDir dir;
    install_stand_in_printer();
    // No database is copied here. TREE with empty options goes into the script as TREE|0. In
    // two-sided mode each entry is preceded by ODDPAGE, and the whole script is wrapped between
    // TWOSIDE|SETUP and TWOSIDE|PRINT.
    run_menu("<Down><Down><Down><Down>TREE<Enter><Enter>BBL<Enter><Enter><F5><Esc>");
    EXPECT_EQ(read_file("seen/BOOK.TMP"),
              crlf("TWOSIDE|SETUP\nODDPAGE\nTREE|0\nODDPAGE\nBBL\nTWOSIDE|PRINT\n"));
}

TEST(PlannerPrint, NothingPrintableDoesNotStartThePrinter) {
    TempDir dir;
    copy_case("planner_print");
    install_stand_in_printer();
    // F4 and then F5 are both pressed; the BOOK.TMP left behind is the two-sided one from F5.
    run_menu("<Down><Down><Down><Down>TC<Enter><Enter>INDX<Enter><Enter>PAGE<Enter>3<Enter>"
             "KEY<Enter>5<Enter>BBL<Enter><Enter>HEAD<Enter><Enter><F4><F5><Esc>");
    EXPECT_FALSE(fs::exists("seen")) << "the printer was not started";
    // PAGE|3 is written without ODDPAGE. KEY and HEAD, whose options are empty, do not appear.
    // INDX and TC come out as INDEX and CONTENTS, after BBL.
    EXPECT_EQ(read_file("BOOK.TMP"),
              crlf("TWOSIDE|SETUP\nPAGE|3\nODDPAGE\nBBL\nINDEX\nCONTENTS\nTWOSIDE|PRINT\n"))
        << "the script was written all the same";
}

TEST(PlannerPrint, KeySubstitutionShowsOnTheOutline) {
    TempDir dir;
    copy_case("planner_print");
    install_stand_in_printer();
    // Entry 1 sets KEY to 117; the word KEY in the options of entry 2 is replaced by that value.
    run_menu("<Down><Down><Down><Down>KEY<Enter>117<Enter>DESC<Enter>KEY SORT NAMES<Enter>"
             "<F4><snap><Esc>");
    EXPECT_EQ(read_file("seen/BOOK.TMP"), crlf("DESC|117\n"));
    EXPECT_NE(row_of(screens().at(0), 9).find("  2 DESC 117_"), std::string::npos);
}

TEST(PlannerPrint, DatabaseWithMissingFiles) {
    TempDir dir;
    install_stand_in_printer();
    const auto before = snapshot(kDatabase);
    // With no database files present, the run stops on a CANNOT OPEN box, which the snap captures
    // before Enter closes it.
    EXPECT_EQ(run_menu("<Down><Down><Down><Down>DESC<Enter>1<Enter>MISC<Enter><Enter>TIME<Enter>"
                       "<Enter><F4><snap><Enter><Esc>"),
              0);
    const std::string s = screens().at(0);
    EXPECT_NE(s.find("CANNOT OPEN:"), std::string::npos) << s;
    EXPECT_NE(s.find("SAMPLE.GEN"), std::string::npos);
    EXPECT_EQ(read_file("seen/RUNS"), "0\n");
    // The two check files are still written, though empty, while the files built from the missing
    // database are not written at all.
    EXPECT_EQ(read_file("seen/BIOCK.TMP"), "") << "written empty";
    EXPECT_EQ(read_file("seen/REFCK.TMP"), "");
    for (const char* f : {"NAMES.TMP", "GEN.TMP", "GRP.TMP", "EXTRA0.TMP", "TIME.TMP"}) {
        EXPECT_FALSE(fs::exists(std::string("seen/") + f)) << f;
    }
    EXPECT_EQ(snapshot(kDatabase), before);
}

TEST(PlannerPrint, EachPrintRewritesTheFiles) {
    TempDir dir;
    copy_case("planner_print");
    install_stand_in_printer();
    // Two prints in one session; the second script holds both entries because TIME was added
    // between the two F4 presses.
    run_menu("<Down><Down><Down><Down>DESC<Enter>1<Enter><F4><Down>TIME<Enter><Enter><F4><Esc>");
    EXPECT_EQ(read_file("seen/RUNS"), "0\n0\n");
    EXPECT_EQ(read_file("seen/BOOK.TMP"), crlf("DESC|1\nTIME|0\n"));
    EXPECT_EQ(read_file("NAMES.TMP"), crlf(case_file("planner_print/expected", "NAMES.TMP")))
        << "sorted afresh, not appended to";
}
