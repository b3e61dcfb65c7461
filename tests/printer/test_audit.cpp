// The audit of missing information in process: which dates are doubtful,
// the age past which a missing death is asked for (today's date read in
// the day-month order of the settings), what each kind of marriage entry
// asks for, the selection, a missing name list and a request to quit.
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

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;
using printertest::centred;

namespace {

// Seconds since the epoch, handed to SOURCE_DATE_EPOCH as today's date.
const char* const kJuly9 = "1720526400";  // 2024-07-09 12:00 UTC
const char* const kJuly25 = "1721908800"; // 2024-07-25 12:00 UTC
// Every item line ends with this run of 15 underscores.
const std::string kBlank(15, '_');

const std::string kHeader = "\n\n" + centred("MISSING INFORMATION") + "\n\n";

// A printout of lines ending its first page.
std::string one_page(const std::string& body) {
    // Each '\n' in the body counts as one line. kHeader's 4 newlines leave 58 - 4 = 54 padding
    // lines before the centred "-1-" and the form feed.
    const auto lines = static_cast<int>(std::count(body.begin(), body.end(), '\n'));
    return body + std::string(static_cast<size_t>(58 - lines), '\n') + centred("-1-") + "\n\f";
}

std::string item(const std::string& what) {
    return "          " + what + " " + kBlank + "\n";
}
// The spouse goes on a second line, indented 16 spaces, after "TO".
std::string marriage_item(const std::string& what, const std::string& spouse) {
    return "          " + what + " TO\n                " + spouse + " " + kBlank + "\n";
}

// Ann Lee's audit: her heading, the items and the blank line after them.
std::string ann(const std::string& items) {
    return "        ANN LEE (#1):\n\n" + items + "\n";
}

// Ann's record: born in York, parents 7 and 8, one marriage.
struct Ann {
    // The defaults make a complete record, so a test clears or changes only the field it examines.
    std::string birth = "1 MAY 1950";
    std::string death = "2 JUN 2000";
    std::string death_place = "YORK";
    std::string spouse, married_place, married;
    // Fields are separated by '|' in this order: number, birth date and place, death date and
    // place, father, mother, spouse, marriage place and date, 14 empty fields, then F.
    std::string line() const {
        return "1|" + birth + "|YORK|" + death + "|" + death_place + "|7|8|" + spouse + "|" +
               married_place + "|" + married + "|" + std::string(14, '|') + "F\n";
    }
};

struct Audit : ::testing::Test {
    TempDir dir;

    void SetUp() override { start(kJuly9, "Y"); }

    void TearDown() override {
        unsetenv("SOURCE_DATE_EPOCH");
        close_output();
        free_caches();
    }

    // INDEX.TMP is removed after opening, so the index read back holds only this run's entries.
    void start(const char* today, const char* usa_dates) {
        setenv("SOURCE_DATE_EPOCH", today, 1);
        printertest::reset_book_run();
        suite_config.base_name = "FAM";
        suite_config.printer_type = "0";
        suite_config.auto_newline = "N";
        suite_config.usa_dates = usa_dates;
        printertest::open_book_run();
        std::filesystem::remove("INDEX.TMP");
    }

    // NAMES.TMP and GENCK.TMP are written ready-made beside the name list and the record, and both
    // hold Ann alone.
    void write_ann(const Ann& a) {
        write_file("FAM.NAM", crlf("ANN LEE|1||\nTOM LEE|2||\n"));
        write_file("NAMES.TMP", crlf("LEE, ANN|ANN LEE|1||\n"));
        write_file("GENCK.TMP", crlf("1\n"));
        write_file("FAM.GEN", crlf(a.line()));
    }

    std::string audit(const Ann& a) {
        write_ann(a);
        print_audit("0");
        return finish();
    }

    // The fixture family of the golden case.
    void family() {
        const std::filesystem::path input =
            std::filesystem::path(orvtest::source_dir()) / "tests/cases/audit_family/input";
        // Every file of the case directory is copied in under its own name with CR LF line ends.
        for (const auto& e : std::filesystem::directory_iterator(input)) {
            write_file(e.path().filename(), crlf(read_file(e.path())));
        }
    }

    std::string finish() { return printertest::printout(); }
};

// Full dates, ABT dates and slash-separated numeric dates pass. A c, C or CIRCA prefix, a bare
// year or number, or a '?' digit is printed back for correction, and an empty date is asked for.
TEST_F(Audit, DoubtfulAndMissingBirthDates) {
    const struct {
        const char* birth;
        std::string items;
    } rows[] = {
        {"1 MAY 1950", ""},
        {"ABT 1900", ""},
        {"1/2/1900", ""},
        {"c 1900", item("CORRECT DATE OF BIRTH (c 1900)")},
        {"C 1900", item("CORRECT DATE OF BIRTH (C 1900)")},
        {"CIRCA 1900", item("CORRECT DATE OF BIRTH (CIRCA 1900)")},
        {"1900", item("CORRECT DATE OF BIRTH (1900)")},
        {"5", item("CORRECT DATE OF BIRTH (5)")},
        {"12 JAN 19?5", item("CORRECT DATE OF BIRTH (12 JAN 19?5)")},
        {"", item("DATE OF BIRTH")},
    };
    for (const auto& row : rows) {
        // Each row restarts the run, so every printout is a single page of its own.
        start(kJuly9, "Y");
        Ann a;
        a.birth = row.birth;
        const std::string body = kHeader + (row.items.empty() ? "" : ann(row.items));
        EXPECT_PRINTED(audit(a), crlf(one_page(body))) << row.birth;
    }
}

TEST_F(Audit, DoubtfulDeathDate) {
    Ann a;
    a.death = "abt 1990?";
    EXPECT_PRINTED(audit(a),
                   crlf(one_page(kHeader + ann(item("CORRECT DATE OF DEATH (abt 1990?)")))));
}

// Born 1 JUL 1923, Ann is 101 on 9 July 2024 and is asked; born 1 AUG 1923 she is still 100 and is
// not. ABT 1934 gives 90 and no question.
TEST_F(Audit, DeathAskedForPastOneHundredYears) {
    // Today's date is read in the day-month order of the settings, so a
    // person of 100 years and some months is not asked for a death.
    const struct {
        const char* today;
        const char* usa_dates;
        const char* birth;
        bool asked;
    } rows[] = {
        {kJuly9, "Y", "1 AUG 1923", false},  // 100 years 11 months
        {kJuly9, "N", "1 AUG 1923", false},  // 100 years 11 months
        {kJuly25, "N", "1 DEC 1923", false}, // 100 years 7 months
        {kJuly25, "Y", "1 DEC 1923", false}, {kJuly9, "N", "1 JUL 1923", true}, // 101 years
        {kJuly9, "Y", "10 JAN 1919", true},  {kJuly9, "Y", "ABT 1934", false},
    };
    // Death date and place are both cleared, so a person past the age is asked for the place and
    // then the date.
    for (const auto& row : rows) {
        start(row.today, row.usa_dates);
        Ann a;
        a.birth = row.birth;
        a.death.clear();
        a.death_place.clear();
        const std::string items = item("PLACE OF DEATH") + item("DATE OF DEATH");
        EXPECT_PRINTED(audit(a), crlf(one_page(kHeader + (row.asked ? ann(items) : ""))))
            << row.birth << " " << row.usa_dates;
    }
}

// Either half of the death missing asks for that half alone. The run is restarted between the two
// printouts.
TEST_F(Audit, DeathDateOrPlaceAlone) {
    Ann a;
    a.death_place.clear();
    EXPECT_PRINTED(audit(a), crlf(one_page(kHeader + ann(item("PLACE OF DEATH")))));
    start(kJuly9, "Y");
    a = Ann{};
    a.death.clear();
    EXPECT_PRINTED(audit(a), crlf(one_page(kHeader + ann(item("DATE OF DEATH")))));
}

// A complete marriage without a spouse number is skipped, but one missing its place is still
// reported with an empty name and "(#)". Spouse 9 is not in the name list, so only " (#9)" shows.
TEST_F(Audit, WhatEachMarriageAsksFor) {
    const std::string tom = "TOM LEE (#2)";
    const struct {
        const char* spouse;
        const char* place;
        const char* date;
        std::string items;
    } rows[] = {
        {"2", "YORK", "1 MAY 1970", ""},
        {"", "YORK", "1 MAY 1970", ""}, // no spouse number: not reported
        {"2", "", "",
         marriage_item("DATE OF MARRIAGE", tom) + marriage_item("PLACE OF MARRIAGE", tom)},
        {"2", "YORK", "", marriage_item("DATE OF MARRIAGE", tom)},
        {"2", "", "1 MAY 1970", marriage_item("PLACE OF MARRIAGE", tom)},
        {"2", "YORK", "c 1970", marriage_item("CORRECT DATE OF MARRIAGE (c 1970)", tom)},
        {"2", "", "1970",
         marriage_item("CORRECT DATE OF MARRIAGE (1970)", tom) +
             marriage_item("PLACE OF MARRIAGE", tom)},
        {"9", "YORK", "?", marriage_item("CORRECT DATE OF MARRIAGE (?)", " (#9)")},
        {"", "", "1 MAY 1970", marriage_item("PLACE OF MARRIAGE", " (#)")},
    };
    for (const auto& row : rows) {
        start(kJuly9, "Y");
        Ann a;
        a.spouse = row.spouse;
        a.married_place = row.place;
        a.married = row.date;
        EXPECT_PRINTED(audit(a),
                       crlf(one_page(kHeader + (row.items.empty() ? "" : ann(row.items)))))
            << row.spouse << "|" << row.place << "|" << row.date;
    }
}

// INDEX.TMP holds four bytes per entry, as the Ahnentafel test builds them: the person's number,
// 0, page 1 and 0.
TEST_F(Audit, SpouseOfADateOrPlaceItemIsIndexed) {
    Ann a;
    a.spouse = "2";
    a.married = "c 1970";
    audit(a);
    // Ann's heading, then Tom for the place of marriage only.
    EXPECT_EQ(read_file("INDEX.TMP"), std::string("\1\0\1\0\2\0\1\0", 8));
}

// Letter "a" selects the subgroup, printed in name order with Adam before Beth. Names such as LEO
// CLA?K and CARL STONE do not appear.
TEST_F(Audit, SubgroupInNameOrder) {
    family();
    book_run.subgroup_letter = "a";
    print_audit("7"); // the number is not used
    const std::string printed = finish();
    const size_t adam = printed.find("        ADAM STONE (#1):");
    const size_t beth = printed.find("        BETH (CLARK) STONE (#2):");
    EXPECT_NE(adam, std::string::npos);
    EXPECT_NE(beth, std::string::npos);
    EXPECT_LT(adam, beth);
    EXPECT_EQ(printed.find("LEO CLA?K"), std::string::npos);
    EXPECT_EQ(printed.find("CARL STONE"), std::string::npos);
}

// No name list is written here, so the audit adds only the page end after the one line already
// counted: 58 - 1 = 57 padding lines.
TEST_F(Audit, MissingNameListOnlyEndsThePage) {
    report_write("x\n");
    report.line_count = 1;
    print_audit("0");
    EXPECT_PRINTED(finish(), crlf(one_page("x\n")));
}

// With a quit already requested, the heading is printed and the page ended before any person is
// reached.
TEST_F(Audit, QuitBeforeTheFirstPerson) {
    family();
    report.quit_requested = 1;
    print_audit("0");
    EXPECT_PRINTED(finish(), crlf(one_page(kHeader)));
}

} // namespace
