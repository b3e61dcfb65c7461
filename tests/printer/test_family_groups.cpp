// Family group records in process: rules and bold on a printer with
// box-drawing characters, a record without "GEN.TMP" (no children), a wife
// without a record of her own whose marriages come from her husbands'
// records, children that run past 45 lines, a missing couple list, the
// selection and a request to quit.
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
#include <filesystem>
#include <vector>

using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;
using printertest::centred;
using printertest::nl;
using printertest::page_end;

namespace {

// The emphasis codes and rule of the printer type in use.
struct Codes {
    std::string bold;
    std::string plain;
    char rule;
    std::string rule_line() const { return "     " + bold + std::string(70, rule) + plain + "\n"; }
};
const Codes kType0{"", "", '-'};
const Codes kType1{"\033G", "\033H", '\xCD'};

std::string fmt(const char* format, const std::string& a, const std::string& b) {
    char text[160];
    std::snprintf(text, sizeof text, format, a.c_str(), b.c_str());
    return text;
}

struct Person {
    std::string name_number; // "NAME (#1)", empty when not shown
    std::string born, born_place, died, died_place;
    std::string father, mother;      // "NAME (#1)" or empty
    std::vector<std::string> others; // other spouses, "NAME (#1)"
};

std::string husband(const Codes& c, const Person& h, const std::string& married,
                    const std::string& married_place) {
    std::string s = "\n\n" + centred("FAMILY GROUP RECORD") + "\n" + c.rule_line();
    s += "     HUSBAND: " + c.bold + h.name_number + "\n" + c.plain + c.rule_line();
    s += fmt("     BORN: %-11s                PLACE: %s\n", h.born, h.born_place);
    s += fmt("     MARRIED: %-11s             PLACE: %s\n", married, married_place);
    s += fmt("     DIED: %-11s                PLACE: %s\n", h.died, h.died_place);
    s += "     FATHER: " + h.father + "\n     MOTHER: " + h.mother + "\n     OTHER WIVES:\n";
    for (const std::string& o : h.others) {
        s += "            " + o + "\n";
    }
    return s + c.rule_line();
}

std::string wife(const Codes& c, const Person& w) {
    std::string s = "     WIFE: " + c.bold + w.name_number + "\n" + c.plain + c.rule_line();
    s += fmt("     BORN: %-11s                PLACE: %s\n", w.born, w.born_place);
    s += fmt("     DIED: %-11s                PLACE: %s\n", w.died, w.died_place);
    s += "     FATHER: " + w.father + "\n     MOTHER: " + w.mother + "\n     OTHER HUSBANDS:\n";
    for (const std::string& o : w.others) {
        s += "            " + o + "\n";
    }
    return s;
}

std::string children_heading(const Codes& c) {
    return "\n" + c.rule_line() + centred("CHILDREN") + "\n" + c.rule_line();
}

// A child without marriages or death.
std::string child(const Codes& c, const std::string& name_number, const std::string& born) {
    return c.bold + "     " + name_number + "\n" + c.plain +
           fmt("            BORN: %-11s        PLACE: %s\n", born, "") + "            MARRIED:\n" +
           fmt("               DATE: %-11s     PLACE: %s\n", "", "") +
           fmt("            DIED: %-11s        PLACE: %s\n", "", "") + c.rule_line();
}

const Person kAdam{"ADAM STONE (#1)", "1890", "", "12 DEC 1961", "SALEM", "", "", {}};
const Person kEmma{"EMMA HALE (#5)", "7 AUG 1900", "DOVER", "1 FEB 1970", "DOVER", "", "", {}};

struct FamilyGroups : ::testing::Test {
    TempDir dir;

    void SetUp() override { start("0"); }

    void TearDown() override {
        close_output();
        free_caches();
    }

    void start(const char* printer_type) {
        printertest::reset_book_run();
        suite_config.base_name = "FAM";
        suite_config.printer_type = printer_type;
        suite_config.auto_newline = "N";
        suite_config.usa_dates = "Y";
        printertest::open_book_run();
    }

    // The fixture family of the golden case, its working files prepared as
    // at the start of a printer run.
    void family() {
        const std::filesystem::path input =
            std::filesystem::path(orvtest::source_dir()) / "tests/cases/groups_family/input";
        for (const auto& e : std::filesystem::directory_iterator(input)) {
            write_file(e.path().filename(), crlf(read_file(e.path())));
        }
        prepare_printer_files();
    }

    std::string finish() { return printertest::printout(); }
};

TEST_F(FamilyGroups, BoxDrawingRulesAndNoRecordFile) {
    // Type 1 draws the rules with character 205 and sends ESC G / ESC H.
    // Without "GEN.TMP" there is no children heading. Emma is nobody's
    // husband, but a number given is not checked against "GRPCK.TMP".
    start("1");
    family();
    std::filesystem::remove("GEN.TMP");
    print_family_groups("5");
    Person adam = kAdam;
    adam.others = {"BETH (CLARK) STONE (#2)"};
    EXPECT_PRINTED(finish(), crlf("\033t\001" + husband(kType1, adam, "2 JUN 1940", "") +
                                  wife(kType1, kEmma) + page_end(21, 1)));
    EXPECT_EQ(read_file("TABLE.TMP"),
              crlf("             EMMA HALE (#5)" + std::string(60 - 19, '.') + "1\n"));
}

// A husband and a wife without children of their own records, and the
// children of the couple: persons 1 and 2, children from 3 on.
void couple_with_children(int children) {
    std::string names = "HAL ASH|1||\nIDA ASH|2||\n";
    std::string gen;
    for (int k = 3; k < 3 + children; ++k) {
        names += "KID" + std::to_string(k) + " ASH|" + std::to_string(k) + "|" + std::to_string(k) +
                 " MAY 1950|\n";
        gen += std::to_string(k) + "|" + std::to_string(k) + " MAY 1950||||1|2" +
               std::string(18, '|') + "\n";
    }
    write_file("FAM.NAM", crlf(names));
    write_file("GEN.TMP", crlf(gen));
    write_file("GRP1.TMP", crlf("1|2\n"));
}

TEST_F(FamilyGroups, ChildrenPastFortyFiveLinesGoOnTheNextPage) {
    // 20 lines of husband and wife, 4 of children heading, 6 per child:
    // after the fourth child the count is 48, so the fifth starts a page
    // with the children heading again.
    couple_with_children(6);
    print_family_groups("1");
    const Person hal{"HAL ASH (#1)", "", "", "", "", "", "", {}};
    const Person ida{"IDA ASH (#2)", "", "", "", "", "", "", {}};
    std::string page1 = husband(kType0, hal, "", "") + wife(kType0, ida) + children_heading(kType0);
    for (int k = 3; k <= 6; ++k) {
        page1 += child(kType0, "KID" + std::to_string(k) + " ASH (#" + std::to_string(k) + ")",
                       std::to_string(k) + " MAY 1950");
    }
    std::string page2 = children_heading(kType0);
    for (int k = 7; k <= 8; ++k) {
        page2 += child(kType0, "KID" + std::to_string(k) + " ASH (#" + std::to_string(k) + ")",
                       std::to_string(k) + " MAY 1950");
    }
    EXPECT_PRINTED(finish(), crlf(page1 + page_end(48, 1) + page2 + page_end(16, 2)));
}

TEST_F(FamilyGroups, WifeWithoutRecordHasHerHusbandsRecordsMarriages) {
    // Wanda has no record; Hank's and Otto's records name her. Each record
    // shows the other husband; the marriage dates are the husband's.
    write_file("FAM.NAM", crlf("HANK COLE|1||\nWANDA COLE|2||\nOTTO BELL|3||\n"));
    write_file("FAM.GEN", crlf("1||||||"
                               "|2|YORK|1 MAY 1920" +
                               std::string(15, '|') + "M\n" +
                               "3||||||"
                               "|2|BATH|2 JUN 1930" +
                               std::string(15, '|') + "M\n"));
    write_file("GRP1.TMP", crlf("1|2\n3|2\n"));
    print_family_groups("2");
    const Person hank{"HANK COLE (#1)", "", "", "", "", "", "", {}};
    const Person otto{"OTTO BELL (#3)", "", "", "", "", "", "", {}};
    Person wanda{"WANDA COLE (#2)", "", "", "", "", "", "", {"OTTO BELL (#3)"}};
    std::string expected =
        husband(kType0, hank, "1 MAY 1920", "YORK") + wife(kType0, wanda) + page_end(21, 1);
    wanda.others = {"HANK COLE (#1)"};
    expected += husband(kType0, otto, "2 JUN 1930", "BATH") + wife(kType0, wanda) + page_end(21, 2);
    EXPECT_PRINTED(finish(), crlf(expected));
}

TEST_F(FamilyGroups, MissingCoupleListGivesOnlyTheNewPage) {
    family();
    std::filesystem::remove("GRP1.TMP");
    report_write("x\n");
    report.line_count = 1;
    print_family_groups("1");
    EXPECT_PRINTED(finish(), crlf("x\n" + page_end(1, 1)));
    EXPECT_EQ(read_file("TABLE.TMP"),
              crlf("             ADAM STONE (#1)" + std::string(60 - 20, '.') + "2\n"));
}

TEST_F(FamilyGroups, SubgroupWalkTakesHusbandsOfTheSubgroup) {
    // Subgroup a holds Adam and Beth; only Adam is a husband in
    // "GRPCK.TMP": his two marriages, one page each.
    family();
    book_run.subgroup_letter = "a";
    print_family_groups("0");
    EXPECT_EQ(report.page_number, 3);
    EXPECT_EQ(read_file("TABLE.TMP"),
              crlf("             ADAM STONE (#1)" + std::string(60 - 20, '.') + "1\n"));
    const std::string printed = finish();
    EXPECT_NE(printed.find("     WIFE: BETH (CLARK) STONE (#2)\r\n"), std::string::npos);
    EXPECT_NE(printed.find("     WIFE: EMMA HALE (#5)\r\n"), std::string::npos);
}

TEST_F(FamilyGroups, QuitEndsTheWalkAfterTheCurrentRecord) {
    family();
    report.quit_requested = 1;
    print_family_groups("1");
    EXPECT_EQ(report.page_number, 2) << "Adam and Beth only";
    const std::string printed = finish();
    EXPECT_NE(printed.find("     WIFE: BETH (CLARK) STONE (#2)\r\n"), std::string::npos);
    EXPECT_EQ(printed.find("     WIFE: EMMA HALE (#5)\r\n"), std::string::npos);
}

TEST_F(FamilyGroups, UnselectedOrUnknownNumbersPrintNothing) {
    family();
    book_run.subgroup_letter = "b";
    print_family_groups("1");
    book_run.subgroup_letter.clear();
    print_family_groups("50");
    EXPECT_EQ(finish(), "");
    EXPECT_FALSE(std::filesystem::exists("TABLE.TMP"));
}

} // namespace
