// The traditional genealogy in process: the index and contents entries it
// records, a root without children, a person who descends through two
// lines, the limit of 32 generations, a missing "GEN.TMP", and a stop asked
// for in the middle of an entry. Whole printouts of both numbering styles
// are the golden cases tests/cases/genealogy_*.
#include "printer/book_script.h"
#include "printer/reports.h"
#include "printer/working_files.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/report_writer.h"
#include "tests/printer/printer_test_util.h"
#include "tests/support/console_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;
using printertest::sp;

namespace {

// One person of a fixture family: name-list line and record.
struct Person {
    std::string number;
    std::string name;
    std::string born;
    std::string father;
    std::string mother;
    std::vector<std::string> spouses;
};

// "KIN.NAM", "KIN.GEN" and "GEN.TMP" (record layout, in the order given,
// which stands for birth order).
void write_family(const std::vector<Person>& people) {
    std::string nam;
    std::string gen;
    for (const Person& p : people) {
        nam += p.name + "|" + p.number + "|" + p.born + "|\n";
        std::string slots;
        for (size_t i = 0; i < 4; ++i) {
            slots += (i < p.spouses.size() ? p.spouses[i] : "") + "|||";
        }
        gen +=
            p.number + "|" + p.born + "||||" + p.father + "|" + p.mother + "|" + slots + "|||||M\n";
    }
    write_file("KIN.NAM", crlf(nam));
    write_file("KIN.GEN", crlf(gen));
    write_file("GEN.TMP", crlf(gen));
}

// The family of the golden cases: Adam (1) married Beth (2) and Cora (3);
// children Fay (6, of Cora), Dan (4) and Eve (5); Dan's Ivy (9) and Hal
// (8); Fay's Jon (10); Jon's Kit (11). Eve married 99, who has no name.
void write_rose_family() {
    write_family({{"6", "FAY ROSE", "", "1", "3", {"12"}},
                  {"9", "IVY ROSE", "", "4", "7", {}},
                  {"1", "ADAM ROSE", "1 JAN 1900", "", "", {"2", "3"}},
                  {"4", "DAN ROSE", "2 FEB 1926", "1", "2", {"7"}},
                  {"5", "EVE ROSE", "1928", "1", "2", {"99"}},
                  {"8", "HAL ROSE", "4 APR 1950", "4", "7", {}},
                  {"10", "JON MOSS", "1960", "12", "6", {}},
                  {"11", "KIT MOSS", "1985", "10", "13", {}}});
    write_file("KIN.NAM",
               read_file("KIN.NAM") + crlf("BETH LANE|2|1902|\nCORA HART|3||\nGWEN ROSE|7|1927|\n"
                                           "LEN MOSS|12|1930|\n"));
}

struct Genealogy : ::testing::Test {
    TempDir dir;

    void SetUp() override { start(); }

    void TearDown() override { printertest::end_book_run(); }

    void start(const std::string& keys = "") {
        printertest::reset_book_run();
        suite_config.base_name = "KIN";
        suite_config.printer_type = "0";
        suite_config.auto_newline = "N";
        printertest::open_book_run(keys);
    }

    std::string printed() { return printertest::printout(); }

    // The printed lines (CR LF removed), form feeds kept at their start.
    std::vector<std::string> printed_lines() {
        std::vector<std::string> lines;
        std::istringstream in(printed());
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(line);
        }
        return lines;
    }
};

// The lines that carry a person: an entry ("        3  DAN ROSE ...") or a
// line of a child list ("   +    7   ii.  HAL ROSE ...").
std::vector<std::string> entry_lines(const std::vector<std::string>& lines) {
    static const std::regex entry(R"(^   [ +][ 0-9]{4}[0-9]  \S)");
    static const std::regex child(R"(^   [ +]([ 0-9]{4}[0-9])? *[ivxlcdm]+\.  \S)");
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        if (std::regex_search(l, entry) || std::regex_search(l, child)) {
            out.push_back(l);
        }
    }
    return out;
}

std::vector<std::pair<uint16_t, uint16_t>> index_entries() {
    const std::string bytes = read_file("INDEX.TMP");
    std::vector<std::pair<uint16_t, uint16_t>> out;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        auto word = [&](size_t at) {
            return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                         static_cast<uint8_t>(bytes[at + 1]) << 8);
        };
        out.emplace_back(word(i), word(i + 2));
    }
    return out;
}

TEST_F(Genealogy, IndexAndContentsEntries) {
    // Every person printed, entry or child, and every spouse named in a
    // narrative, with the page it is on; the root in the contents. Adam's
    // biography of four lines brings the third generation to page 2.
    write_rose_family();
    write_file("KIN.BIO", crlf("|1\nOne.\nTwo.\nThree.\nFour.\n|\n"));
    print_genealogy("1");
    const std::vector<std::pair<uint16_t, uint16_t>> expected = {
        {1, 1},  {2, 1},  {3, 1},  {6, 1}, {4, 1}, {5, 1}, {99, 1}, // Adam, spouses, children
        {6, 1},  {12, 1}, {10, 1},                                  // Fay, Len, Jon
        {4, 1},  {7, 1},  {9, 1},  {8, 1},                          // Dan, Gwen, Ivy, Hal
        {10, 2}, {11, 2}};                                          // Jon, Kit on page 2
    EXPECT_EQ(index_entries(), expected);
    EXPECT_EQ(read_file("TABLE.TMP"),
              crlf(sp(8) + "     ADAM ROSE (#1)" + std::string(60 - 19, '.') + "1\n"));
    EXPECT_EQ(report.page_number, 3);
    EXPECT_EQ(report.line_count, 0);
}

TEST_F(Genealogy, HeadingsAndNamesInBold) {
    // ESC/P without its set-up string: bold around the generation heading
    // and around each name with the two spaces before it.
    suite_config.printer_type = "3";
    write_family({{"1", "ADAM ROSE", "", "", "", {}}, {"4", "DAN ROSE", "", "1", "", {}}});
    print_genealogy("1");
    const std::string out = printed();
    EXPECT_NE(out.find("\r\n\r\n\033G" + sp(34) + "Generation 1\033H\r\n\r\n"), std::string::npos);
    EXPECT_NE(out.find("\r\n        1\033G  ADAM ROSE\033H\r\n"), std::string::npos);
    EXPECT_NE(out.find("\r\n             i.\033G  DAN ROSE\033H\r\n"), std::string::npos);
}

TEST_F(Genealogy, RootWithoutChildrenPrintsNoEntry) {
    // The command ends the page already begun and makes its contents entry
    // on the next; the genealogy adds nothing to that empty page.
    write_rose_family();
    report_write("X\n");
    report.line_count = 1;
    print_genealogy("8");
    EXPECT_EQ(printed(), crlf("X\n" + std::string(57, '\n') + sp(38) + "-1-\n\f"));
    EXPECT_EQ(read_file("CHILDREN.TMP"), crlf("0|1\n8|0\n"));
    EXPECT_EQ(read_file("TABLE.TMP"),
              crlf(sp(8) + "     HAL ROSE (#8)" + std::string(60 - 18, '.') + "2\n"));
    EXPECT_FALSE(std::filesystem::exists("INDEX.TMP"));
}

TEST_F(Genealogy, UnknownOrUnselectedRootPrintsNothing) {
    write_rose_family();
    print_genealogy("77");
    book_run.subgroup_letter = "z";
    print_genealogy("1");
    print_genealogy("0");
    EXPECT_EQ(printed(), "");
    EXPECT_FALSE(std::filesystem::exists("TABLE.TMP"));
}

// Root 1; children 2 and 3; 2's child 4 and 3's child 5 are the parents
// of 6, who has a child 7: 6 descends through two lines.
void write_cousins() {
    write_family({{"1", "P1", "", "", "", {}},
                  {"2", "P2", "", "1", "", {}},
                  {"3", "P3", "", "1", "", {}},
                  {"4", "P4", "", "2", "", {}},
                  {"5", "P5", "", "3", "", {}},
                  {"6", "P6", "", "4", "5", {}},
                  {"7", "P7", "", "6", "", {}}});
}

TEST_F(Genealogy, TwoLinesOfDescentGiveTwoEntriesWithOneNumber) {
    struct Case {
        const char* id;
        int style;
        std::vector<std::string> lines;
    } cases[] = {
        {"register",
         0,
         {"        1  P1", "        2    i.  P2", "        3   ii.  P3", "        2  P2",
          "        4    i.  P4", "        3  P3", "        5    i.  P5", "        4  P4",
          "        6    i.  P6", "        5  P5", "        6    i.  P6", "        6  P6",
          "             i.  P7", "        6  P6", "             i.  P7"}},
        {"NGSQ",
         1,
         {"        1  P1", "   +    2    i.  P2", "   +    3   ii.  P3", "        2  P2",
          "   +    4    i.  P4", "        3  P3", "   +    5    i.  P5", "        4  P4",
          "   +    6    i.  P6", "        5  P5", "   +    6    i.  P6", "        6  P6",
          "        8    i.  P7", "        6  P6", "        8    i.  P7"}},
    };
    for (const Case& c : cases) {
        start();
        write_cousins();
        book_run.numbering_style = c.style;
        print_genealogy("1");
        EXPECT_EQ(entry_lines(printed_lines()), c.lines) << c.id;
    }
}

TEST_F(Genealogy, ThirtyTwoGenerationsAtMost) {
    // A line of 40 generations: entries for generations 1 to 31; the
    // children of the 31st stand in its child list without a number.
    std::vector<Person> line;
    for (int i = 1; i <= 40; ++i) {
        line.push_back({std::to_string(i),
                        "P" + std::to_string(i),
                        "",
                        i == 1 ? "" : std::to_string(i - 1),
                        "",
                        {}});
    }
    write_family(line);
    book_run.numbering_style = 1;
    print_genealogy("1");
    const std::vector<std::string> lines = printed_lines();
    const std::vector<std::string> entries = entry_lines(lines);
    ASSERT_EQ(entries.size(), 62u);
    EXPECT_EQ(entries[60], "       31  P31");
    EXPECT_EQ(entries[61], "   " + sp(1) + sp(4) + "i.  P32") << "no number at all";
    auto has = [&](const std::string& text) {
        for (const std::string& l : lines) {
            if (l.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has(sp(33) + "Generation 31"));
    EXPECT_FALSE(has("Generation 32"));
    EXPECT_FALSE(has("P33"));
}

TEST_F(Genealogy, WithoutGenTmpNoChildLists) {
    // The descendants come from the base record file in its stored order;
    // the entries stand without their child lists.
    write_rose_family();
    std::filesystem::remove("GEN.TMP");
    print_genealogy("1");
    const std::vector<std::string> lines = printed_lines();
    EXPECT_EQ(entry_lines(lines),
              (std::vector<std::string>{
                  "        1  ADAM ROSE date of birth: 1 JAN 1900; married BETH LANE;",
                  "        2  FAY ROSE married LEN MOSS;",
                  "        3  DAN ROSE date of birth: 2 FEB 1926; married GWEN ROSE;",
                  "        4  JON MOSS date of birth: 1960;"}));
}

TEST_F(Genealogy, StopInTheMiddleOfAnEntry) {
    // Each Ctrl-S pause uses up one look at the keyboard: the command's
    // page end, the two checks of the generation heading and the entry's
    // first line pass; the stop comes at the first line break of the
    // narrative. Nothing more is printed but the end of the page.
    start("<poll><CtrlS>B<poll><CtrlS>B<poll><CtrlS>B<poll><CtrlS>B<poll><Esc>Y<Enter>");
    write_family(
        {{"1", "ADAM ROSE", "1 JAN 1900", "", "", {"2", "3"}}, {"4", "DAN ROSE", "", "1", "", {}}});
    write_file("KIN.NAM", read_file("KIN.NAM") + crlf("BETH LANE|2||\nCORA HART|3||\n"));
    print_genealogy("1");
    EXPECT_EQ(report.quit_requested, 1);
    EXPECT_EQ(printed(),
              crlf("\n\n" + sp(34) + "Generation 1\n\n\n" +
                   "        1  ADAM ROSE date of birth: 1 JAN 1900; married BETH LANE;\n" +
                   std::string(58 - 6, '\n') + sp(38) + "-1-\n\f"));
}

} // namespace
