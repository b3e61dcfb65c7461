// The book script interpreter in process: its end-of-file rule, bad lines,
// the run state its option lines set, headings and odd pages, the
// selection of people, and the contents and index entries it makes.
#include "platform/console.h"
#include "platform/dos.h"
#include "printer/book_script.h"
#include "printer/index_contents.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/report_writer.h"
#include "tests/support/console_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <vector>

using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;

namespace {

// Name list: flags a, A, none, ab, B.
const std::string kNames = "ANN SMITH|1|1900|a\n"
                           "BOB SMITH|2|1902|A\n"
                           "CAL JONES|3|1904|\n"
                           "DOT JONES|4|1906|ab\n"
                           "EVE BROWN|5|1908|B\n";

// The selection lists as the planner writes them, each in its own order.
const std::string kNamesTmp = "BROWN, EVE|EVE BROWN|5|1908|B\n"
                              "JONES, CAL|CAL JONES|3|1904|\n"
                              "JONES, DOT|DOT JONES|4|1906|ab\n"
                              "SMITH, ANN|ANN SMITH|1|1900|a\n"
                              "SMITH, BOB|BOB SMITH|2|1902|A\n";
const std::string kDobsTmp = "19000000|ANN SMITH|1|1900|a\n"
                             "19020000|BOB SMITH|2|1902|A\n"
                             "19040000|CAL JONES|3|1904|\n"
                             "19060000|DOT JONES|4|1906|ab\n"
                             "19080000|EVE BROWN|5|1908|B\n";
const std::string kNumbersTmp = "00005|EVE BROWN|5|1908|B\n"
                                "00004|DOT JONES|4|1906|ab\n"
                                "00003|CAL JONES|3|1904|\n"
                                "00002|BOB SMITH|2|1902|A\n"
                                "00001|ANN SMITH|1|1900|a\n";

// Each test gets its own temporary directory, and SetUp prepares the first run through start, so a
// test body starts with page 1, birth order and everybody selected.
struct BookScriptTest : ::testing::Test {
    TempDir dir;
    void SetUp() override { start(); }

    // Resets every piece of global state the interpreter reads, in an order that matters:
    // close_output runs before report is replaced, derive_base_files needs base_name already set,
    // and reset_book_run follows a successful open_destination. Tests that loop over cases call it
    // again for each case so settings from one script never carry into the next. A destination of
    // "SCREEN" is used to check the status texts.
    void start(const std::string& destination = "OUT.PRN") {
        close_output();
        report = ReportWriter{};
        free_caches();
        forget_working_file_tables();
        suite_config = SuiteConfig{};
        suite_config.base_name = "DB";
        suite_config.printer_type = "0";
        suite_config.auto_newline = "N";
        suite_config.destination = destination;
        derive_base_files();
        orvtest::fresh_console();
        book_run = BookRunState{};
        ASSERT_EQ(open_destination(), 1);
        reset_book_run();
        write_file("DB.NAM", crlf(kNames));
        write_file("NAMES.TMP", crlf(kNamesTmp));
        write_file("DOBS.TMP", crlf(kDobsTmp));
        write_file("NUMBERS.TMP", crlf(kNumbersTmp));
    }

    // Interprets the script (bytes as on disk) and returns the printout.
    std::string run(const std::string& script) {
        // The script is written as given, without crlf, so each case controls its own line ends,
        // Ctrl-Z bytes and an unended last line.
        write_file("BOOK.TMP", script);
        {
            // The stream lives in an inner block so it goes out of scope once the script has been
            // read.
            dos::StreamPtr in = dos::open("BOOK.TMP", "r");
            interpret_book_script(*in);
        }
        // Flushing lets read_file see everything printed so far. The output can be null, so it is
        // checked first.
        if (report.output != nullptr) {
            report.output->flush();
        }
        // Always returns OUT.PRN, even when start was given another destination; those callers
        // ignore the result.
        return read_file("OUT.PRN");
    }

    // Collects person numbers from next_selected: Walk::Start first, then Walk::Continue until it
    // returns 0, which ends the walk.
    std::vector<int> walk() {
        std::vector<int> people;
        for (uint16_t n = next_selected(Walk::Start); n != 0; n = next_selected(Walk::Continue)) {
            people.push_back(n);
        }
        return people;
    }
};

// Expected heading block: two empty lines, the text centred in 80 columns with the odd space
// dropped, then two more empty lines. For example, "THE SMITH FAMILY" has 16 characters, so (80 -
// 16) / 2 = 32 spaces come before it.
std::string heading(const std::string& text) {
    return "\r\n\r\n" + std::string((80 - text.size()) / 2, ' ') + text + "\r\n\r\n";
}

std::string page_end(int lines_on_page, int number) {
    std::string s;
    for (int i = lines_on_page; i < 58; ++i) {
        s += "\r\n";
    }
    if (number != 0) {
        const std::string label = "-" + std::to_string(number) + "-";
        s += std::string((80 - label.size()) / 2, ' ') + label + "\r\n";
    }
    return s + "\f";
}

} // namespace

// Only lines ended by LF or CR LF are run, and a Ctrl-Z byte ends the script. The sort_order
// values are 0 for birth order, 1 for NUMBER and 2 for NAME. An empty script leaves page 1 and
// birth order.
TEST_F(BookScriptTest, LastLineWithoutLineEndIsNotExecuted) {
    const struct {
        const char* id;
        std::string script;
        int page;
        int sort_order;
        int expand;
    } cases[] = {
        {"all lines ended", "PAGE|5\nSORT|NAME\nEXPAND\n", 5, 2, 1},
        {"argument at the end of the file", "PAGE|5\nSORT|NAME", 5, 0, 0},
        {"keyword at the end of the file", "PAGE|5\nEXPAND", 5, 0, 0},
        {"CR LF line ends", "PAGE|6\r\nSORT|NUMBER\r\n", 6, 1, 0},
        {"Ctrl-Z ends the file", "PAGE|7\n\x1aSORT|NAME\n", 7, 0, 0},
        {"empty script", "", 1, 0, 0},
    };
    for (const auto& c : cases) {
        start();
        run(c.script);
        EXPECT_EQ(report.page_number, c.page) << c.id;
        EXPECT_EQ(book_run.sort_order, c.sort_order) << c.id;
        EXPECT_EQ(book_run.expand, c.expand) << c.id;
    }
    // The unended HEAD|SECOND never runs, so the printout holds one heading and no page end.
    start();
    EXPECT_EQ(run("HEAD|FIRST\nHEAD|SECOND"), heading("FIRST"));
}

// The field reader drops control characters and byte 255, which turns "PA\tGE|1\x012" into
// PAGE|12. It cuts SUBGROUP to one letter and numbers to five digits. A page that is not a number
// gives 0, which turns numbering off. A keyword that is too long matches nothing.
TEST_F(BookScriptTest, BadLinesAreReadAsTheFieldReaderReadsThem) {
    const struct {
        const char* id;
        std::string script;
        int page;
        std::string subgroup;
    } cases[] = {
        {"unknown keyword ignored", "FOO\nPAGE|7\n", 7, ""},
        {"fields after an unknown keyword are read as keywords", "FOO|PAGE|8\n", 8, ""},
        {"keywords are upper case", "page|9\n", 1, ""},
        {"empty lines", "\n\n|\nPAGE|4\n", 4, ""},
        {"control characters dropped",
         "PA\tGE|1\x01"
         "2\r\r\n",
         12, ""},
        {"byte 255 dropped",
         "PAGE|\xff"
         "3\n",
         3, ""},
        {"over-long field cut", "SUBGROUP|xyz\n", 1, "x"},
        {"over-long number cut to five digits", "PAGE|1234567\n", 12345, ""},
        {"non-numeric page turns numbering off", "PAGE|ONE\n", 0, ""},
        {"over-long keyword is no keyword", std::string(100, 'P') + "\nPAGE|2\n", 2, ""},
    };
    for (const auto& c : cases) {
        start();
        run(c.script);
        EXPECT_EQ(report.page_number, c.page) << c.id;
        EXPECT_EQ(book_run.subgroup_letter, c.subgroup) << c.id;
    }
}

// An unknown or lower-case SORT value returns to birth order (0), even after SORT|NAME. An unknown
// TC value leaves the short contents in place. REGISTER undoes NGSQ.
TEST_F(BookScriptTest, OptionLinesSetTheRunState) {
    const struct {
        const char* script;
        int sort_order;
        int long_contents;
        int numbering_style;
    } cases[] = {
        {"SORT|DOB\n", 0, 1, 0},
        {"SORT|NAME\n", 2, 1, 0},
        {"SORT|NUMBER\n", 1, 1, 0},
        {"SORT|name\n", 0, 1, 0},
        {"SORT|\n", 0, 1, 0},
        {"SORT|NAME\nSORT|AGE\n", 0, 1, 0},
        {"TC|SHORT\n", 0, 0, 0},
        {"TC|LONG\n", 0, 1, 0},
        {"TC|SHORT\nTC|WHATEVER\n", 0, 0, 0},
        {"NGSQ\n", 0, 1, 1},
        {"NGSQ\nREGISTER\n", 0, 1, 0},
    };
    for (const auto& c : cases) {
        start();
        run(c.script);
        EXPECT_EQ(book_run.sort_order, c.sort_order) << c.script;
        EXPECT_EQ(book_run.long_contents, c.long_contents) << c.script;
        EXPECT_EQ(book_run.numbering_style, c.numbering_style) << c.script;
    }
}

// The selection follows the planner lists, so NAME order is the NAMES.TMP file order and NUMBER
// order is descending. A subgroup letter is matched case-sensitively against the flags, so "a"
// picks flags "a" and "ab". EXPAND with an empty index selects nobody, and both ALL and SUBGROUP
// replace an EXPAND selection.
TEST_F(BookScriptTest, SelectionByScript) {
    const struct {
        const char* id;
        std::string script;
        std::vector<int> people;
    } cases[] = {
        {"everybody in birth order", "", {1, 2, 3, 4, 5}},
        {"name order", "SORT|NAME\n", {5, 3, 4, 1, 2}},
        {"number order", "SORT|NUMBER\n", {5, 4, 3, 2, 1}},
        {"lower-case subgroup", "SUBGROUP|a\n", {1, 4}},
        {"capital subgroup", "SUBGROUP|A\n", {2}},
        {"empty subgroup selects everybody", "SUBGROUP|\n", {1, 2, 3, 4, 5}},
        {"control characters only", "SUBGROUP|\x01\n", {1, 2, 3, 4, 5}},
        {"ALL after a subgroup", "SUBGROUP|B\nALL\n", {1, 2, 3, 4, 5}},
        {"EXPAND before anybody was printed", "EXPAND\n", {}},
        {"ALL after EXPAND", "EXPAND\nALL\n", {1, 2, 3, 4, 5}},
        {"SUBGROUP after EXPAND", "EXPAND\nSUBGROUP|B\n", {5}},
    };
    for (const auto& c : cases) {
        start();
        run(c.script);
        EXPECT_EQ(walk(), c.people) << c.id;
    }
}

// EXPAND takes a snapshot of the person words in INDEX.TMP, keeping their order and duplicates.
// The walk still comes out in birth order with each person once. Index entries added after the
// snapshot count only after the next EXPAND.
TEST_F(BookScriptTest, ExpandSelectsThePeopleIndexedBeforeIt) {
    add_index_entry("4");
    add_index_entry("2");
    add_index_entry("4");
    run("EXPAND\n");
    // Each 4-byte index entry gives one little-endian person word here, so three entries give six
    // bytes.
    EXPECT_EQ(read_file("EXPAND.TMP"), std::string("\4\0\2\0\4\0", 6));
    add_index_entry("5"); // after the snapshot
    EXPECT_EQ(walk(), (std::vector<int>{2, 4}));
    EXPECT_TRUE(is_selected("0004"));
    EXPECT_FALSE(is_selected("5"));
    run("EXPAND\n");
    EXPECT_EQ(walk(), (std::vector<int>{2, 4, 5}));
    // A half entry at the end of the index is not a person.
    write_file("INDEX.TMP", std::string("\3\0\1\0\5", 5));
    run("EXPAND\n");
    EXPECT_EQ(walk(), (std::vector<int>{3}));
}

// Under a subgroup, a number must be in the name list and carry the flag. After ALL, any number is
// a member, even one that is not listed.
TEST_F(BookScriptTest, MembershipOfSingleNumbers) {
    run("SUBGROUP|a\n");
    EXPECT_TRUE(is_selected("1"));
    EXPECT_TRUE(is_selected("4"));
    EXPECT_FALSE(is_selected("2"));
    EXPECT_FALSE(is_selected("99")) << "not in the name list";
    EXPECT_FALSE(is_selected("12345"));
    run("ALL\n");
    EXPECT_TRUE(is_selected("99"));
    EXPECT_TRUE(is_selected("12345"));
}

// With quit requested, or without DOBS.TMP, the walk yields nothing. It passes over lines whose
// number is empty or 0, and drops a last line that is cut short.
TEST_F(BookScriptTest, WalkEndsOnQuitOrWithoutItsList) {
    report.quit_requested = 1;
    EXPECT_EQ(walk(), std::vector<int>{});
    report.quit_requested = 0;
    dos::remove_file("DOBS.TMP");
    EXPECT_EQ(walk(), std::vector<int>{});
    // Lines without a usable number are passed over.
    write_file("DOBS.TMP", crlf("X|NOBODY||1900|\nY|ZERO|0||\n19080000|EVE BROWN|5|1908|B\n"));
    EXPECT_EQ(walk(), std::vector<int>{5});
    // A walk over a list whose last line is cut short.
    write_file("DOBS.TMP", crlf("19000000|ANN SMITH|1|1900|a\n") + "19020000|BOB SMITH|2|");
    EXPECT_EQ(walk(), std::vector<int>{1});
}

// Number "0", or a non-numeric one such as "ABC", means everybody in walk order. A filter file
// then limits the list to the numbers it names, and the result stays in birth order rather than
// file order. A single number is given back alone, unless the current selection excludes it, as
// with person 3 under SUBGROUP|B.
TEST_F(BookScriptTest, PerPersonFrameSelection) {
    write_file("GENCK.TMP", crlf("4\n2\n"));
    auto people = [&](const std::string& number, const char* filter) {
        std::vector<std::string> got;
        for_each_selected(number, filter, [&](const std::string& n) { got.push_back(n); });
        return got;
    };
    EXPECT_EQ(people("0", nullptr), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(people("0", "GENCK.TMP"), (std::vector<std::string>{"2", "4"}));
    EXPECT_EQ(people("ABC", "GENCK.TMP"), (std::vector<std::string>{"2", "4"}));
    EXPECT_EQ(people("3", "GENCK.TMP"), (std::vector<std::string>{"3"}));
    run("SUBGROUP|B\n");
    EXPECT_EQ(people("3", nullptr), std::vector<std::string>{});
    EXPECT_EQ(people("5", nullptr), std::vector<std::string>{"5"});
}

// The first heading prints at once. Each later heading ends the page first, so the second lands on
// page 2 with 4 lines used. Each heading adds a contents entry with its page, then an empty
// separator entry.
TEST_F(BookScriptTest, HeadingsEndThePageAndEnterTheContents) {
    const std::string out = run("HEAD|THE SMITH FAMILY\nHEAD|THE JONES FAMILY\n");
    EXPECT_EQ(out, heading("THE SMITH FAMILY") + page_end(4, 1) + heading("THE JONES FAMILY"));
    EXPECT_EQ(report.line_count, 4);
    EXPECT_EQ(report.page_number, 2);
    // The heading text and its dots fill 60 columns: 16 characters + 44 dots, then the page
    // number.
    const std::string dots_smith(60 - 16, '.');
    EXPECT_EQ(read_file("TABLE.TMP"),
              crlf("        THE SMITH FAMILY" + dots_smith + "1\n\n        \n" +
                   "        THE JONES FAMILY" + dots_smith + "2\n\n        \n"));
}

// In two-sided mode, a heading that would fall on an even page is preceded by an empty page: one
// line, padding and a numbered footer. With PAGE|0 only the form feed is added. In the ODDPAGE
// case, page 3 is ended, empty page 4 is added and the count reaches 5; the second ODDPAGE finds
// an odd page already started and adds nothing.
TEST_F(BookScriptTest, HeadingsWithPageNumberingOnAndOffTwoSided) {
    const struct {
        const char* id;
        std::string script;
        std::string printout;
        int page;
    } cases[] = {
        {"one-sided", "HEAD|A\nHEAD|B\nHEAD|C\n",
         heading("A") + page_end(4, 1) + heading("B") + page_end(4, 2) + heading("C"), 3},
        {"two-sided: each heading on an odd page", "HEAD|A\nHEAD|B\n",
         heading("A") + page_end(4, 1) + "\r\n" + page_end(1, 2) + heading("B"), 3},
        {"two-sided without page numbers: only an end of page", "PAGE|0\nHEAD|A\nHEAD|B\n",
         heading("A") + page_end(4, 0) + heading("B"), 0},
        {"ODDPAGE one-sided does nothing", "HEAD|A\nODDPAGE\nHEAD|B\n",
         heading("A") + page_end(4, 1) + heading("B"), 2},
        {"ODDPAGE after odd page 3 adds an empty page 4; a second does nothing",
         "PAGE|3\nHEAD|A\nODDPAGE\nODDPAGE\n",
         heading("A") + page_end(4, 3) + "\r\n" + page_end(1, 4), 5},
        {"heading cut to 39 characters", "HEAD|" + std::string(45, 'X') + "\n",
         heading(std::string(39, 'X')), 1},
    };
    for (const auto& c : cases) {
        start();
        // The two_sided setting goes in after start, because start clears book_run.
        if (std::string(c.id).find("two-sided") != std::string::npos ||
            std::string(c.id).find("ODDPAGE after") != std::string::npos) {
            book_run.two_sided = "Y";
        }
        EXPECT_EQ(run(c.script), c.printout) << c.id;
        EXPECT_EQ(report.page_number, c.page) << c.id;
    }
}

// The reports here are given a person who is not in the name list, so
// that they print nobody and the contents hold the separators alone.
TEST_F(BookScriptTest, ReportsAddSeparatorsInLongContentsOnly) {
    // Six report lines put five separator entries into the contents. FORM|BLANK clears blank_form
    // once it is used.
    run("TRAD|99\nDESC|99\nNAML|99\nFORM|BLANK\nGRPS|12345\nAHN|99\n");
    EXPECT_EQ(read_file("TABLE.TMP"), crlf("        \n        \n        \n        \n        \n"));
    EXPECT_EQ(book_run.blank_form, 0) << "the blank form was taken";
    // Removing TABLE.TMP lets the next run's contents be read on their own.
    dos::remove_file("TABLE.TMP");
    // The name list and the blank form above printed pages of their own.
    run("PAGE|1\nTC|SHORT\nTRAD|99\nHEAD|H\nBOX|99\n");
    EXPECT_EQ(read_file("TABLE.TMP"), crlf("        H" + std::string(59, '.') + "1\n\n        \n"));
}

TEST_F(BookScriptTest, StatusTextsOnlyWhenOutputIsNotTheScreen) {
    orvtest::fresh_console("");
    run("FILE|NOTES.TXT\n");
    // The status box: frame in columns 17 and 64, lines centred in 44
    // columns from column 19, the second line on row 11.
    auto box_row = [](int before, const std::string& text) {
        // Each row is 16 spaces, a frame character, 46 inner columns, then a frame character. For
        // "PRINTING", before = 1 + (44 - 8) / 2 = 19; for "NOTES.TXT", 1 + (44 - 9) / 2 = 18.
        return std::string(16, ' ') + "║" + std::string(static_cast<size_t>(before), ' ') + text +
               std::string(46 - static_cast<size_t>(before) - text.size(), ' ') + "║";
    };
    EXPECT_EQ(orvtest::row_text(11), box_row(19, "PRINTING"));
    EXPECT_EQ(orvtest::row_text(12), box_row(18, "NOTES.TXT"));
    run("TRAD|99\n");
    EXPECT_NE(con::screen_text().find("PRINTING TRADITIONAL GENEALOGY"), std::string::npos);

    // With the screen as destination, no status text reaches the console.
    start("SCREEN");
    run("TRAD|99\nDESC|99\n");
    EXPECT_EQ(con::screen_text().find("PRINTING"), std::string::npos);
}

TEST_F(BookScriptTest, CoverMarksTheTitlePagePrinted) {
    EXPECT_EQ(book_run.cover_printed, 0);
    run("COVER|A TITLE|A SUBTITLE|A COMPILER\n");
    EXPECT_EQ(book_run.cover_printed, 1);
}

// A quit already requested stops the run before PAGE|9, so the page stays at 1.
TEST_F(BookScriptTest, QuitStopsBeforeTheNextCommand) {
    report.quit_requested = 1;
    run("PAGE|9\n");
    EXPECT_EQ(report.page_number, 1);
}

// In long contents, a person entry is indented 13 with " (#n)" added, while a heading is indented
// 8. Dots fill up to column 68, then the current page is written, even when it is 0. A heading
// gets an extra empty line after it, an empty entry becomes the bare indent, and text longer than
// 60 characters gets no dots. Short contents drop person entries.
TEST(ContentsEntries, Layout) {
    TempDir dir;
    close_output();
    report = ReportWriter{};
    book_run = BookRunState{};
    report.page_number = 12;
    add_contents_entry("JOHN SMITH", "7");
    add_contents_entry("A HEADING", "");
    add_contents_entry("", "");
    add_contents_entry(std::string(65, 'L'), "");
    report.page_number = 0;
    add_contents_entry("OFF", "");
    book_run.long_contents = 0;
    add_contents_entry("SHORT PERSON", "8");
    add_contents_entry("SHORT HEADING", "");
    EXPECT_EQ(read_file("TABLE.TMP"),
              crlf("             JOHN SMITH (#7)" + std::string(60 - 20, '.') + "12\n" +
                   "        A HEADING" + std::string(60 - 9, '.') + "12\n\n" + "        \n" +
                   "        " + std::string(65, 'L') + "12\n\n" + "        OFF" +
                   std::string(57, '.') + "0\n\n" + "        SHORT HEADING" +
                   std::string(60 - 13, '.') + "0\n\n"));
}

// Each index entry is two little-endian 16-bit words, person then page. For example, 513 = 0x0201
// gives 01 02, and page 258 = 0x0102 gives 02 01. A non-numeric person is written as 0.
TEST(IndexEntries, PersonAndPageAsLittleEndianWords) {
    TempDir dir;
    report = ReportWriter{};
    report.page_number = 258;
    add_index_entry("513");
    report.page_number = 0;
    add_index_entry("ABC");
    EXPECT_EQ(read_file("INDEX.TMP"), std::string("\x01\x02\x02\x01\0\0\0\0", 8));
}
