// Data forms in process: a filled form with its references, biography and
// ruled lines to the end of the page; the blank form; underscores for
// missing values and for relatives missing from the name list; item
// headings; the selection walk; the screen; the run state afterwards.
#include "platform/console.h"
#include "printer/book_script.h"
#include "printer/reports.h"
#include "printer/working_files.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/records.h"
#include "shared/report_writer.h"
#include "tests/printer/printer_test_util.h"
#include "tests/support/console_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;
using printertest::centred;
using printertest::left;
using printertest::nl;
using printertest::page_end;
using printertest::sp;

namespace {

std::string us(int n) {
    return std::string(static_cast<size_t>(n), '_');
}
// Ruled lines from the count `from` until the page is full (56 lines).
std::string fill(int from) {
    std::string s;
    for (int i = from; i < 56; ++i) {
        s += sp(5) + us(70) + "\n";
    }
    return s;
}

// The lines of a form for a person, blanks given as the empty text.
struct Shown {
    std::string name, number;
    std::string birth_place, birth_date, death_place, death_date;
    std::string mother, mother_number, father, father_number;
    std::string spouse[4], spouse_number[4], place[4], date[4];
};

std::string fields(const Shown& v) {
    auto or_us = [](const std::string& s, int n) { return s.empty() ? us(n) : s; };
    std::string out = "\n\n";
    out += "        NAME: " + left(or_us(v.name, 30), 31) + sp(18) + "(# " +
           left(or_us(v.number, 5), 5) + ")\n\n";
    out += "        PLACE OF BIRTH: " + left(or_us(v.birth_place, 24), 25) + sp(6) +
           "DATE: " + left(or_us(v.birth_date, 11), 12) + "\n";
    out += "        PLACE OF DEATH: " + left(or_us(v.death_place, 24), 25) + sp(6) +
           "DATE: " + left(or_us(v.death_date, 11), 12) + "\n";
    out += "        MOTHER'S NAME: " + left(or_us(v.mother, 30), 31) + sp(9) + "(# " +
           left(or_us(v.mother_number, 5), 5) + ")\n";
    out += "        FATHER'S NAME: " + left(or_us(v.father, 30), 31) + sp(9) + "(# " +
           left(or_us(v.father_number, 5), 5) + ")\n";
    for (int i = 0; i < 4; ++i) {
        out += "\n        SPOUSE'S NAME: " + left(or_us(v.spouse[i], 30), 31) + sp(9) + "(# " +
               left(or_us(v.spouse_number[i], 5), 5) + ")\n";
        out += "        PLACE OF MARRIAGE: " + left(or_us(v.place[i], 24), 25) + sp(3) +
               "DATE: " + left(or_us(v.date[i], 11), 12) + "\n";
    }
    return out + "\n";
}

std::string item(const std::string& heading, const std::string& value) {
    return sp(8) + left(heading, 32) + " " + left(value.empty() ? us(31) : value, 32) + "\n";
}

std::string part_heading(const std::string& title) {
    return "\n\n" + sp(5) + std::string(70, '-') + "\n" + "\n" + sp(35) + title + "\n\n";
}

struct DataForm : ::testing::Test {
    TempDir dir;

    void SetUp() override {
        write_file("KIN.NAM", crlf("JOHN SMITH|1|12 JAN 1900|a\nMARY JONES|2|1901|\n"
                                   "ANN SMITH|3|4 JUL 1925|a\nROSE SMITH|5||b\n"));
        // John: father 7 is not in the name list, no mother; three
        // marriages, the second without a place; items 1, 3 and 4.
        write_file("KIN.GEN",
                   crlf("1|12 JAN 1900|BOSTON|3 MAR 1970||7||2|SALEM|1 JUN 1924|5||1950|3|LYNN||"
                        "|||FARMER||SECRET|METHODIST||M\n"
                        "3|4 JUL 1925||||1|2||||||||||||||||||F\n"));
        write_file("KIN.REF", crlf("|1\nChapel register, p. 12.\n|\n"));
        write_file("KIN.BIO", crlf("|3\nAnn kept the mill.\n|\n|1\nJohn farmed at Boston.\n|\n"));
        write_file("DOBS.TMP", crlf("19000112|JOHN SMITH|1|12 JAN 1900|a\n"
                                    "19010000|MARY JONES|2|1901|\n"
                                    "19250704|ANN SMITH|3|4 JUL 1925|a\n"
                                    "SMITH, ROSE|ROSE SMITH|5||b\n"));
        start("OUT.PRN");
    }

    void TearDown() override {
        close_output();
        free_caches();
    }

    void start(const std::string& destination, const std::string& keys = "") {
        printertest::reset_book_run();
        suite_config.base_name = "KIN";
        suite_config.printer_type = "0";
        suite_config.auto_newline = "N";
        suite_config.destination = destination;
        suite_config.item_headings[0] = "OCCUPATION";
        suite_config.item_headings[1] = "CAUSE OF DEATH";
        suite_config.item_headings[3] = "RELIGION";
        printertest::open_book_run(keys);
    }

    std::string printed() { return printertest::printout(); }
};

Shown john() {
    Shown v;
    v.name = "JOHN SMITH";
    v.number = "1";
    v.birth_place = "BOSTON";
    v.birth_date = "12 JAN 1900";
    v.death_date = "3 MAR 1970";
    // Father 7 is not in the name list: name and number both blank.
    v.spouse[0] = "MARY JONES";
    v.spouse_number[0] = "2";
    v.place[0] = "SALEM";
    v.date[0] = "1 JUN 1924";
    v.spouse[1] = "ROSE SMITH";
    v.spouse_number[1] = "5";
    v.date[1] = "1950";
    v.spouse[2] = "ANN SMITH";
    v.spouse_number[2] = "3";
    v.place[2] = "LYNN";
    return v;
}

// John's form on a page of its own: 21 lines of fields, three items, two
// empty lines (26); the references (6 + 2) and the biography (6 + 2), 42
// lines; ruled lines to 56.
std::string john_form() {
    return fields(john()) + item("OCCUPATION", "FARMER") + item("CAUSE OF DEATH", "") +
           item("RELIGION", "METHODIST") + "\n\n" + part_heading("REFERENCES") +
           "\n     Chapel register, p. 12.\n" + part_heading("BIOGRAPHY") +
           "\n     John farmed at Boston.\n" + fill(42);
}

TEST_F(DataForm, FilledFormOfOnePerson) {
    print_data_form("1");
    EXPECT_PRINTED(printed(), crlf(john_form() + page_end(56, 1)));
    EXPECT_EQ(report.line_count, 0);
    EXPECT_EQ(read_file("TABLE.TMP"),
              crlf(sp(8) + "     JOHN SMITH (#1)" + std::string(60 - 20, '.') + "1\n"));
    // What the record holds stays in the current record.
    EXPECT_EQ(current_person.birth_place, "BOSTON");
    EXPECT_EQ(current_person.death_place, "");
}

TEST_F(DataForm, BlankFormHasUnderscoresOnlyAndIsPrintedOnce) {
    book_run.blank_form = 1;
    report_write("x\n");
    report.line_count = 1;
    print_data_form("0");
    EXPECT_EQ(book_run.blank_form, 0);
    // No page end before it and no contents entry; no references part.
    EXPECT_PRINTED(printed(), crlf("x\n" + fields(Shown{}) + item("OCCUPATION", "") +
                                   item("CAUSE OF DEATH", "") + item("RELIGION", "") + "\n\n" +
                                   fill(27) + page_end(56, 1)));
    EXPECT_FALSE(fs::exists("TABLE.TMP"));
}

TEST_F(DataForm, WalkTakesTheSelectionInItsOrderEachOnANewPage) {
    book_run.subgroup_letter = "a";
    report_write("x\n");
    report.line_count = 1;
    print_data_form("0");
    Shown ann;
    ann.name = "ANN SMITH";
    ann.number = "3";
    ann.birth_date = "4 JUL 1925";
    ann.mother = "MARY JONES";
    ann.mother_number = "2";
    ann.father = "JOHN SMITH";
    ann.father_number = "1";
    // Ann has a biography but no references: 26 + 6 + 6 + 2 = 40 lines.
    const std::string ann_form = fields(ann) + item("OCCUPATION", "") + item("CAUSE OF DEATH", "") +
                                 item("RELIGION", "") + "\n\n" + part_heading("REFERENCES") +
                                 part_heading("BIOGRAPHY") + "\n     Ann kept the mill.\n" +
                                 fill(40);
    EXPECT_PRINTED(printed(), crlf("x\n" + page_end(1, 1) + john_form() + page_end(56, 2) +
                                   ann_form + page_end(56, 3)));
}

TEST_F(DataForm, PeopleNotSelectedOrNotInTheNameListGetNoForm) {
    book_run.subgroup_letter = "b";
    print_data_form("1"); // subgroup a
    book_run.subgroup_letter.clear();
    print_data_form("9"); // not in the name list
    EXPECT_EQ(printed(), "");
    EXPECT_FALSE(fs::exists("TABLE.TMP"));
}

TEST_F(DataForm, ItemsUnderEmptyHeadingsAreLeftOut) {
    for (std::string& h : suite_config.item_headings) {
        h.clear();
    }
    suite_config.item_headings[2] = "NOTE";
    book_run.blank_form = 1;
    print_data_form("0");
    EXPECT_PRINTED(printed(),
                   crlf(fields(Shown{}) + item("NOTE", "") + "\n\n" + fill(24) + page_end(56, 1)));
}

TEST_F(DataForm, OnTheScreenTheFirstFillCheckEndsThePage) {
    start("SCREEN", "<Enter>");
    book_run.blank_form = 1;
    // The screen at the pause (the last look at the keyboard).
    std::string seen;
    con::headless_on_wait([&] { seen = con::screen_text(); });
    print_data_form("0");
    con::headless_on_wait({});
    EXPECT_EQ(report.line_count, 0);
    EXPECT_EQ(con::keys_left(), 0u) << "one screen pause";
    EXPECT_NE(seen.find("Press <ENTER> to continue"), std::string::npos) << seen;
    EXPECT_EQ(seen.find(us(70)), std::string::npos) << "no ruled lines: " << seen;
}

TEST_F(DataForm, QuitDuringTheReferencesStillFillsThePage) {
    // The form clears the quit flag first; Esc and "Y" typed at the first
    // check of the references (the second look at the keyboard, after the
    // page end before the form) stop the text; the page is ruled to its end.
    int looks = 0;
    con::headless_on_wait([&] {
        if (++looks == 2) {
            con::headless_load_script("<poll><Esc>Y<Enter>");
        }
    });
    report.quit_requested = 1;
    print_data_form("1");
    con::headless_on_wait({});
    EXPECT_EQ(report.quit_requested, 1);
    EXPECT_EQ(con::keys_left(), 0u);
    EXPECT_PRINTED(printed(),
                   crlf(fields(john()) + item("OCCUPATION", "FARMER") + item("CAUSE OF DEATH", "") +
                        item("RELIGION", "METHODIST") + "\n\n" + part_heading("REFERENCES") +
                        part_heading("BIOGRAPHY") + fill(38) + page_end(56, 1)));
}

} // namespace
