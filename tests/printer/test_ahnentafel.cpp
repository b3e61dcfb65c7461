// The Ahnentafel chart in process: the numbering (only a mother, an
// ancestor reached through two lines of descent), page ends inside and
// between generations with the heading repeated, ten-digit numbers and the
// end at generation 32, a person entered as his own ancestor, a request to
// quit, and numbers that print nothing. Today is 9 July 2024.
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
#include <cstdlib>
#include <filesystem>
#include <vector>

using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;
using printertest::nl;
using printertest::page_end;

namespace {

std::string heading() {
    return "\n\n\n     9 JUL 2024            AHNENTAFEL CHART\n     " + std::string(71, '=') +
           "\n     AHNENTAFEL                                          DATE        DATE   \n"
           "       NUMBER           NAME-#                         OF BIRTH    OF DEATH\n";
}

std::string generation(int g) {
    return "     " + std::string(71, '-') + "\n                                 GENERATION " +
           std::to_string(g) + "\n\n";
}

std::string line(unsigned long n, const std::string& name_number, const std::string& birth = "",
                 const std::string& death = "") {
    char text[120];
    std::snprintf(text, sizeof text, "     %10lu %-36s %11s %11s\n", n, name_number.c_str(),
                  birth.c_str(), death.c_str());
    return text;
}

// A .GEN line with birth and death dates, father and mother.
std::string record(int number, int father, int mother, const std::string& birth = "",
                   const std::string& death = "") {
    auto text = [](int n) { return n == 0 ? std::string() : std::to_string(n); };
    return text(number) + "|" + birth + "||" + death + "||" + text(father) + "|" + text(mother) +
           std::string(18, '|') + "\n";
}

struct Ahnentafel : ::testing::Test {
    TempDir dir;

    void SetUp() override {
        setenv("SOURCE_DATE_EPOCH", "1720526400", 1); // 2024-07-09 12:00 UTC
        printertest::reset_book_run();
        suite_config.base_name = "FAM";
        suite_config.printer_type = "0";
        suite_config.auto_newline = "N";
        suite_config.usa_dates = "Y";
        printertest::open_book_run();
    }

    void TearDown() override {
        unsetenv("SOURCE_DATE_EPOCH");
        close_output();
        free_caches();
    }

    // The fixture family of the golden cases.
    void family() {
        const std::filesystem::path input =
            std::filesystem::path(orvtest::source_dir()) / "tests/cases/ahn_family/input";
        for (const char* name : {"FAM.NAM", "FAM.GEN"}) {
            write_file(name, crlf(read_file(input / name)));
        }
    }

    // People named "P1" ... "Pn" with the given records.
    void people(int n, const std::string& records) {
        std::string names;
        for (int k = 1; k <= n; ++k) {
            names += "P" + std::to_string(k) + "|" + std::to_string(k) + "||\n";
        }
        write_file("FAM.NAM", crlf(names));
        write_file("FAM.GEN", crlf(records));
    }

    std::string finish() { return printertest::printout(); }
};

TEST_F(Ahnentafel, OnlyAMotherRecorded) {
    // Fay's record names her mother Kate alone: the next generation holds
    // number 3 only.
    family();
    print_ahnentafel("6");
    EXPECT_PRINTED(finish(),
                   crlf(heading() + generation(1) + line(1, "FAY ROSS-6", "5 MAY 1921") +
                        generation(2) + line(3, "KATE ROSS-10", "? MAR 1898") + page_end(15, 1)));
    EXPECT_FALSE(std::filesystem::exists("TAFEL.TMP"));
    EXPECT_FALSE(std::filesystem::exists("TAFEL1.TMP"));
}

TEST_F(Ahnentafel, NoRecordedParents) {
    // Hugo is in the name list without a record: blank dates, one line.
    family();
    report.line_count = 20; // the chart starts its own count
    print_ahnentafel("8");
    EXPECT_EQ(report.line_count, 0);
    EXPECT_EQ(report.page_number, 2);
    EXPECT_PRINTED(finish(),
                   crlf(heading() + generation(1) + line(1, "HUGO NASH-8") + page_end(11, 1)));
}

TEST_F(Ahnentafel, NumbersOutsideTheNameListPrintNothing) {
    family();
    for (const char* number : {"0", "50", "", "X"}) {
        print_ahnentafel(number);
    }
    EXPECT_EQ(finish(), "");
    EXPECT_FALSE(std::filesystem::exists("TAFEL.TMP"));
    EXPECT_FALSE(std::filesystem::exists("INDEX.TMP"));
}

TEST_F(Ahnentafel, AncestorThroughTwoLinesOfDescent) {
    // 1 is the child of half-siblings 2 and 3, both children of 4; 4's
    // father 6 comes twice as well, with 4 under both lines.
    people(6, record(1, 2, 3) + record(2, 4, 0) + record(3, 4, 5) + record(4, 6, 0));
    print_ahnentafel("1");
    EXPECT_PRINTED(finish(),
                   crlf(heading() + generation(1) + line(1, "P1-1") + generation(2) +
                        line(2, "P2-2") + line(3, "P3-3") + generation(3) + line(4, "P4-4") +
                        line(6, "P4-4") + line(7, "P5-5") + generation(4) + line(8, "P6-6") +
                        line(12, "P6-6") + page_end(27, 1)));
    // One index entry per line printed, all on page 1.
    std::string expected;
    for (int n : {1, 2, 3, 4, 4, 5, 6, 6}) {
        expected += std::string{static_cast<char>(n), 0, 1, 0};
    }
    EXPECT_EQ(read_file("INDEX.TMP"), expected);
}

TEST_F(Ahnentafel, PageEndsInsideAndBetweenGenerations) {
    // Person k's parents are 2k and 2k+1, so each number is its person's.
    std::string records;
    for (int k = 1; k <= 63; ++k) {
        records += record(k, 2 * k, 2 * k + 1);
    }
    people(127, records);
    print_ahnentafel("1");
    auto lines = [](int first, int last) {
        std::string s;
        for (int k = first; k <= last; ++k) {
            s += line(static_cast<unsigned long>(k),
                      "P" + std::to_string(k) + "-" + std::to_string(k));
        }
        return s;
    };
    // Generation 6 starts on a new page because 53 lines are printed;
    // generation 7 fills two pages to 56 lines each.
    const std::string page1 = heading() + generation(1) + lines(1, 1) + generation(2) +
                              lines(2, 3) + generation(3) + lines(4, 7) + generation(4) +
                              lines(8, 15) + generation(5) + lines(16, 31) + page_end(53, 1);
    const std::string page2 =
        heading() + generation(6) + lines(32, 63) + generation(7) + lines(64, 74) + page_end(56, 2);
    const std::string page3 = heading() + lines(75, 123) + page_end(56, 3);
    const std::string page4 = heading() + lines(124, 127) + page_end(11, 4);
    EXPECT_PRINTED(finish(), crlf(page1 + page2 + page3 + page4));
}

TEST_F(Ahnentafel, TenDigitNumbersAndTheLastGeneration) {
    // A line of mothers: person k is numbered 2^k - 1. Generation 32 holds
    // 4294967295, the last number of 32 bits; person 33 is not reached.
    // Without page numbers the chart runs on without page ends.
    std::string records;
    for (int k = 1; k <= 33; ++k) {
        records += record(k, 0, k + 1);
    }
    people(34, records);
    report.page_number = 0;
    print_ahnentafel("1");
    std::string expected = heading();
    for (int k = 1; k <= 32; ++k) {
        const unsigned long n = (1ul << k) - 1;
        expected += generation(k) + line(n, "P" + std::to_string(k) + "-" + std::to_string(k));
    }
    const std::string printed = finish();
    EXPECT_PRINTED(printed, crlf(expected + "\f"));
    EXPECT_NE(printed.find("\r\n     2147483647 P31-31 "), std::string::npos);
    EXPECT_NE(printed.find("\r\n     4294967295 P32-32 "), std::string::npos);
}

TEST_F(Ahnentafel, OwnAncestorEndsTheLine) {
    // 2's father is 1, the chart's own person, and 3 is his own father:
    // neither is listed again, and the chart ends.
    people(3, record(1, 2, 0) + record(2, 1, 3) + record(3, 3, 0));
    print_ahnentafel("1");
    EXPECT_PRINTED(finish(),
                   crlf(heading() + generation(1) + line(1, "P1-1") + generation(2) +
                        line(2, "P2-2") + generation(3) + line(5, "P3-3") + page_end(19, 1)));
}

TEST_F(Ahnentafel, QuitAfterTheRootLeavesTheGenerationFile) {
    family();
    report.quit_requested = 1;
    print_ahnentafel("7");
    EXPECT_EQ(report.line_count, 11) << "the page is not ended";
    EXPECT_PRINTED(finish(),
                   crlf(heading() + generation(1) + line(1, "GWEN STONE-7", "2 FEB 1947")));
    EXPECT_EQ(read_file("TAFEL.TMP"), crlf("00001|2|3\n00001|3|6\n"));
}

} // namespace
