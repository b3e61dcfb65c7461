// The tabular descendant chart in process: page ends inside a generation
// and before one, a child listed under both parents, a person recorded as
// his own descendant, a missing "GEN.TMP", an empty selection, pages
// without numbers, and a stop between generations. A whole book of charts
// is the golden case tests/cases/desc_chart.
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
#include <string>
#include <vector>

using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;
using printertest::nl;
using printertest::page_end;
using printertest::sp;

namespace {

// The chart heading of 1 March 2024: eight lines.
std::string heading() {
    return "\n\n\n     1 MAR 2024               TABULAR DESCENDANT CHART\n     " +
           std::string(71, '=') +
           "\n     CHART  PARENT'S                                     DATE        DATE   \n"
           "     NUMBER CHART #     NAME-#                         OF BIRTH    OF DEATH\n\n";
}

// The rule before a generation: three lines.
std::string rule(int generation) {
    return "     " + std::string(71, '-') + "\n" + sp(33) + "GENERATION " +
           std::to_string(generation) + "\n\n";
}

// A person's line of a fixture below: no birth date in the name list, and
// a record (so an empty date of death) unless told otherwise.
std::string line(unsigned chart, unsigned parent, const std::string& name_number,
                 bool has_record = true) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "     %5u", chart);
    std::string s = buf;
    if (parent != 0) {
        std::snprintf(buf, sizeof buf, "%5u", parent);
        s += buf;
    } else {
        s += sp(5);
    }
    std::snprintf(buf, sizeof buf, " %-36s %11s", name_number.c_str(), "");
    s += buf;
    return s + (has_record ? sp(12) : "") + "\n";
}

// Name list "KIN.NAM" (names P1, P2, ... with no birth date), records in
// "GEN.TMP" in the order given, and "DOBS.TMP"; each person as number,
// father and mother.
struct Person {
    int number;
    int father;
    int mother;
};

std::string text_of(int n) {
    return n == 0 ? "" : std::to_string(n);
}

void write_family(const std::vector<Person>& people) {
    std::string nam;
    std::string gen;
    std::string dobs;
    for (const Person& p : people) {
        const std::string n = text_of(p.number);
        nam += "P" + n + "|" + n + "||\n";
        gen += n + "|||||" + text_of(p.father) + "|" + text_of(p.mother) + "||||||||||||||||||M\n";
        dobs += "P" + n + "|P" + n + "|" + n + "||\n";
    }
    write_file("KIN.NAM", crlf(nam));
    write_file("GEN.TMP", crlf(gen));
    write_file("DOBS.TMP", crlf(dobs));
}

// Root 1; children 2 and 3; 2's child 4 and 3's child 5 are the parents
// of 6, who has a child 7.
void write_cousins() {
    write_family({{1, 0, 0}, {2, 1, 0}, {3, 1, 0}, {4, 2, 0}, {5, 3, 0}, {6, 4, 5}, {7, 6, 0}});
}

struct DescendantChart : ::testing::Test {
    TempDir dir;

    void SetUp() override {
        setenv("SOURCE_DATE_EPOCH", "1709294400", 1); // 2024-03-01 12:00 UTC
        start();
    }

    void TearDown() override {
        unsetenv("SOURCE_DATE_EPOCH");
        printertest::end_book_run();
    }

    void start(const std::string& keys = "") {
        printertest::reset_book_run();
        suite_config.base_name = "KIN";
        suite_config.printer_type = "0";
        suite_config.auto_newline = "N";
        printertest::open_book_run(keys);
    }

    std::string printed() { return printertest::printout(); }
};

TEST_F(DescendantChart, ChildOfTwoPersonsOfTheChartIsListedTwice) {
    write_cousins();
    print_descendant_chart("1");
    const std::string expected =
        heading() + rule(1) + line(1, 0, "P1-1") + rule(2) + line(2, 1, "P2-2") +
        line(3, 1, "P3-3") + rule(3) + line(4, 2, "P4-4") + line(5, 3, "P5-5") + rule(4) +
        line(6, 4, "P6-6") + line(7, 5, "P6-6") + rule(5) + line(8, 6, "P7-7") +
        line(9, 7, "P7-7") + page_end(8 + 3 + 1 + 4 * (3 + 2), 1);
    EXPECT_PRINTED(printed(), crlf(expected));
    EXPECT_FALSE(std::filesystem::exists("DESC.TMP"));
    EXPECT_FALSE(std::filesystem::exists("DESC1.TMP"));
    EXPECT_EQ(read_file("TABLE.TMP"),
              crlf(sp(8) + "     P1 (#1)" + std::string(60 - 12, '.') + "1\n"));
}

TEST_F(DescendantChart, PageEndsInsideAGenerationRepeatTheHeading) {
    // 45 children: the 41st fills the page (56 lines), the heading comes
    // again on the next before the 42nd.
    std::vector<Person> family = {{1, 0, 0}};
    for (int n = 2; n <= 46; ++n) {
        family.push_back({n, 1, 0});
    }
    write_family(family);
    print_descendant_chart("1");
    std::string expected = heading() + rule(1) + line(1, 0, "P1-1") + rule(2);
    for (unsigned n = 2; n <= 42; ++n) {
        expected += line(n, 1, "P" + std::to_string(n) + "-" + std::to_string(n));
    }
    expected += page_end(56, 1) + heading();
    for (unsigned n = 43; n <= 46; ++n) {
        expected += line(n, 1, "P" + std::to_string(n) + "-" + std::to_string(n));
    }
    expected += page_end(12, 2);
    EXPECT_PRINTED(printed(), crlf(expected));
}

TEST_F(DescendantChart, GenerationStartingLowOnThePageGoesToTheNext) {
    // Root 1, child 2, whose 34 children end at line 53; the fourth
    // generation (3's child 37) begins a page of its own.
    std::vector<Person> family = {{1, 0, 0}, {2, 1, 0}};
    for (int n = 3; n <= 36; ++n) {
        family.push_back({n, 2, 0});
    }
    family.push_back({37, 3, 0});
    write_family(family);
    print_descendant_chart("1");
    std::string expected =
        heading() + rule(1) + line(1, 0, "P1-1") + rule(2) + line(2, 1, "P2-2") + rule(3);
    for (unsigned n = 3; n <= 36; ++n) {
        expected += line(n, 2, "P" + std::to_string(n) + "-" + std::to_string(n));
    }
    expected += page_end(53, 1) + heading() + rule(4) + line(37, 3, "P37-37") + page_end(12, 2);
    EXPECT_PRINTED(printed(), crlf(expected));
}

TEST_F(DescendantChart, WithoutPageNumbersNoPageEndsInside) {
    std::vector<Person> family = {{1, 0, 0}};
    for (int n = 2; n <= 61; ++n) {
        family.push_back({n, 1, 0});
    }
    write_family(family);
    report.page_number = 0;
    print_descendant_chart("1");
    std::string expected = heading() + rule(1) + line(1, 0, "P1-1") + rule(2);
    for (unsigned n = 2; n <= 61; ++n) {
        expected += line(n, 1, "P" + std::to_string(n) + "-" + std::to_string(n));
    }
    EXPECT_PRINTED(printed(), crlf(expected + "\f"));
}

TEST_F(DescendantChart, OwnDescendantDoesNotComeBack) {
    // 2 is recorded as his own mother; 3 and 4 as each other's parents.
    // Each stays out of the lists below himself and the chart ends.
    write_family({{1, 0, 0}, {2, 1, 2}, {3, 2, 4}, {4, 3, 0}});
    print_descendant_chart("1");
    const std::string expected = heading() + rule(1) + line(1, 0, "P1-1") + rule(2) +
                                 line(2, 1, "P2-2") + rule(3) + line(3, 2, "P3-3") + rule(4) +
                                 line(4, 3, "P4-4") + page_end(24, 1);
    EXPECT_PRINTED(printed(), crlf(expected));
}

TEST_F(DescendantChart, WithoutGenTmpTheRootStandsAlone) {
    write_cousins();
    std::filesystem::remove("GEN.TMP");
    print_descendant_chart("1");
    EXPECT_PRINTED(printed(),
                   crlf(heading() + rule(1) + line(1, 0, "P1-1", false) + page_end(12, 1)));
    EXPECT_FALSE(std::filesystem::exists("DESC.TMP"));
}

TEST_F(DescendantChart, NobodySelectedPrintsNothing) {
    write_cousins();
    book_run.subgroup_letter = "z";
    print_descendant_chart("0");
    print_descendant_chart("2");
    book_run.subgroup_letter.clear();
    print_descendant_chart("99");
    EXPECT_EQ(printed(), "");
    EXPECT_FALSE(std::filesystem::exists("TABLE.TMP"));
}

TEST_F(DescendantChart, StopBeforeTheNextGeneration) {
    // The command's page end passes (a Ctrl-S pause); the stop comes at the
    // root's line. No further generation, no page end, and the generation
    // file stays for the run's clean-up.
    start("<poll><CtrlS>B<poll><Esc>Y<Enter>");
    write_cousins();
    print_descendant_chart("1");
    EXPECT_EQ(report.quit_requested, 1);
    EXPECT_EQ(report.line_count, 12);
    EXPECT_PRINTED(printed(), crlf(heading() + rule(1) + line(1, 0, "P1-1")));
    EXPECT_EQ(read_file("DESC.TMP"), crlf("1|2\n1|3\n"));
}

} // namespace
