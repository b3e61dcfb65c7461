// The name list, the miscellaneous information and the time line in
// process: whole printouts in each sort order and printer type, the
// selection, page breaks with "-continued-", the birthday keys, skipped
// and missing lists, marriages printed once, index entries, stopping.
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

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;
using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;
using printertest::centred;
using printertest::nl;
using printertest::page_end;
using printertest::sp;

namespace {

const char* const kBoldOn = "\033G"; // printer type 3 (ESC/P, no set-up)
const char* const kBoldOff = "\033H";

// Each test gets a fresh temporary directory whose lists are written by SetUp, then a run started
// by start(). A test that needs another printer type or scripted keys calls start() again; that
// resets the run and the screen record.
struct Lists : ::testing::Test {
    TempDir dir;

    void SetUp() override {
        // Each KIN.NAM record is name|reference number|birth date|subgroup letter. Mary has no
        // subgroup and Pat no birth date, so both blank cases are covered.
        write_file("KIN.NAM", crlf("JOHN SMITH|1|12 JAN 1900|a\nMARY JONES|2|1901|\n"
                                   "ANN SMITH|3|4 JUL 1925|a\nPAT O'NEIL|4||b\n"));
        // The list for sort order 2 holds the KIN.NAM record behind a "SURNAME, GIVEN" key, sorted
        // by that key.
        write_file("NAMES.TMP", crlf("JONES, MARY|MARY JONES|2|1901|\n"
                                     "O'NEIL, PAT|PAT O'NEIL|4||b\n"
                                     "SMITH, ANN|ANN SMITH|3|4 JUL 1925|a\n"
                                     "SMITH, JOHN|JOHN SMITH|1|12 JAN 1900|a\n"));
        // The key is YYYYMMDD, with zeros for an unknown month and day: 1901 becomes 19010000. Pat
        // has no date and is keyed by name, which sorts after all the digit keys.
        write_file("DOBS.TMP", crlf("19000112|JOHN SMITH|1|12 JAN 1900|a\n"
                                    "19010000|MARY JONES|2|1901|\n"
                                    "19250704|ANN SMITH|3|4 JUL 1925|a\n"
                                    "O'NEIL, PAT|PAT O'NEIL|4||b\n"));
        // The list for sort order 1 is keyed by the five-digit reference number.
        write_file("NUMBERS.TMP", crlf("00001|JOHN SMITH|1|12 JAN 1900|a\n"
                                       "00002|MARY JONES|2|1901|\n"
                                       "00003|ANN SMITH|3|4 JUL 1925|a\n"
                                       "00004|PAT O'NEIL|4||b\n"));
        // Type 0 sends no bold sequences, which is why the expected text for type 0 has no on/off
        // codes.
        start("0");
    }

    // The wait hook captures this, so it is cleared before the fixture is destroyed. Output and
    // caches are closed so the next test opens its own.
    void TearDown() override {
        con::headless_on_wait({});
        close_output();
        free_caches();
    }

    // The screens while keys were asked for or polled, each change once.
    std::vector<std::string> screens;

    // The first screen seen that shows the text, or "".
    std::string screen_with(const std::string& text) const {
        // Only the earliest matching screen is returned, so a message that stays up across several
        // waits is checked as it first appeared.
        for (const std::string& s : screens) {
            if (s.find(text) != std::string::npos) {
                return s;
            }
        }
        return "";
    }

    // The settings come first so that derive_base_files and open_destination see this run's base
    // name and printer type rather than those of an earlier start().
    void start(const std::string& printer_type, const std::string& keys = "") {
        printertest::reset_book_run();
        suite_config.base_name = "KIN";
        suite_config.printer_type = printer_type;
        suite_config.auto_newline = "N";
        // Item heading i names the list in EXTRA(i+1).TMP; EXTRA0.TMP is the birthday list, which
        // takes no heading from here.
        suite_config.item_headings[0] = "OCCUPATION";
        derive_base_files();
        orvtest::fresh_console(keys);
        screens.clear();
        // The hook records the screen each time keys are waited for or polled, skipping unchanged
        // screens, so boxes that have already closed can still be checked.
        con::headless_on_wait([this] {
            std::string s = con::screen_text();
            if (screens.empty() || screens.back() != s) {
                screens.push_back(s);
            }
        });
        // This clears sort_order and subgroup_letter, so tests set them after calling start().
        book_run = BookRunState{};
        // A fatal assertion in this helper returns only from start(); the calling test carries on.
        ASSERT_EQ(open_destination(), 1);
        // The page_end(lines, page) values in the expected printouts count from these starting
        // values.
        report.page_number = 1;
        report.line_count = 0;
    }

    std::string printed() { return printertest::printout(); }
};

// The pairs (person, page) of "INDEX.TMP".
std::vector<std::pair<int, int>> index_entries() {
    // INDEX.TMP holds 4-byte records of two 16-bit words, person then page. A missing file gives
    // no entries.
    std::vector<std::pair<int, int>> out;
    const std::string bytes = fs::exists("INDEX.TMP") ? read_file("INDEX.TMP") : "";
    // The bound i + 4 <= size drops a trailing partial record.
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        auto word = [&](size_t at) {
            // The words are little-endian: bytes 0x02 0x00 read as 2.
            return static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8);
        };
        out.emplace_back(word(i), word(i + 2));
    }
    return out;
}

// ---------------------------------------------------------------------------
// Name list.

std::string name_list_title(const std::string& on = "", const std::string& off = "") {
    // Two blank lines, the title line and one blank line make 4 lines, which is the line count the
    // quit test expects.
    return "\n\n" + on + centred("NAMES AND REFERENCE NUMBERS") + off + "\n\n";
}

// In sort order 2, each run of capitals in the key is bold. The key is padded to 31 columns
// ("JONES, MARY" is 11 + 20), the number takes a 5-wide field, and the birth date is right-aligned
// in 12 columns. Pat has no date, so no Born part is printed.
TEST_F(Lists, NameOrderShowsTheSurnameKeyWithItsCapitalsInBold) {
    start("3");
    book_run.sort_order = 2;
    print_name_list("0");
    const std::string b = kBoldOn, e = kBoldOff;
    EXPECT_PRINTED(printed(),
                   crlf(name_list_title(b, e) + sp(11) + b + "JONES" + e + ", MARY" + sp(20) +
                        " #2    " + "   Born:         1901\n" +
                        // An apostrophe ends the run of capitals.
                        sp(11) + b + "O" + e + "'NEIL, PAT" + sp(20) + " #4    \n" + sp(11) + b +
                        "SMITH" + e + ", ANN" + sp(21) + " #3    " + "   Born:   4 JUL 1925\n" +
                        sp(11) + b + "SMITH" + e + ", JOHN" + sp(20) + " #1    " +
                        "   Born:  12 JAN 1900\n" + "\n" + page_end(9, 1)));
    // Page 1 holds 4 title lines, 4 names and 1 blank line, 9 in all, and ending it moves the page
    // number to 2.
    EXPECT_EQ(report.page_number, 2);
    // There is one entry per printed name, in print order, each on page 1.
    EXPECT_EQ(index_entries(), (std::vector<std::pair<int, int>>{{2, 1}, {4, 1}, {3, 1}, {1, 1}}));
}

// Subgroup "a" keeps only John (#1) and Ann (#3). Both orders put John first, by birth key and by
// number. The title stays bold while the names do not. The page holds 4 + 2 + 1 = 7 lines.
TEST_F(Lists, OtherOrdersShowTheNamesAsStoredWithoutBold) {
    struct Case {
        int order;
        const char* first;
        const char* last;
    };
    const Case cases[] = {{0, "JOHN SMITH", "PAT O'NEIL"}, {1, "JOHN SMITH", "PAT O'NEIL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        start("3");
        book_run.sort_order = c.order;
        book_run.subgroup_letter = "a";
        print_name_list("4"); // the number is not used
        const std::string b = kBoldOn, e = kBoldOff;
        EXPECT_PRINTED(printed(),
                       crlf(name_list_title(b, e) + sp(11) + "JOHN SMITH" + sp(21) + " #1    " +
                            "   Born:  12 JAN 1900\n" + sp(11) + "ANN SMITH" + sp(22) + " #3    " +
                            "   Born:   4 JUL 1925\n" + "\n" + page_end(7, 1)));
        fs::remove("INDEX.TMP");
    }
}

// 4 title lines and 52 names fill page 1 to 56 lines. Page 2 holds two blank lines, the title,
// "-continued-", a blank line, name 53 and a closing blank line, 7 in all.
TEST_F(Lists, NameListGoesOnUnderItsTitleOnTheNextPage) {
    std::string numbers;
    for (int i = 1; i <= 53; ++i) {
        // The key is zero-padded to five digits (00007, 00053), and the birth date and subgroup
        // are left blank.
        numbers += "000" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "|PERSON " +
                   std::to_string(i) + "|" + std::to_string(i) + "||\n";
    }
    write_file("NUMBERS.TMP", crlf(numbers));
    // Sort order 1 reads NUMBERS.TMP.
    book_run.sort_order = 1;
    print_name_list("0");
    auto line = [](int i) {
        const std::string name = "PERSON " + std::to_string(i);
        const std::string number = std::to_string(i);
        // The name is padded to 31 columns and the number to a 5-wide field after " #".
        return sp(11) + name + sp(31 - static_cast<int>(name.size())) + " #" + number +
               sp(5 - static_cast<int>(number.size())) + "\n";
    };
    std::string expected = name_list_title();
    for (int i = 1; i <= 52; ++i) {
        expected += line(i);
    }
    expected += page_end(56, 1) + "\n\n" + centred("NAMES AND REFERENCE NUMBERS") + "\n" +
                centred("-continued-") + "\n\n" + line(53) + "\n" + page_end(7, 2);
    EXPECT_PRINTED(printed(), crlf(expected));
}

// With the list for the run's order gone, not even the title is printed and the line count stays
// 0.
TEST_F(Lists, NameListWithoutItsSelectionListPrintsNothing) {
    fs::remove("DOBS.TMP");
    print_name_list("0");
    EXPECT_EQ(report.line_count, 0);
    EXPECT_EQ(printed(), "");
}

// Esc is seen at the first poll, Y confirms the quit, and Enter clears the box. The 4 title lines
// were already counted, and no page end is written.
TEST_F(Lists, QuitBeforeTheFirstNameLeavesThePageOpen) {
    start("0", "<poll><Esc>Y<Enter>");
    print_name_list("0");
    EXPECT_EQ(report.quit_requested, 1);
    EXPECT_EQ(report.line_count, 4);
    EXPECT_EQ(printed(), crlf(name_list_title()));
}

// ---------------------------------------------------------------------------
// Miscellaneous information.

std::string misc_title(const std::string& on = "", const std::string& off = "") {
    return "\n\n" + on + centred("MISCELLANEOUS INFORMATION") + off + "\n\n";
}

// EXTRA0.TMP records are an MMDD sort key, a label and a person. Mary's March 1 and TEACHER #2
// fall outside subgroup "a". The CHURCH list, which holds only Pat, prints not even its heading.
// Labels are dot-filled to 32 columns: "January 12" is 10 + 22. Page 1 holds 4 title lines, a
// 4-line birthday heading, 2 entries, a 4-line occupation heading and 1 entry, 15 in all.
TEST_F(Lists, BirthdaysAndItemListsOfTheSelection) {
    start("0", "<Enter>");
    write_file("EXTRA0.TMP", crlf("0112January 12|1\n0301March 1|2\n0704July 4|3\n"));
    write_file("EXTRA1.TMP", crlf("FARMER|1\nTEACHER|2\n"));
    write_file("EXTRA2.TMP", crlf("UNTITLED|1\n"));
    write_file("EXTRA3.TMP", crlf("NOBODY SELECTED|4\n"));
    suite_config.item_headings[2] = "CHURCH";   // EXTRA3.TMP: only Pat, of subgroup b
    suite_config.item_headings[3] = "RELIGION"; // EXTRA4.TMP is missing
    book_run.subgroup_letter = "a";
    print_misc_information("0");
    EXPECT_PRINTED(printed(),
                   crlf(misc_title() + "\n\n        BIRTHDAYS:\n\n" + "        January 12" +
                        std::string(22, '.') + " JOHN SMITH (#1)\n" + "        July 4" +
                        std::string(26, '.') + " ANN SMITH (#3)\n" + "\n\n        OCCUPATION:\n\n" +
                        "        FARMER" + std::string(26, '.') + " JOHN SMITH (#1)\n" +
                        page_end(15, 1)));
    EXPECT_NE(screen_with("CANNOT OPEN:").find("EXTRA4.TMP"), std::string::npos)
        << "the box of the missing list, waiting for Enter";
    EXPECT_EQ(con::keys_left(), 0u);
    // Ann and John from the birthdays come first, then John again from OCCUPATION.
    EXPECT_EQ(index_entries(), (std::vector<std::pair<int, int>>{{1, 1}, {3, 1}, {1, 1}}));
}

// The page is left at 50 lines, so the list title moves to page 2 with its entry: 4 + 1 = 5 lines.
// On type 3 the heading and the person's name are bold, but the date label is not.
TEST_F(Lists, ItemListTitleThatWouldEndThePageStartsANewOne) {
    start("3");
    write_file("EXTRA0.TMP", crlf("0704July 4|3\n"));
    report.line_count = 46; // 50 after the section title; 50 + 5 > 54
    print_misc_information("0");
    const std::string b = kBoldOn, e = kBoldOff;
    EXPECT_PRINTED(printed(),
                   crlf(misc_title(b, e) + page_end(50, 1) + b + "\n\n        BIRTHDAYS:\n\n" + e +
                        "        July 4" + std::string(26, '.') + " " + b + "ANN SMITH (#3)\n" + e +
                        page_end(5, 2)));
}

// Page 1 holds 4 title lines, a 4-line heading and 48 entries, 56 in all. The continued heading
// takes 4 lines, and with the last 2 entries page 2 holds 6.
TEST_F(Lists, ItemListGoesOnUnderItsTitleOnTheNextPage) {
    std::string lines;
    for (int i = 0; i < 50; ++i) {
        lines += "FARMER|1\n";
    }
    write_file("EXTRA1.TMP", crlf(lines));
    // An empty birthday file adds no heading and raises no box.
    write_file("EXTRA0.TMP", "");
    print_misc_information("0");
    const std::string farmer = "        FARMER" + std::string(26, '.') + " JOHN SMITH (#1)\n";
    std::string expected = misc_title() + "\n\n        OCCUPATION:\n\n";
    for (int i = 0; i < 48; ++i) {
        expected += farmer;
    }
    expected += page_end(56, 1) + "\n        OCCUPATION -continued-\n\n\n" + farmer + farmer +
                page_end(6, 2);
    EXPECT_PRINTED(printed(), crlf(expected));
}

// Only the 4 title lines reach the page.
TEST_F(Lists, EmptyHeadingSkipsItsListEvenWhenTheFileExists) {
    suite_config.item_headings[0].clear();
    write_file("EXTRA0.TMP", "");
    write_file("EXTRA1.TMP", crlf("FARMER|1\n"));
    print_misc_information("0");
    EXPECT_EQ(printed(), crlf(misc_title() + page_end(4, 1)));
    EXPECT_EQ(con::exhausted_reads(), 0) << "no box for the lists without heading";
}

// ---------------------------------------------------------------------------
// Time line.

const char* const kTimeLine = "19000112A|1|0|was born|12 JAN 1900\n"
                              "19010000A|2|0|was born|1901\n"
                              "19240601B|1|2|married|1 JUN 1924\n"
                              "19240601B|2|1|married|1 JUN 1924\n"
                              "19250704A|3|0|was born|4 JUL 1925\n"
                              "19700303C|1|0|died|3 MAR 1970\n";

// This title has the same 4-line layout as the other list titles.
std::string time_title() {
    return "\n\n" + centred("FAMILY TIME LINE") + "\n\n";
}

// "          %12s %c " and the rest of an event line.
std::string event(const std::string& date, const std::string& mark, const std::string& rest) {
    // An empty date gives the bare connector line that follows each event.
    return sp(10) + sp(12 - static_cast<int>(date.size())) + date + " " + mark + rest + "\n";
}

// Records are date and event letter|person|partner|verb|date. The two adjacent copies of the 1-2
// marriage print once, with the partner on an extra line. Page 1 holds 4 title lines, 5 events of
// 2 lines each and 1 partner line, 15 in all.
TEST_F(Lists, TimeLinePrintsEachMarriageOnce) {
    write_file("TIME.TMP", crlf(kTimeLine));
    print_time_line("0");
    EXPECT_PRINTED(printed(),
                   crlf(time_title() + event("12 JAN 1900", "|", " JOHN SMITH (#1) was born") +
                        event("", "|", "") + event("1901", "|", " MARY JONES (#2) was born") +
                        event("", "|", "") + event("1 JUN 1924", "|", " JOHN SMITH (#1) married") +
                        event("", "|", " MARY JONES (#2)") + event("", "|", "") +
                        event("4 JUL 1925", "|", " ANN SMITH (#3) was born") + event("", "|", "") +
                        event("3 MAR 1970", "|", " JOHN SMITH (#1) died") + event("", "|", "") +
                        page_end(15, 1)));
    // A marriage indexes both partners, which gives 6 entries for 5 printed events.
    EXPECT_EQ(index_entries(),
              (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 1}}));
    // The progress line shows the year of the last event read.
    EXPECT_NE(con::screen_text().find("Year: 1970"), std::string::npos) << "the progress";
}

// On type 1 the stream starts with ESC t 1, the event mark is byte 0xCE and the connector is 0xBA.
// The page holds 4 + 3 = 7 lines.
TEST_F(Lists, DoubleLinesAndBoldOnPrintersWithLineCharacters) {
    start("1");
    write_file("TIME.TMP", crlf("19240601B|1|2|married|1 JUN 1924\n"));
    print_time_line("0");
    const std::string b = kBoldOn, e = kBoldOff;
    // The partner's name is bold up to its line end.
    EXPECT_PRINTED(printed(),
                   "\033t\001" + crlf(time_title() +
                                      event("1 JUN 1924", "\xCE",
                                            " " + b + "JOHN SMITH (#1)" + e + " married") +
                                      sp(22) + " \xBA " + b + "MARY JONES (#2)\n" + e + sp(22) +
                                      " \xBA\n" + page_end(7, 1)));
}

// 2-3 and 3-2 are adjacent, so that marriage prints once. 1-4 and 4-1 are separated by them, so it
// prints twice. The page holds 4 + 3 × 3 = 13 lines.
TEST_F(Lists, AnotherMarriageBetweenTheTwoCopiesPrintsItTwice) {
    // Sorted whole lines: the couples 1-4 and 2-3 on one date.
    write_file("TIME.TMP", crlf("19240601B|1|4|married|1 JUN 1924\n"
                                "19240601B|2|3|married|1 JUN 1924\n"
                                "19240601B|3|2|married|1 JUN 1924\n"
                                "19240601B|4|1|married|1 JUN 1924\n"));
    print_time_line("0");
    auto marriage = [](const std::string& a, const std::string& b) {
        return event("1 JUN 1924", "|", " " + a + " married") + event("", "|", " " + b) +
               event("", "|", "");
    };
    EXPECT_PRINTED(printed(),
                   crlf(time_title() + marriage("JOHN SMITH (#1)", "PAT O'NEIL (#4)") +
                        marriage("MARY JONES (#2)", "ANN SMITH (#3)") +
                        marriage("PAT O'NEIL (#4)", "JOHN SMITH (#1)") + page_end(13, 1)));
}

// John's birth is dropped. The marriage prints from John's record because Pat is selected, and
// Pat's own copy is not printed again.
TEST_F(Lists, MarriageOfAnUnselectedPersonToASelectedOne) {
    write_file("TIME.TMP", crlf("19000112A|1|0|was born|12 JAN 1900\n"
                                "19240601B|1|4|married|1 JUN 1924\n"
                                "19240601B|4|1|married|1 JUN 1924\n"));
    book_run.subgroup_letter = "b"; // Pat only
    print_time_line("0");
    EXPECT_PRINTED(printed(),
                   crlf(time_title() + event("1 JUN 1924", "|", " JOHN SMITH (#1) married") +
                        event("", "|", " PAT O'NEIL (#4)") + event("", "|", "") + page_end(7, 1)));
}

// 27 two-line events: 4 + 26 × 2 = 56 lines fill page 1. The continued title takes 4 lines (blank,
// title, "-continued-", blank), one fewer blank than the name list's, and with the last event page
// 2 holds 6.
TEST_F(Lists, TimeLineGoesOnUnderItsTitleOnTheNextPage) {
    std::string lines;
    for (int i = 0; i < 27; ++i) {
        lines += "19000112A|1|0|was born|12 JAN 1900\n";
    }
    write_file("TIME.TMP", crlf(lines));
    print_time_line("0");
    const std::string born =
        event("12 JAN 1900", "|", " JOHN SMITH (#1) was born") + event("", "|", "");
    std::string expected = time_title();
    for (int i = 0; i < 26; ++i) {
        expected += born;
    }
    expected += page_end(56, 1) + "\n" + centred("FAMILY TIME LINE") + "\n" +
                centred("-continued-") + "\n\n" + born + page_end(6, 2);
    EXPECT_PRINTED(printed(), crlf(expected));
}

// The box waits for the scripted Enter. The title's 4 lines and the page end are printed all the
// same.
TEST_F(Lists, MissingTimeLineStillEndsThePage) {
    start("0", "<Enter>");
    print_time_line("0");
    EXPECT_NE(screen_with("CANNOT OPEN:").find("TIME.TMP"), std::string::npos);
    EXPECT_EQ(con::keys_left(), 0u);
    EXPECT_EQ(printed(), crlf(time_title() + page_end(4, 1)));
}

} // namespace
