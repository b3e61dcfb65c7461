// Trees and data in process: the data sheet with its marriages and items,
// the average lifetime (parts divided one by one), ancestors traced only
// through the name list, the grid with only a mother known, the four
// levels of descendants, a family too wide for one page with the
// continued headings, and the walk over the people with records.
#include "platform/console.h"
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

#include <cstdio>
#include <string>
#include <vector>

using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;
using printertest::left;
using printertest::nl;
using printertest::page_end;
using printertest::right;
using printertest::sp;

namespace {

struct Marriage3 {
    std::string spouse, place, date;
};

// One person of a fixture family. Without a record the person is in the
// name list only.
struct Person {
    std::string number;
    std::string name;
    std::string born;
    std::string died;
    std::string father;
    std::string mother;
    std::vector<Marriage3> spouses = {};
    std::vector<std::string> items = {};
    bool record = true;
    bool named = true;
};

// "KIN.NAM", "KIN.GEN" and "GEN.TMP" (records in the order given, which is
// birth order), "DOBS.TMP" and "GENCK.TMP" (the people with records).
void write_family(const std::vector<Person>& people) {
    std::string nam;
    std::string gen;
    std::string dobs;
    std::string genck;
    for (const Person& p : people) {
        if (p.named) {
            nam += p.name + "|" + p.number + "|" + p.born + "|\n";
            dobs += "0|" + p.name + "|" + p.number + "|" + p.born + "|\n";
        }
        if (!p.record) {
            continue;
        }
        std::string line =
            p.number + "|" + p.born + "||" + p.died + "||" + p.father + "|" + p.mother + "|";
        for (size_t i = 0; i < 4; ++i) {
            const Marriage3 m = i < p.spouses.size() ? p.spouses[i] : Marriage3{};
            line += m.spouse + "|" + m.place + "|" + m.date + "|";
        }
        for (size_t i = 0; i < 5; ++i) {
            line += (i < p.items.size() ? p.items[i] : "") + "|";
        }
        gen += line + "M\n";
        genck += p.number + "\n";
    }
    write_file("KIN.NAM", crlf(nam));
    write_file("KIN.GEN", crlf(gen));
    write_file("GEN.TMP", crlf(gen));
    write_file("DOBS.TMP", crlf(dobs));
    write_file("GENCK.TMP", crlf(genck));
}

struct TreesTest : ::testing::Test {
    TempDir dir;

    void SetUp() override { start("0"); }

    void TearDown() override { printertest::end_book_run(); }

    void start(const std::string& printer_type) {
        printertest::reset_book_run();
        suite_config.base_name = "KIN";
        suite_config.printer_type = printer_type;
        suite_config.item_headings[0] = "CAUSE OF DEATH";
        suite_config.item_headings[2] = "OCCUPATION";
        suite_config.auto_newline = "Y";
        suite_config.usa_dates = "N";
        printertest::open_book_run();
        report.rule_char = printer_type == "1" || printer_type == "2" ? 179 : '|';
    }

    std::string finish() { return printertest::printout(); }
};

const std::string kRule = "     " + std::string(70, '-') + "\n";
const std::string kNoAncestors = "\n\n" + sp(25) + "<<<<NO RECORDED ANCESTORS>>>>\n\n";
const std::string kNoDescendants = "\n\n" + sp(24) + "<<<<NO RECORDED DESCENDANTS>>>>\n\n";
const std::string kDescendants = "\n" + sp(34) + "DESCENDANTS\n\n";

// A descendant's line: the name moves 4 columns right per level, the
// number stays in column 48.
std::string descendant(int level, const std::string& name, const std::string& number,
                       const std::string& born) {
    std::string s = "     ";
    for (int i = 1; i < level; ++i) {
        s += "  | ";
    }
    s += left(name, 31) + sp(4 * (4 - level)) + left("(#" + number + ")", 8);
    if (!born.empty()) {
        s += "Born: " + right(born, 12);
    }
    return s + "\n";
}

TEST_F(TreesTest, DataSheetListsFoundSpousesAndHeadedItems) {
    write_family({{"1",
                   "ANN ROW",
                   "5 MAY 1900",
                   "ABT 1970",
                   "",
                   "",
                   {{"2", "", "1925"}, {"9", "YORK", "1930"}, {"3", "", ""}},
                   {"FEVER", "FARMER", "", "", ""}},
                  {"2", "TOM ROW", "", "", "", ""},
                  {"3", "JIM ROW", "", "", "", ""}});
    print_trees("1");
    // Spouse 9 is not in the name list; item 2 has no heading, item 3 no
    // value. The age needs both years only.
    const std::string sheet = "\n\n" + sp(34) + "ANN ROW (#1)\n\n" + kRule +
                              "     BORN: 5 MAY 1900 - \n"
                              "     DIED: ABT 1970 - \n"
                              "     AGE AT DEATH: 70 years, 0 months, 0 days\n"
                              "     MARRIED: TOM ROW (#2)\n"
                              "              1925 - \n"
                              "     MARRIED: JIM ROW (#3)\n"
                              "     CAUSE OF DEATH: FEVER\n" +
                              kRule + kNoAncestors;
    const std::string printed = finish();
    EXPECT_PRINTED(printed.substr(0, sheet.size()), sheet);
}

TEST_F(TreesTest, AverageLifetimeDividesEachPartAlone) {
    // Father 50 years 6 months, mother 71 years 9 months: 121 / 2 years,
    // 15 / 2 months.
    write_family({{"1", "TED ROW", "1 JAN 1800", "1 JUL 1850", "", ""},
                  {"2", "UNA ROW", "1 JAN 1800", "1 OCT 1871", "", ""},
                  {"3", "VAL ROW", "1830", "", "1", "2"}});
    print_trees("3");
    const std::string printed = finish();
    const std::string sheet = "\n\n" + sp(34) + "VAL ROW (#3)\n\n" + kRule +
                              "     BORN: 1830 - \n"
                              "     AVERAGE LIFETIME OF ANCESTORS: 60 years, 7 months, 0 days\n" +
                              kRule + "\n" + sp(35) + "ANCESTORS\n\n";
    EXPECT_PRINTED(printed.substr(0, sheet.size()), sheet);
}

TEST_F(TreesTest, ParentMissingFromTheNameListIsNotTraced) {
    // Person 8 has a record with both dates and a father, but no name: his
    // box stays blank, his age is not counted and his father is not looked
    // for, so there are no recorded ancestors and no average line.
    write_family({{"9", "OLD ROW", "1750", "", "", ""},
                  {"8", "", "1780", "1840", "9", "", {}, {}, true, false},
                  {"3", "VAL ROW", "1830", "", "8", ""}});
    print_trees("3");
    const std::string printed = finish();
    const std::string sheet = "\n\n" + sp(34) + "VAL ROW (#3)\n\n" + kRule +
                              "     BORN: 1830 - \n" + kRule + kNoAncestors + "\n" + kRule +
                              kNoDescendants + "\n\n" + kRule;
    EXPECT_PRINTED(printed, sheet);
}

TEST_F(TreesTest, OnlyAMotherLeavesTheFatherHalfBlank) {
    write_family({{"1", "ANN ROW", "1900", "", "", ""}, {"2", "SUE ROW", "1930", "", "", "1"}});
    print_trees("2");
    std::string expected = "\n\n" + sp(34) + "SUE ROW (#2)\n\n" + kRule + "     BORN: 1930 - \n" +
                           kRule + "\n" + sp(35) + "ANCESTORS\n\n";
    expected += nl(15); // lines 1 to 15: the father's half
    expected += sp(9 + 24 + 28) + "SUE ROW (#2)\n";
    for (int line = 17; line <= 23; ++line) {
        expected += sp(9 + 57) + "|\n";
    }
    expected += sp(9 + 18) + "ANN ROW (#1)" + std::string(27, '-') + "/\n";
    expected += nl(7); // lines 25 to 31: the mother's parents
    expected += "\n" + kRule + kNoDescendants + "\n\n" + kRule;
    EXPECT_PRINTED(finish(), expected);
}

TEST_F(TreesTest, NoRecordStillPrintsTheTreesFromTheNameList) {
    // ANN is in the name list only; her children's records name her.
    write_family({{"1", "ANN ROW", "", "", "", "", {}, {}, false},
                  {"2", "BEN ROW", "1950", "", "1", ""},
                  {"3", "CAL ROW", "", "", "1", ""}});
    print_trees("1");
    EXPECT_NE(con::screen_text().find("No information found for ANN ROW"), std::string::npos);
    const std::string expected = kRule + kNoAncestors + "\n" + kRule + kDescendants +
                                 descendant(1, "BEN ROW", "2", "1950") +
                                 descendant(1, "CAL ROW", "3", "") +
                                 "       |\n"
                                 "     CHILDREN (2)\n" +
                                 "\n\n" + kRule;
    EXPECT_PRINTED(finish(), expected);
}

TEST_F(TreesTest, GreatGreatGrandchildrenAreTheLastLevel) {
    std::vector<Person> chain = {{"1", "GEN 0", "", "", "", "", {}, {}, false}};
    for (int i = 2; i <= 6; ++i) {
        chain.push_back({std::to_string(i), "GEN " + std::to_string(i - 1),
                         std::to_string(1900 + 25 * (i - 1)), "", std::to_string(i - 1), ""});
    }
    write_family(chain);
    print_trees("1");
    const std::string expected =
        kRule + kNoAncestors + "\n" + kRule + kDescendants + descendant(1, "GEN 1", "2", "1925") +
        descendant(2, "GEN 2", "3", "1950") + descendant(3, "GEN 3", "4", "1975") +
        descendant(4, "GEN 4", "5", "2000") +
        "       |   |   |   |\n"
        "       |   |   | GREAT GREAT GRAND CHILDREN (1)\n"
        "       |   | GREAT GRAND CHILDREN (1)\n"
        "       | GRAND CHILDREN (1)\n"
        "     CHILDREN (1)\n" +
        "\n\n" + kRule;
    EXPECT_PRINTED(finish(), expected);
}

TEST_F(TreesTest, WideFamilyContinuesOnTheNextPages) {
    // Sixty children on printer type "3": plain rules and bars, ESC/P bold.
    start("3");
    std::vector<Person> family = {{"1", "ANN ROW", "", "", "", "", {}, {}, false}};
    for (int i = 1; i <= 60; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "KID %02d", i);
        family.push_back({std::to_string(i + 1), name, std::to_string(1900 + i), "", "1", ""});
    }
    write_family(family);
    print_trees("1");
    const std::string b1 = "\033G";
    const std::string b0 = "\033H";
    const std::string rule = "     " + b1 + std::string(70, '-') + b0 + "\n";
    const auto child = [](int i) {
        char name[16];
        std::snprintf(name, sizeof name, "KID %02d", i);
        return descendant(1, name, std::to_string(i + 1), std::to_string(1900 + i));
    };
    // Page 1: no ancestors; 60 children and 5 lines pass 50: a new page.
    std::string expected = rule + b1 + kNoAncestors + b0 + page_end(5, 1);
    // Page 2 begins with the tree's own heading, 49 children fill it.
    expected += "\n\n" + sp(28) + b1 + "ANN ROW (#1)" + b0 + " -continued-" + "\n" + rule + b1 +
                kDescendants + b0;
    for (int i = 1; i <= 49; ++i) {
        expected += child(i);
    }
    expected += page_end(56, 2);
    // Page 3: the heading repeated before the next child.
    expected += "\n\n" + sp(28) + b1 + "ANN ROW (#1)" + b0 + " -continued-\n" + rule + "\n\n" +
                sp(34) + "DESCENDANTS\n\n";
    for (int i = 50; i <= 60; ++i) {
        expected += child(i);
    }
    expected += "       |\n     CHILDREN (60)\n\n\n" + rule;
    EXPECT_PRINTED(finish(), expected);
    EXPECT_EQ(report.line_count, 24);
}

TEST_F(TreesTest, WalkTakesThePeopleWithRecords) {
    write_family({{"1", "ANN ROW", "", "", "", "", {}, {}, false},
                  {"2", "BEN ROW", "", "", "", ""},
                  {"3", "CAL ROW", "", "", "", "", {}, {}, false}});
    print_trees("0");
    print_trees("3"); // a given number needs no record
    finish();
    const std::string dots(43, '.');
    EXPECT_EQ(read_file("TABLE.TMP"), crlf("             BEN ROW (#2)" + dots + "1\n" +
                                           "             CAL ROW (#3)" + dots + "2\n"));
}

} // namespace
