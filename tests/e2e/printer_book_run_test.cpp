// Whole runs of the real ORVBOOK, headless, in a fresh directory holding the
// small database of tests/data/printer/small with the planner's working
// files, a settings file and a book script: the printout and the files left
// behind, compared with expectations written from the rules by hand.
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

namespace fs = std::filesystem;
using orvtest::crlf;
using orvtest::read_file;
using orvtest::write_file;

namespace {

const char* const kDatabase[] = {"SMALL.NAM", "SMALL.GEN"};
const char* const kWorkingFiles[] = {"NAMES.TMP", "DOBS.TMP",  "NUMBERS.TMP",
                                     "GEN.TMP",   "GENCK.TMP", "GRP.TMP",
                                     "GRPCK.TMP", "BIOCK.TMP", "REFCK.TMP"};

struct BookRun {
    orvtest::TempDir dir;

    BookRun() {
        fs::create_directory("harness");
        const std::string data = orvtest::source_dir() + "/tests/data/printer/small/";
        for (const char* f : kDatabase) {
            write_file(f, crlf(read_file(data + f)));
        }
        for (const char* f : kWorkingFiles) {
            write_file(f, crlf(read_file(data + f)));
        }
        settings("0", "N", "OUT.PRN");
    }

    // "ORVEN.DAT": base name, printer type, five headings, auto newline,
    // USA dates, monochrome, destination.
    void settings(const std::string& type, const std::string& auto_newline,
                  const std::string& destination) {
        write_file("ORVEN.DAT", crlf("SMALL\n" + type + "\nCAUSE OF DEATH\nOCCUPATION\n\n\n\n" +
                                     auto_newline + "\nY\nN\n" + destination + "\n"));
    }

    int run(const std::string& script, const std::string& keys = "") {
        write_file("BOOK.TMP", script);
        return run_without_script(keys);
    }

    int run_without_script(const std::string& keys = "") {
        write_file("harness/keys", keys);
        return orvtest::run_program("ORVBOOK", {},
                                    {"ORV_KEYS=harness/keys", "ORV_SCREEN=harness/screen"});
    }

    // The regular files of the working directory.
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            if (e.is_regular_file()) {
                names.insert(e.path().filename().string());
            }
        }
        return names;
    }

    // The screens taken by <snap>, then the final screen.
    std::vector<std::string> screens() const {
        std::vector<std::string> out;
        const std::string all = read_file("harness/screen");
        size_t start = 0;
        for (size_t end; (end = all.find("----\n", start)) != std::string::npos; start = end + 5) {
            out.push_back(all.substr(start, end - start));
        }
        return out;
    }
};

std::set<std::string> after_clean_up(std::initializer_list<const char*> more = {}) {
    std::set<std::string> s = {"ORVEN.DAT", "SMALL.NAM", "SMALL.GEN"};
    s.insert(more.begin(), more.end());
    return s;
}

std::set<std::string> untouched(std::initializer_list<const char*> more = {}) {
    std::set<std::string> s = after_clean_up(more);
    for (const char* f : kWorkingFiles) {
        s.insert(f);
    }
    s.insert("BOOK.TMP");
    return s;
}

// A section heading: two empty lines, the text centred (between the bold
// codes, when the printer has them), two empty lines.
std::string heading(const std::string& text, const std::string& eol = "\r\n",
                    const std::string& bold_on = "", const std::string& bold_off = "") {
    return eol + eol + bold_on + std::string((80 - text.size()) / 2, ' ') + text + bold_off + eol +
           eol;
}

// The end of a page holding `lines` lines: empty lines up to 58, the page
// number centred on line 59 (none for 0), the form feed.
std::string page_end(int lines, int number, const std::string& eol = "\r\n") {
    std::string s;
    for (int i = lines; i < 58; ++i) {
        s += eol;
    }
    if (number != 0) {
        const std::string label = "-" + std::to_string(number) + "-";
        s += std::string((80 - label.size()) / 2, ' ') + label + eol;
    }
    return s + "\f";
}

std::string screen_rows(const std::vector<std::string>& rows) {
    std::string out;
    for (size_t i = 0; i < 25; ++i) {
        std::string r = i < rows.size() ? rows[i] : "";
        out += r + std::string(80 - r.size(), ' ') + "\n";
    }
    return out;
}

} // namespace

// Only commands that print nothing of their own stand between the headings
// here, so the printout is the headings and the page ends alone.
TEST(PrinterBookRun, HeadingsWithPageNumberingOnThenOff) {
    BookRun b;
    EXPECT_EQ(b.run("HEAD|THE SMITH FAMILY\nSUBGROUP|A\nSORT|NAME\nTC|SHORT\nHEAD|APPENDIX\n"
                    "PAGE|0\nHEAD|NOTES\n"),
              0);
    EXPECT_EQ(read_file("OUT.PRN"), heading("THE SMITH FAMILY") + page_end(4, 1) +
                                        heading("APPENDIX") + page_end(4, 0) + heading("NOTES") +
                                        page_end(4, 0));
    EXPECT_EQ(b.files(), after_clean_up({"OUT.PRN"}));
}

TEST(PrinterBookRun, PageNumbersFromAPageLineWithBoldCodesAndBareLineFeeds) {
    BookRun b;
    b.settings("1", "Y", "OUT.PRN");
    EXPECT_EQ(b.run("PAGE|7\nHEAD|ONE\nHEAD|TWO\n"), 0);
    const std::string lf = "\n";
    EXPECT_EQ(read_file("OUT.PRN"), "\033t\001" + heading("ONE", lf, "\033G", "\033H") +
                                        page_end(4, 7, lf) + heading("TWO", lf, "\033G", "\033H") +
                                        page_end(4, 8, lf));
}

// Every command of the script language once; whatever the reports print,
// the working files go and the spool files and other files stay.
TEST(PrinterBookRun, CleanUpRemovesEveryWorkingFileAndKeepsTheSpoolFiles) {
    BookRun b;
    for (const char* f : {"TWOSIDE1.TMP", "TWOSIDE2.TMP", "OTHER.TMP",  "NOTES.TXT",  "TABLE.TMP",
                          "INDEX.TMP",    "EXPAND.TMP",   "CHILD.TMP",  "GCHILD.TMP", "GGCHILD.TMP",
                          "GGGCHILD.TMP", "TIME.TMP",     "EXTRA0.TMP", "EXTRA1.TMP", "EXTRA2.TMP",
                          "EXTRA3.TMP",   "EXTRA4.TMP",   "EXTRA5.TMP", "DESC.TMP",   "DESC1.TMP",
                          "CHILDREN.TMP"}) {
        write_file(f, "X\r\n");
    }
    EXPECT_EQ(b.run("ALL\nSORT|NAME\nTC|SHORT\nEXPAND\nDESC|1\nBOX|0\nTRAD|3\nFORM|BLANK\nAHN|1\n"
                    "BIO|0\nREF|0\nTREE|0\nNAML|0\nAUD|0\nMISC|0\nTIME|0\nGRPS|0\nBBL\n"
                    "REGISTER\nNGSQ\nFILE|NOTES.TXT\nINDEX\nCONTENTS\n"),
              0);
    EXPECT_EQ(b.files(), after_clean_up({"OUT.PRN", "TWOSIDE1.TMP", "TWOSIDE2.TMP", "OTHER.TMP",
                                         "NOTES.TXT"}));
}

TEST(PrinterBookRun, UnopenableDestinationEndsTheRunAndLeavesEverything) {
    BookRun b;
    b.settings("0", "N", "NODIR\\OUT.PRN");
    EXPECT_EQ(b.run("HEAD|A\n", "<snap><Enter>"), 0);
    EXPECT_EQ(b.files(), untouched());
    EXPECT_EQ(read_file("GEN.TMP"),
              crlf(read_file(orvtest::source_dir() + "/tests/data/printer/small/GEN.TMP")))
        << "GEN.TMP keeps its keys";
    const auto screens = b.screens();
    ASSERT_GE(screens.size(), 1u);
    EXPECT_NE(screens[0].find("CANNOT OPEN:"), std::string::npos);
    EXPECT_NE(screens[0].find("NODIR\\OUT.PRN"), std::string::npos);
    EXPECT_NE(screens[0].find("PRESS ENTER TO CONTINUE"), std::string::npos);
}

TEST(PrinterBookRun, MissingBookScriptIsReportedThenCleanedUp) {
    BookRun b;
    EXPECT_EQ(b.run_without_script("<snap><Enter>"), 0);
    const auto screens = b.screens();
    ASSERT_GE(screens.size(), 2u);
    EXPECT_NE(screens[0].find("CANNOT OPEN:"), std::string::npos);
    EXPECT_NE(screens[0].find("BOOK.TMP"), std::string::npos);
    EXPECT_NE(screens.back().find("REMOVING TEMPORARY FILES"), std::string::npos);
    EXPECT_EQ(read_file("OUT.PRN"), "");
    EXPECT_EQ(b.files(), after_clean_up({"OUT.PRN"}));
}

TEST(PrinterBookRun, MissingWorkingFilesAreNoError) {
    BookRun b;
    for (const char* f : kWorkingFiles) {
        fs::remove(f);
    }
    EXPECT_EQ(b.run("SUBGROUP|b\nTRAD|0\nGRPS|0\nHEAD|ONLY\n"), 0);
    EXPECT_EQ(read_file("OUT.PRN"), heading("ONLY") + page_end(4, 1));
    EXPECT_EQ(b.files(), after_clean_up({"OUT.PRN"}));
}

TEST(PrinterBookRun, BadScriptLines) {
    BookRun b;
    EXPECT_EQ(b.run("FOO|BAR\nhead|lower\nPAGE|ABC\nTRAD|12345\nDESC|99999999\n"
                    "HE\tAD|CONTROL\x01 CHARS\r\r\n"
                    "HEAD|" +
                    std::string(50, 'W') +
                    "\n"
                    "SUBGROUP|\n\n\n"
                    "HEAD|NOT PRINTED"),
              0);
    EXPECT_EQ(read_file("OUT.PRN"), heading("CONTROL CHARS") + page_end(4, 0) +
                                        heading(std::string(39, 'W')) + page_end(4, 0));
    EXPECT_EQ(b.files(), after_clean_up({"OUT.PRN"}));
}

TEST(PrinterBookRun, QuitPrintingStopsTheScriptAndStillCleansUp) {
    BookRun b;
    EXPECT_EQ(b.run("HEAD|A\nHEAD|B\nHEAD|C\n", "<poll><Esc><snap>Y<Enter>"), 0);
    EXPECT_EQ(read_file("OUT.PRN"), heading("A") + page_end(4, 1));
    const auto screens = b.screens();
    ASSERT_GE(screens.size(), 1u);
    EXPECT_NE(screens[0].find("QUIT PRINTING?"), std::string::npos);
    EXPECT_EQ(b.files(), after_clean_up({"OUT.PRN"}));
}

TEST(PrinterBookRun, ScreenDestinationPausesAndStopsOnEsc) {
    BookRun b;
    b.settings("1", "N", "SCREEN");
    // First pause: 'x' typed into the field, the screen taken, Enter. Second
    // pause: Esc stops printing. The last screenful pauses once more.
    EXPECT_EQ(
        b.run("HEAD|ONE\nHEAD|TWO\nHEAD|THREE\nHEAD|FOUR\n", "x<snap><Enter><Esc><snap><Enter>"),
        0);
    const auto screens = b.screens();
    ASSERT_EQ(screens.size(), 3u);
    const std::string centre(38, ' ');
    EXPECT_EQ(screens[0],
              screen_rows({"", "", centre + "ONE", "", "", "        Press <ENTER> to continue x"}));
    EXPECT_EQ(screens[1], screen_rows({"", "", std::string(37, ' ') + "THREE"}));
    EXPECT_NE(screens[2].find("REMOVING TEMPORARY FILES"), std::string::npos);
    EXPECT_EQ(screens[2].find("THREE"), std::string::npos) << "cleared after the last pause";
    EXPECT_EQ(b.files(), after_clean_up());
}
