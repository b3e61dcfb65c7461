// The box chart in process: a root without descendants, the drawing
// characters and emphasis of every printer type, the lettered open branches
// at a page break, a chain deeper than sixteen generations up to the
// collection's limit, the selection walk with its contents entries, and the
// index entries of persons and spouses.
#include "platform/dos_file.h"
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
#include <string>
#include <utility>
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

// One person of a fixture family: name-list line and record.
struct Person {
    std::string number;
    std::string name;
    std::string born; // name list and record
    std::string died;
    std::string father;
    std::string mother;
    std::vector<std::string> spouses;
    std::string flag;
};

// "KIN.NAM", "KIN.GEN", "GEN.TMP" (the records in the order given, which
// is birth order) and "DOBS.TMP" of the family.
void write_family(const std::vector<Person>& people) {
    std::string nam;
    std::string gen;
    std::string dobs;
    for (const Person& p : people) {
        nam += p.name + "|" + p.number + "|" + p.born + "|" + p.flag + "\n";
        std::string slots;
        for (size_t i = 0; i < 4; ++i) {
            slots += (i < p.spouses.size() ? p.spouses[i] : "") + "|||";
        }
        gen += p.number + "|" + p.born + "||" + p.died + "||" + p.father + "|" + p.mother + "|" +
               slots + "|||||M\n";
        dobs += "0|" + p.name + "|" + p.number + "|" + p.born + "|" + p.flag + "\n";
    }
    write_file("KIN.NAM", crlf(nam));
    write_file("KIN.GEN", crlf(gen));
    write_file("GEN.TMP", crlf(gen));
    write_file("DOBS.TMP", crlf(dobs));
}

struct BoxChartTest : ::testing::Test {
    TempDir dir;

    void SetUp() override { start("0"); }

    void TearDown() override { printertest::end_book_run(); }

    void start(const std::string& printer_type) {
        printertest::reset_book_run();
        suite_config.base_name = "KIN";
        suite_config.printer_type = printer_type;
        suite_config.auto_newline = "Y";
        suite_config.usa_dates = "N";
        printertest::open_book_run();
    }

    std::string finish() { return printertest::printout(); }
};

// The characters of printer type "0".
const std::string kRule = std::string(40, '=');

std::string heading(int generations, int descendants, const std::string& name,
                    const std::string& number) {
    return "\n\n     The following chart, spanning " + std::to_string(generations) +
           " generations, depicts " + std::to_string(descendants) + " direct\n" +
           "     descendants of " + name + " (#" + number + ").\n\n";
}
std::string name_line(const std::string& name, const std::string& number) {
    return "|" + left(name, 30) + "  " + right("#" + number, 6) + "|";
}
std::string spouse_line(const std::string& name, const std::string& number) {
    return "| " + left(name, 30) + " " + right("#" + number, 6) + "|";
}
std::string text_line(const std::string& text) {
    return "|" + left(text, 38) + "|";
}

TEST_F(BoxChartTest, RootWithoutDescendantsStandsAlone) {
    // No dates and no spouses: top, name and bottom only.
    write_family({{"1", "ANN ROW", "", "", "", "", {}, ""}});
    print_box_chart("1");
    EXPECT_EQ(finish(), heading(1, 0, "ANN ROW", "1") + "     " + kRule + "\n" + "     " +
                            name_line("ANN ROW", "1") + "\n" + "     " + kRule + "\n" +
                            page_end(8, 1));
    EXPECT_EQ(read_file("TABLE.TMP"),
              crlf("             ANN ROW (#1)" + std::string(43, '.') + "1\n"));
}

// A root with one spouse and dates, on each printer type: only type "0"
// draws with ASCII characters; every other type takes the double lines of
// code page 437, as the printers of types "3" and "4" get them too.
struct TypeCase {
    const char* type;
    const char* setup;
    const char* bold_on;
    const char* bold_off;
    bool drawing;
};

TEST_F(BoxChartTest, DrawingCharactersAndEmphasisByPrinterType) {
    const TypeCase cases[] = {
        {"0", "", "", "", false},
        {"1", "\033t\001", "\033G", "\033H", true},
        {"2", "\033(10U", "\033(s3B", "\033(s0B", true},
        {"3", "", "\033G", "\033H", true},
        {"4", "", "\033(s3B", "\033(s0B", true},
    };
    for (const TypeCase& c : cases) {
        start(c.type);
        write_family({{"1", "ANN ROW", "1900", "1970", "", "", {"2"}, ""},
                      {"2", "TOM ROW", "", "", "", "", {}, ""}});
        print_box_chart("1");
        const std::string b1 = c.bold_on;
        const std::string b0 = c.bold_off;
        const std::string top = c.drawing ? "\xC9" + std::string(38, '\xCD') + "\xBB" : kRule;
        const std::string bottom = c.drawing ? "\xC8" + std::string(38, '\xCD') + "\xBC" : kRule;
        const std::string s = c.drawing ? "\xBA" : "|";
        const std::string expected =
            std::string(c.setup) + "\n\n     The following chart, spanning " + b1 + "1" + b0 +
            " generations, depicts " + b1 + "0" + b0 + " direct\n     descendants of " + b1 +
            "ANN ROW" + b0 + " (#1).\n\n" + "     " + top + "\n" + "     " + s + b1 +
            left("ANN ROW", 30) + "  " + b0 + "    #1" + s + "\n" + "     " + s +
            left("1900 - 1970", 38) + s + "\n" + "     " + s + left("Married:", 38) + s + "\n" +
            "     " + s + b1 + " " + left("TOM ROW", 30) + b0 + "     #2" + s + "\n" + "     " +
            bottom + "\n" + page_end(11, 1);
        EXPECT_PRINTED(finish(), expected) << "printer type " << c.type;
    }
}

// A family that fills the first page before the last child of generation 3:
// RALPH has ALAN and BELLA; ALAN has CLIVE; CLIVE has DAVID and EMMA; DAVID
// has FELIX, FELIX has GRACE. The boxes with four spouses (numbers missing
// from the name list) take eight lines each.
std::vector<Person> tall_family() {
    const std::vector<std::string> four = {"91", "92", "93", "94"};
    return {{"1", "RALPH ROW", "", "", "", "", four, ""},
            {"2", "ALAN ROW", "", "", "1", "", four, ""},
            {"3", "BELLA ROW", "", "", "1", "", {}, ""},
            {"4", "CLIVE ROW", "", "", "2", "", four, ""},
            {"5", "DAVID ROW", "", "", "4", "", four, ""},
            {"6", "EMMA ROW", "", "", "4", "", {}, ""},
            {"7", "FELIX ROW", "", "", "5", "", four, ""},
            {"8", "GRACE ROW", "", "", "7", "", four, ""}};
}

// The eight lines of a box with four unknown spouses: margins for the top,
// the name line and the lines below it.
std::string tall_box(const std::string& top, const std::string& name_margin,
                     const std::string& rest, const std::string& name, const std::string& number) {
    std::string s = top + kRule + "\n" + name_margin + name_line(name, number) + "\n";
    s += rest + text_line("Married:") + "\n";
    for (int i = 0; i < 4; ++i) {
        s += rest + spouse_line("", "") + "\n";
    }
    return s + rest + kRule + "\n";
}

TEST_F(BoxChartTest, PageBreakLettersTheOpenBranches) {
    write_family(tall_family());
    print_box_chart("1");
    std::string expected = heading(6, 7, "RALPH ROW", "1");
    expected += tall_box("     ", "     ", "     ", "RALPH ROW", "1");
    expected += tall_box("     | ", "     |-", "     | ", "ALAN ROW", "2");
    expected += tall_box("     | | ", "     | \\-", "     |   ", "CLIVE ROW", "4");
    expected += tall_box("     |   | ", "     |   |-", "     |   | ", "DAVID ROW", "5");
    expected += tall_box("     |   | | ", "     |   | \\-", "     |   |   ", "FELIX ROW", "7");
    expected +=
        tall_box("     |   |   | ", "     |   |   \\-", "     |   |     ", "GRACE ROW", "8");
    // 53 lines; EMMA's box (counted as 4) would pass line 56. The margin
    // runs on to line 55, the open columns 0 (BELLA to come) and 2 (EMMA)
    // get their letters, and the next page repeats them.
    expected += "     |   | \n     |   | \n";
    expected += "     A   B \n";
    expected += page_end(56, 1);
    expected += "\n\n\n     A   B \n";
    expected += "     |   | " + kRule + "\n" + "     |   \\-" + name_line("EMMA ROW", "6") + "\n" +
                "     |     " + kRule + "\n";
    expected += "     | " + kRule + "\n" + "     \\-" + name_line("BELLA ROW", "3") + "\n" +
                "       " + kRule + "\n";
    expected += page_end(10, 2);
    EXPECT_PRINTED(finish(), expected);
}

TEST_F(BoxChartTest, WithoutPageNumbersTheChartRunsOn) {
    write_family(tall_family());
    report.page_number = 0;
    print_box_chart("1");
    const std::string printed = finish();
    EXPECT_EQ(printed.find("A   B"), std::string::npos);
    EXPECT_EQ(printed.substr(printed.size() - 7), kRule.substr(0, 5) + "\n\f")
        << "59 lines, so no padding and no page number";
}

TEST_F(BoxChartTest, DeepChainKeepsItsColumnsToTheCollectionLimit) {
    // 34 generations in one line of descent: only generations 0 to 31 are
    // collected, and the boxes below generation 16 go on indenting.
    std::vector<Person> chain;
    for (int i = 1; i <= 34; ++i) {
        Person p{std::to_string(i), "GEN " + std::to_string(i - 1), "", "", "", "", {}, ""};
        p.father = i > 1 ? std::to_string(i - 1) : "";
        chain.push_back(p);
    }
    write_family(chain);
    report.page_number = 0;
    print_box_chart("1");
    std::string expected = heading(32, 31, "GEN 0", "1");
    for (int g = 0; g < 32; ++g) {
        const std::string number = std::to_string(g + 1);
        const std::string name = "GEN " + std::to_string(g);
        if (g == 0) {
            expected +=
                "     " + kRule + "\n     " + name_line(name, number) + "\n     " + kRule + "\n";
            continue;
        }
        const std::string above = "     " + sp(2 * (g - 1));
        expected += above + "| " + kRule + "\n";
        expected += above + "\\-" + name_line(name, number) + "\n";
        expected += above + "  " + kRule + "\n";
    }
    expected += "\f";
    const std::string printed = finish();
    EXPECT_PRINTED(printed, expected);
    EXPECT_NE(printed.find(sp(5 + 62) + kRule + "\n"), std::string::npos)
        << "generation 31 is 107 columns wide";
}

TEST_F(BoxChartTest, WalkPrintsEachSelectedPersonOnItsOwnPage) {
    write_family({{"1", "ANN ROW", "", "", "", "", {}, "a"},
                  {"2", "BEN ROW", "", "", "", "", {}, "b"},
                  {"3", "CAL ROW", "", "", "", "", {}, "a"}});
    book_run.subgroup_letter = "a";
    print_box_chart("0");
    print_box_chart("2"); // not in subgroup a
    print_box_chart("7"); // not in the name list
    const auto alone = [](const std::string& name, const std::string& number, int page) {
        return heading(1, 0, name, number) + "     " + kRule + "\n     " + name_line(name, number) +
               "\n     " + kRule + "\n" + page_end(8, page);
    };
    EXPECT_PRINTED(finish(), alone("ANN ROW", "1", 1) + alone("CAL ROW", "3", 2));
    const std::string dots(43, '.');
    EXPECT_EQ(read_file("TABLE.TMP"), crlf("             ANN ROW (#1)" + dots + "1\n" +
                                           "             CAL ROW (#3)" + dots + "2\n"));
}

TEST_F(BoxChartTest, IndexHoldsRootPersonsAndSpouses) {
    write_family({{"1", "ANN ROW", "", "", "", "", {"2"}, ""},
                  {"2", "TOM ROW", "", "", "", "", {}, ""},
                  {"3", "SUE ROW", "", "", "1", "2", {"9"}, ""}});
    print_box_chart("1");
    finish();
    const std::string index = read_file("INDEX.TMP");
    std::vector<std::pair<int, int>> entries;
    for (size_t i = 0; i + 4 <= index.size(); i += 4) {
        const auto word = [&](size_t at) {
            return static_cast<uint8_t>(index[at]) | static_cast<uint8_t>(index[at + 1]) << 8;
        };
        entries.emplace_back(word(i), word(i + 2));
    }
    // The heading's root, ANN and her husband, SUE and hers (not in the
    // name list, recorded all the same).
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 1}, {2, 1}, {3, 1}, {9, 1}};
    EXPECT_EQ(entries, expected);
}

} // namespace
