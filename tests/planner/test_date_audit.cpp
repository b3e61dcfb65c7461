// The date audit (F6): each check and its thresholds, the title and the
// person headers, page breaks inside a person's warnings, the closing
// message, quitting, and printing to the screen. Printouts are written out
// here line by line from the rules.
#include "planner/screens.h"
#include "planner_fixture.h"
#include "shared/report_writer.h"

#include <filesystem>
#include <vector>

using orvtest::crlf;
using orvtest::write_file;

namespace {

namespace fs = std::filesystem;

// The title is 22 characters, so (80 - 22) / 2 = 29 blanks centre it on an 80-column line. kBase
// centres the base name SAMPLE the same way: (80 - 6) / 2 = 37.
const std::string kTitle = std::string(29, ' ') + "AUDIT OF INVALID DATES";
const std::string kBase = std::string(37, ' ') + "SAMPLE";

// A numbered page of the printout: its lines, blank lines up to line 58,
// the number centred on line 59 and a form feed.
std::string page(const std::vector<std::string>& lines, int number) {
    std::string out;
    for (const std::string& l : lines) {
        out += l + "\n";
    }
    // A list longer than 58 lines gets no padding, and the label follows it directly.
    for (size_t i = lines.size(); i < 58; ++i) {
        out += "\n";
    }
    // For page 1 the label -1- has 3 characters and gets (80 - 3) / 2 = 38 blanks, the same 38
    // that BoldTitleAndHeadersOnAnEscPPrinter writes out by hand.
    const std::string label = "-" + std::to_string(number) + "-";
    return out + std::string((80 - label.size()) / 2, ' ') + label + "\n\f";
}

// Joins two line lists. a is taken by value, so the left-hand operand is never changed.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::string> kTitleLines = {"", "", kTitle, kBase, ""};

class DateAudit : public PlannerTest {
  protected:
    void SetUp() override {
        PlannerTest::SetUp();
        suite_config.destination = "AUDIT.PRN";
        suite_config.printer_type = "0";
        suite_config.auto_newline = "N";
        close_output();
        report.quit_requested = 0;
    }
    void TearDown() override {
        // The wait hook from watch_screens captures the fixture, so it is cleared before the
        // fixture goes away.
        con::headless_on_wait({});
        close_output();
        report.quit_requested = 0;
        PlannerTest::TearDown();
    }

    // F6 as the BOOK OUTLINE runs it.
    static void press_f6() {
        // The destination is opened first because the audit writes to the output left open here.
        // After a quit in the comparison, QuittingTheComparisonSkipsTheAudit expects that output
        // closed again.
        open_destination();
        date_audit();
    }
    // Form feeds stay in the text, so a whole page() result can be compared at once.
    static std::string printout() { return dos_text("AUDIT.PRN"); }

    // Keeps the screen at every key wait, for boxes that come and go.
    void watch_screens() {
        // Boxes can appear and be removed before control returns to the test. A copy of the whole
        // screen is therefore kept at every key wait, and shown() searches all of them.
        screens_.clear();
        con::headless_on_wait([this] { screens_.push_back(con::screen_text()); });
    }
    bool shown(const std::string& text) const {
        for (const std::string& s : screens_) {
            if (s.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> screens_;
};

} // namespace

// A span of 101 years is reported and 100 is not, and likewise for a birth after the mother's. A
// death is compared by month only when both dates have one, so a death in 1850 after a birth in
// MAR 1850 passes. A parent missing from the name list or without a birth date is skipped. A
// marriage is checked without a spouse number, but not when birth and death are both missing.
TEST_F(DateAudit, EachCheck) {
    const std::string ann = "ANN SMITH|1|";
    const std::string parents = "JOHN SMITH|2|1860\nMARY SMITH|3|1700\n";
    struct Case {
        const char* id;
        std::string names;
        std::map<int, std::string> record; // fields of record 1
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"a life span of 101 years",
         ann + "1 JAN 1800\n",
         {{Born, "1 JAN 1800"}, {Died, "2 JAN 1901"}},
         {"          *** RECORDS SHOW A LIFE SPAN OF 101 YEARS ***",
          "            Date of birth (1 JAN 1800) or death (2 JAN 1901) may be wrong."}},
        {"exactly 100 years",
         ann + "1 JAN 1800\n",
         {{Born, "1 JAN 1800"}, {Died, "1 JAN 1900"}},
         {}},
        {"death in an earlier month of the birth year",
         ann + "MAY 1850\n",
         {{Born, "MAY 1850"}, {Died, "MAR 1850"}},
         {"          *** RECORDS SHOW DEATH BEFORE BIRTH ***",
          "            Date of birth (MAY 1850) or death (MAR 1850) is wrong."}},
        {"death without a month: the year before",
         ann + "MAR 1850\n",
         {{Born, "MAR 1850"}, {Died, "1849"}},
         {"          *** RECORDS SHOW DEATH BEFORE BIRTH ***",
          "            Date of birth (MAR 1850) or death (1849) is wrong."}},
        {"death without a month: the same year",
         ann + "MAR 1850\n",
         {{Born, "MAR 1850"}, {Died, "1850"}},
         {}},
        {"born before the father",
         ann + "1850\n" + parents,
         {{Born, "1850"}, {Father, "2"}},
         {"          *** RECORDS SHOW BIRTH BEFORE FATHER'S BIRTH ***",
          "            Date of birth (1850) or date of birth (1860)",
          "            for JOHN SMITH (#2) is wrong."}},
        {"a father without a birth date",
         ann + "1850\nJOHN SMITH|2|\n",
         {{Born, "1850"}, {Father, "2"}},
         {}},
        {"a father missing from the name list",
         ann + "1850\n",
         {{Born, "1850"}, {Father, "9"}},
         {}},
        {"born 101 years after the mother",
         ann + "1801\n" + parents,
         {{Born, "1801"}, {Mother, "3"}},
         {"          *** RECORDS SHOW BIRTH 101 YEARS AFTER MOTHER'S BIRTH ***",
          "            Date of birth (1801) or date of birth (1700)",
          "            for MARY SMITH (#3) is wrong."}},
        {"born exactly 100 years after the mother",
         ann + "1800\n" + parents,
         {{Born, "1800"}, {Mother, "3"}},
         {}},
        {"married before birth, in the second slot",
         ann + "1850\n" + parents,
         {{Born, "1850"}, {Spouse2, "2"}, {Married2, "1840"}},
         {"          *** RECORDS SHOW MARRIAGE BEFORE BIRTH ***",
          "            Date of birth (1850) or marriage (1840) is wrong."}},
        {"married after death, a slot with only a place and a date",
         ann + "1850\n",
         {{Born, "1850"}, {Died, "1890"}, {Place3, "SALEM"}, {Married3, "1900"}},
         {"          *** RECORDS SHOW MARRIAGE AFTER DEATH ***",
          "            Date of marriage (1900) or death (1890) is wrong."}},
        {"marriages of a person without birth or death dates",
         "ANN SMITH|1|\n",
         {{Spouse1, "2"}, {Married1, "1700"}},
         {}},
        {"two findings under one header",
         ann + "1850\n" + parents,
         {{Born, "1850"}, {Died, "1849"}, {Father, "2"}},
         {"          *** RECORDS SHOW DEATH BEFORE BIRTH ***",
          "            Date of birth (1850) or death (1849) is wrong.",
          "          *** RECORDS SHOW BIRTH BEFORE FATHER'S BIRTH ***",
          "            Date of birth (1850) or date of birth (1860)",
          "            for JOHN SMITH (#2) is wrong."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Caches are freed for each case because both files are rewritten, so nothing read for the
        // previous case is used again.
        free_caches();
        write_file("SAMPLE.NAM", crlf(c.names));
        std::map<int, std::string> fields = c.record;
        if (c.record.count(Born) == 0) {
            fields[Born] = ""; // the audit reads the name list's date
        }
        write_file("SAMPLE.GEN", gen_line("1", fields));
        // One Enter is queued for every case. When nothing is reported, no message waits and the
        // key is left over.
        keys("<Enter>"); // the closing message
        press_f6();
        if (c.warnings.empty()) {
            EXPECT_EQ(printout(), "") << "no title and no page";
            EXPECT_EQ(con::keys_left(), 1u) << "no message";
        } else {
            // A reported person gives the title block, a header with name and number, a blank, the
            // warnings and a closing blank, all on page 1.
            EXPECT_EQ(printout(),
                      page(kTitleLines + std::vector<std::string>{"        ANN SMITH (#1):", ""} +
                               c.warnings + std::vector<std::string>{""},
                           1));
            EXPECT_EQ(con::keys_left(), 0u) << "the message waited for Enter";
        }
    }
}

TEST_F(DateAudit, PageBreakRepeatsTheHeader) {
    // Nine people with one two-line finding fill lines 6 to 50; the tenth
    // starts on line 51 and its second finding ends the page.
    std::string names;
    std::string records;
    std::vector<std::string> first_page = kTitleLines;
    // Each person takes five lines (header, blank, two warning lines, blank), and 9 × 5 = 45.
    for (int n = 1; n <= 9; ++n) {
        const std::string number = std::to_string(n);
        names += "P" + number + "|" + number + "|1800\n";
        records += gen_line(number, {{Born, "1800"}, {Died, "1799"}});
        first_page =
            first_page + std::vector<std::string>{
                             "        P" + number + " (#" + number + "):", "",
                             "          *** RECORDS SHOW DEATH BEFORE BIRTH ***",
                             "            Date of birth (1800) or death (1799) is wrong.", ""};
    }
    // MOTHER and FATHER are born in 1900, after P10, so P10 gets three findings, father before
    // mother. They have no .GEN records of their own.
    names += "P10|10|1800\nMOTHER|20|1900\nFATHER|21|1900\nP11|11|1800\n";
    records += gen_line("10", {{Born, "1800"}, {Died, "1799"}, {Father, "21"}, {Mother, "20"}});
    records += gen_line("11", {{Born, "1800"}, {Died, "1799"}});
    write_file("SAMPLE.NAM", crlf(names));
    write_file("SAMPLE.GEN", records);
    keys("<Enter>");
    press_f6();
    // Page 1 ends with P10's second finding: 5 + 45 + 7 = 57 lines, padded to 58, without the
    // blank that closes a person.
    first_page = first_page + std::vector<std::string>{
                                  "        P10 (#10):",
                                  "",
                                  "          *** RECORDS SHOW DEATH BEFORE BIRTH ***",
                                  "            Date of birth (1800) or death (1799) is wrong.",
                                  "          *** RECORDS SHOW BIRTH BEFORE FATHER'S BIRTH ***",
                                  "            Date of birth (1800) or date of birth (1900)",
                                  "            for FATHER (#21) is wrong."};
    // Page 2 has no title block, but P10's header and blank come again before the mother's
    // finding.
    const std::vector<std::string> second_page = {
        "        P10 (#10):",
        "",
        "          *** RECORDS SHOW BIRTH BEFORE MOTHER'S BIRTH ***",
        "            Date of birth (1800) or date of birth (1900)",
        "            for MOTHER (#20) is wrong.",
        "",
        "        P11 (#11):",
        "",
        "          *** RECORDS SHOW DEATH BEFORE BIRTH ***",
        "            Date of birth (1800) or death (1799) is wrong.",
        ""};
    EXPECT_EQ(printout(), page(first_page, 1) + page(second_page, 2));
}

TEST_F(DateAudit, APersonStartingBelowLine50StartsANewPage) {
    // Ten people of five lines after the title: the tenth ends on line 55,
    // and the eleventh would start below line 50.
    std::string names;
    std::string records;
    // Sized 12 so person n sits at index n; index 0 stays empty.
    std::vector<std::string> person_lines[12];
    for (int n = 1; n <= 11; ++n) {
        const std::string number = std::to_string(n);
        names += "P" + number + "|" + number + "|1800\n";
        records += gen_line(number, {{Born, "1800"}, {Died, "1799"}});
        person_lines[n] = {"        P" + number + " (#" + number + "):", "",
                           "          *** RECORDS SHOW DEATH BEFORE BIRTH ***",
                           "            Date of birth (1800) or death (1799) is wrong.", ""};
    }
    write_file("SAMPLE.NAM", crlf(names));
    write_file("SAMPLE.GEN", records);
    keys("<Enter>");
    press_f6();
    // 5 title lines plus 10 × 5 = 55 lines fill page 1, and P11 opens page 2 with no title block.
    std::vector<std::string> first_page = kTitleLines;
    for (int n = 1; n <= 10; ++n) {
        first_page = first_page + person_lines[n];
    }
    EXPECT_EQ(printout(), page(first_page, 1) + page(person_lines[11], 2));
}

// Printer type 1 adds escape sequences at the start and around the title and the person header.
// Counting the expected text gives ten lines, so 58 - 10 = 48 newlines pad the page before the 38
// blanks and -1-.
TEST_F(DateAudit, BoldTitleAndHeadersOnAnEscPPrinter) {
    suite_config.printer_type = "1";
    write_file("SAMPLE.NAM", crlf("ANN SMITH|1|1850\n"));
    write_file("SAMPLE.GEN", gen_line("1", {{Born, "1850"}, {Died, "1849"}}));
    keys("<Enter>");
    press_f6();
    std::string expected = "\x1bt\x01\n\n\x1bG" + kTitle + "\x1bH\n" + kBase + "\n\n" +
                           "\x1bG        ANN SMITH (#1):\n\n\x1bH" +
                           "          *** RECORDS SHOW DEATH BEFORE BIRTH ***\n" +
                           "            Date of birth (1850) or death (1849) is wrong.\n\n";
    expected += std::string(58 - 10, '\n') + std::string(38, ' ') + "-1-\n\f";
    EXPECT_PRINTED(printout(), expected);
}

// The name list and the .GEN record disagree on the birth year, so a box asks for the right date
// first. 1880 is then written into both files, and with birth and death both in 1880 nothing is
// reported.
TEST_F(DateAudit, BirthDatesAreReconciledFirst) {
    write_file("SAMPLE.NAM", crlf("ANN SMITH|1|1850\n"));
    write_file("SAMPLE.GEN", gen_line("1", {{Born, "1900"}, {Died, "1880"}}));
    watch_screens();
    keys("1880<Enter><Enter>"); // the corrected date, then the closing message
    press_f6();
    EXPECT_TRUE(shown("Name list (1850)"));
    EXPECT_TRUE(shown("and data file (1900) don't match!"));
    // The rewritten name line ends with a bar after the date, unlike the line the test wrote.
    EXPECT_EQ(dos_text("SAMPLE.NAM"), "ANN SMITH|1|1880|\n");
    EXPECT_EQ(dos_text("SAMPLE.GEN"), dos_text_of(gen_line("1", {{Born, "1880"}, {Died, "1880"}})));
    EXPECT_EQ(printout(), "") << "the corrected dates agree";
}

// The closing box is expected at a key wait with its three texts. After Enter, the AUDITING box no
// longer shows on the screen.
TEST_F(DateAudit, MessageOnlyWhenSomethingWasReported) {
    write_file("SAMPLE.NAM", crlf("ANN SMITH|1|1850\n"));
    write_file("SAMPLE.GEN", gen_line("1", {{Born, "1850"}, {Died, "1849"}}));
    watch_screens();
    keys("<Enter>");
    press_f6();
    EXPECT_TRUE(shown("INVALID DATES FOUND"));
    EXPECT_TRUE(shown("DATES SHOULD BE CHECKED BEFORE PRINTING"));
    EXPECT_TRUE(shown("Press ENTER to continue"));
    EXPECT_EQ(con::screen_text().find("AUDITING"), std::string::npos) << "the box is gone";

    // Only SAMPLE.GEN changes, to a death after birth. No message waits, so the queued Enter is
    // left.
    write_file("SAMPLE.GEN", gen_line("1", {{Born, "1850"}, {Died, "1900"}}));
    watch_screens();
    keys("<Enter>");
    press_f6();
    EXPECT_FALSE(shown("INVALID DATES FOUND"));
    EXPECT_EQ(con::keys_left(), 1u);
}

TEST_F(DateAudit, QuittingStopsTheAuditAndTheNextAuditRunsAgain) {
    std::string names = "P1|1|1850\nP2|2|1850\n";
    std::string records = gen_line("1", {{Born, "1850"}, {Died, "1849"}}) +
                          gen_line("2", {{Born, "1850"}, {Died, "1849"}});
    write_file("SAMPLE.NAM", crlf(names));
    write_file("SAMPLE.GEN", records);
    // Key waits: three in the comparison (two records and the end), then
    // the page check after the first warning.
    int waits = 0;
    // On the fourth wait, which is the page check after P1's warning, Esc, Y and Enter are queued,
    // and the audit is expected to stop before P2.
    con::headless_on_wait([&] {
        if (++waits == 4) {
            keys("<poll><Esc>Y<Enter>");
        }
    });
    press_f6();
    // The hook is removed so the second audit is not interrupted.
    con::headless_on_wait({});
    const std::vector<std::string> p1 = {
        "        P1 (#1):", "", "          *** RECORDS SHOW DEATH BEFORE BIRTH ***",
        "            Date of birth (1850) or death (1849) is wrong.", ""};
    EXPECT_EQ(printout(), page(kTitleLines + p1, 1)) << "stopped after the first record";
    EXPECT_EQ(con::keys_left(), 0u) << "no message";

    // The next audit starts afresh with page 1.
    keys("<Enter>");
    // The printout holds only this run's page 1 with P1 and P2. The earlier quit no longer stops
    // the audit, and page numbering starts again.
    press_f6();
    std::vector<std::string> p2 = p1;
    p2[0] = "        P2 (#2):";
    EXPECT_EQ(printout(), page(kTitleLines + p1 + p2, 1));
}

// A name list with no date, set against a .GEN birth of 1850, stops at the comparison. Quitting
// there prints nothing, changes no file and leaves report.output null.
TEST_F(DateAudit, QuittingTheComparisonSkipsTheAudit) {
    write_file("SAMPLE.NAM", crlf("ANN SMITH|1|\n"));
    write_file("SAMPLE.GEN", gen_line("1", {{Born, "1850"}, {Died, "1849"}}));
    keys("<poll><Esc>Y<Enter>");
    press_f6();
    EXPECT_EQ(printout(), "");
    EXPECT_EQ(dos_text("SAMPLE.NAM"), "ANN SMITH|1|\n") << "nothing reconciled";
    EXPECT_EQ(report.output, nullptr) << "the destination was closed";
}

// Without SAMPLE.GEN the destination file is still created, but it stays empty.
TEST_F(DateAudit, MissingRecordFile) {
    write_file("SAMPLE.NAM", crlf("ANN SMITH|1|1850\n"));
    press_f6();
    EXPECT_TRUE(fs::exists("AUDIT.PRN"));
    EXPECT_EQ(printout(), "");
    EXPECT_EQ(con::keys_left(), 0u);
}

TEST_F(DateAudit, OnTheScreen) {
    suite_config.destination = "SCREEN";
    // The outline is drawn first so the test can check that it is back on rows 1 and 24 after the
    // audit.
    draw_outline();
    write_file("SAMPLE.NAM", crlf("ANN SMITH|1|1850\n"));
    write_file("SAMPLE.GEN", gen_line("1", {{Born, "1850"}, {Died, "1849"}}));
    // The screenful ends with the pause, then the closing message.
    watch_screens();
    keys("<Enter><Enter>");
    press_f6();
    EXPECT_TRUE(shown(kTitle));
    EXPECT_TRUE(shown("        ANN SMITH (#1):"));
    EXPECT_TRUE(shown("        Press <ENTER> to continue"));
    EXPECT_TRUE(shown("INVALID DATES FOUND"));
    EXPECT_NE(screen_row(1).find(" BOOK OUTLINE "), std::string::npos) << "the outline is back";
    EXPECT_NE(screen_row(24).find("F6"), std::string::npos);
}
