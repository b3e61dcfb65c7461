// Two-sided printing in process: spooling odd and even pages apart, the
// replay of both sides (with a title sheet and without), the questions
// between and after the sides, reprints of sheets and pages, stopping,
// and the set-up and print commands where they cannot do their work.
#include "platform/console.h"
#include "platform/dos_faults.h"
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

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;
using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using printertest::centred;

namespace {

// A page holding one line of text, as end_page finishes it: padded to 58
// lines, its number centred on line 59, a form feed. body() is the same
// without the form feed.
std::string body(int n) {
    return crlf("P" + std::to_string(n) + "\n" + std::string(57, '\n') +
                centred("-" + std::to_string(n) + "-") + "\n");
}
std::string page(int n) {
    return body(n) + "\f";
}

// The title sheet: the title page (no number) and its empty back.
std::string title_front() {
    return crlf("TITLE\n" + std::string(57, '\n')) + "\f";
}
std::string title_back() {
    return crlf(std::string(58, '\n')) + "\f";
}

struct TwoSidedPrint : ::testing::Test {
    TempDir dir;

    void SetUp() override { start("OUT.PRN"); }

    void TearDown() override {
        dos::reset_faults();
        unsetenv("ORV_LPT1");
        close_output();
        report.odd_stream.reset();
        report.even_stream.reset();
        free_caches();
    }

    void start(const std::string& destination, const std::string& auto_newline = "N") {
        printertest::reset_book_run();
        suite_config.base_name = "KIN";
        suite_config.printer_type = "0";
        suite_config.auto_newline = auto_newline;
        suite_config.destination = destination;
        printertest::open_book_run();
    }

    // n pages of one line each, "P" and the page number, as the reports
    // end them.
    static void print_pages(int n) {
        for (int i = 0; i < n; ++i) {
            report_write("P" + std::to_string(report.page_number) + "\n");
            report.line_count = 1;
            end_page();
        }
    }

    // A title sheet as the title page prints it while spooling.
    static void print_title_sheet() {
        const int16_t page_number = report.page_number;
        report.page_number = 0;
        report_write("TITLE\n");
        report.line_count = 1;
        end_page();
        report.output = report.even_stream.get();
        report_write("\n");
        report.line_count = 1;
        end_page();
        report.output = report.odd_stream.get();
        report.page_number = page_number;
        book_run.cover_printed = 1;
    }

    // The screens while keys were asked for or polled, each change once.
    std::vector<std::string> screens;

    // "TWOSIDE|PRINT" with the keys typed from then on (the spooling polls
    // the keyboard too).
    void print_spooled(const std::string& keys) {
        ASSERT_TRUE(con::headless_load_script(keys));
        con::headless_on_wait([this] {
            std::string s = con::screen_text();
            if (screens.empty() || screens.back() != s) {
                screens.push_back(s);
            }
        });
        two_sided_command("PRINT");
        con::headless_on_wait({});
    }

    // The first screen seen that shows the text, or "".
    std::string screen_with(const std::string& text) const {
        for (const std::string& s : screens) {
            if (s.find(text) != std::string::npos) {
                return s;
            }
        }
        return "";
    }

    std::string printed() { return printertest::printout(); }
};

TEST_F(TwoSidedPrint, SetUpSpoolsOddPagesAndEvenPagesApart) {
    two_sided_command("SETUP");
    EXPECT_EQ(book_run.two_sided, "Y");
    EXPECT_EQ(suite_config.destination, "TWOSIDE.TMP");
    EXPECT_EQ(report.output, report.odd_stream.get());
    EXPECT_NE(orvtest::row_text(11).find("PLEASE WAIT WHILE PRINTOUT"), std::string::npos)
        << con::screen_text();
    EXPECT_NE(orvtest::row_text(12).find("IS SPOOLED TO DISK..."), std::string::npos);
    print_pages(5);
    report.odd_stream->flush();
    report.even_stream->flush();
    EXPECT_EQ(read_file("TWOSIDE1.TMP"), page(1) + page(3) + page(5));
    EXPECT_EQ(read_file("TWOSIDE2.TMP"), page(2) + page(4));
    EXPECT_EQ(read_file("OUT.PRN"), "") << "nothing reaches the destination while spooling";
}

TEST_F(TwoSidedPrint, PrintsTheFirstSideThenTheSecondAndKeepsTheSpoolFiles) {
    two_sided_command("SETUP");
    print_pages(4);
    print_spooled("<Esc>");
    EXPECT_EQ(book_run.two_sided, "N");
    EXPECT_EQ(suite_config.destination, "OUT.PRN");
    EXPECT_EQ(report.output, report.destination_stream.get());
    EXPECT_FALSE(report.odd_stream);
    EXPECT_FALSE(report.even_stream);
    // A disk file needs no turning of the paper: the one question is the
    // reprint, answered with Esc.
    EXPECT_NE(screen_with("PRINTING FIRST SIDE"), "");
    EXPECT_NE(screen_with("PRINTING SECOND SIDE"), "");
    EXPECT_NE(screen_with("REPRINT (SOME OR ALL?)"), "");
    EXPECT_EQ(screen_with("REVERSE THE PAPER"), "");
    EXPECT_EQ(con::keys_left(), 0u);
    EXPECT_EQ(con::exhausted_reads(), 0);
    EXPECT_EQ(printed(), page(1) + page(3) + page(2) + page(4));
    EXPECT_EQ(read_file("TWOSIDE1.TMP"), page(1) + page(3));
    EXPECT_EQ(read_file("TWOSIDE2.TMP"), page(2) + page(4));
}

TEST_F(TwoSidedPrint, TitleSheetIsTheFirstPageOfEachSide) {
    two_sided_command("SETUP");
    print_title_sheet();
    print_pages(3);
    print_spooled("<Esc>");
    EXPECT_EQ(printed(), title_front() + page(1) + page(3) + title_back() + page(2));
}

TEST_F(TwoSidedPrint, SetUpStringGoesOutBeforeTheReplay) {
    suite_config.printer_type = "2";
    ASSERT_EQ(open_destination(), 1);
    two_sided_command("SETUP");
    print_pages(2);
    print_spooled("<Esc>");
    EXPECT_EQ(printed(), "\033(10U" + page(1) + page(2));
}

TEST_F(TwoSidedPrint, LastPageIsFinishedOnItsSideBeforeTheReplay) {
    two_sided_command("SETUP");
    print_pages(1);
    report_write("P2\n");
    report.line_count = 1;
    print_spooled("<Esc>");
    EXPECT_EQ(report.line_count, 0);
    EXPECT_EQ(printed(), page(1) + page(2));
}

TEST_F(TwoSidedPrint, PrinterThatAddsLineFeedsGetsBareLineFeeds) {
    start("OUT.PRN", "Y");
    two_sided_command("SETUP");
    print_pages(2);
    print_spooled("<Esc>");
    std::string expected = page(1) + page(2);
    std::string lf;
    for (char c : expected) {
        if (c != '\r') {
            lf += c;
        }
    }
    EXPECT_EQ(printed(), lf);
}

// A reprint after the whole book, and what it sends: a form feed counts
// with the page after it, so a reprinted page starts with the form feed
// that ended the page before it on its side and stops before its own.
struct Reprint {
    const char* id;
    const char* keys; // after "Y<Enter>" to "REPRINT (SOME OR ALL?)", all read
    std::string sent;
};

TEST_F(TwoSidedPrint, ReprintsOfPagesAndSheets) {
    const Reprint cases[] = {
        {"sheet 3-4", "3<Enter>4<Enter><Enter>N<Enter>", "\f" + body(3) + "\f" + body(4)},
        {"page 4 alone: second side only", "4<Enter>4<Enter><Enter>N<Enter>", "\f" + body(4)},
        {"page 3 alone: first side only", "3<Enter>3<Enter><Enter>N<Enter>", "\f" + body(3)},
        {"2-3 widened to the sheets 1-4", "2<Enter>3<Enter><Enter>N<Enter>",
         body(1) + "\f" + body(3) + body(2) + "\f" + body(4)},
        {"presets: 1 and 2", "<Enter><Enter><Enter>N<Enter>", body(1) + body(2)},
        {"an end below the start is raised to it", "4<Enter>2<Enter><Enter>N<Enter>",
         "\f" + body(4)},
        {"a start below -1 stops", "-2<Enter>", ""},
        {"Esc at the start stops", "<Esc>", ""},
        {"Esc at the end stops", "3<Enter><Esc>", ""},
        {"Esc before printing stops", "3<Enter>4<Enter><Esc>", ""},
    };
    for (const Reprint& c : cases) {
        SCOPED_TRACE(c.id);
        fs::remove("OUT.PRN");
        start("OUT.PRN");
        two_sided_command("SETUP");
        print_pages(4);
        print_spooled(std::string("Y<Enter>") + c.keys);
        EXPECT_EQ(con::keys_left(), 0u);
        EXPECT_EQ(con::exhausted_reads(), 0);
        EXPECT_PRINTED(printed(), page(1) + page(3) + page(2) + page(4) + c.sent);
        close_output();
        report.odd_stream.reset();
        report.even_stream.reset();
    }
}

TEST_F(TwoSidedPrint, ReprintOfTheTitleSheet) {
    // Side counts: title -1 and its back 0; -1 to 0 is the title sheet.
    two_sided_command("SETUP");
    print_title_sheet();
    print_pages(2);
    print_spooled("Y<Enter>-1<Enter>0<Enter><Enter><Esc>");
    const std::string front = title_front();
    const std::string back = title_back();
    EXPECT_PRINTED(printed(), front + page(1) + back + page(2) + front.substr(0, front.size() - 1) +
                                  back.substr(0, back.size() - 1));
}

TEST_F(TwoSidedPrint, PrinterPortAsksToTurnThePaperOver) {
    setenv("ORV_LPT1", "PORT.OUT", 1);
    start("LPT1");
    two_sided_command("SETUP");
    print_pages(3);
    print_spooled("x<Enter><Esc>");
    const std::string s = screen_with("REVERSE THE PAPER IN YOUR PRINTER");
    EXPECT_NE(s.find("REVERSE THE PAPER IN YOUR PRINTER"), std::string::npos) << s;
    EXPECT_NE(s.find("PRESS ENTER TO CONTINUE"), std::string::npos) << s;
    // The progress of each side: the count after each form feed.
    EXPECT_NE(screen_with("Page: 3"), "");
    EXPECT_NE(screen_with("Page: 5").find("PRINTING FIRST SIDE"), std::string::npos);
    EXPECT_NE(screen_with("Page: 4").find("PRINTING SECOND SIDE"), std::string::npos);
    EXPECT_EQ(con::keys_left(), 0u);
    close_output();
    EXPECT_EQ(read_file("PORT.OUT"), page(1) + page(3) + page(2));
}

TEST_F(TwoSidedPrint, QuitStopsTheSideAndSkipsTheSecond) {
    // Esc and "Y" at the first form feed: that form feed still goes out.
    two_sided_command("SETUP");
    print_pages(4);
    print_spooled("<poll><Esc>Y<Enter><Esc>");
    EXPECT_EQ(report.quit_requested, 0) << "cleared for the reprint question";
    EXPECT_NE(screen_with("QUIT PRINTING?"), "");
    EXPECT_EQ(screen_with("PRINTING SECOND SIDE"), "");
    EXPECT_NE(screen_with("REPRINT (SOME OR ALL?)"), "");
    EXPECT_EQ(printed(), page(1));
}

TEST_F(TwoSidedPrint, MissingSpoolFileStopsThePrinting) {
    two_sided_command("SETUP");
    print_pages(2);
    fs::remove("TWOSIDE2.TMP");
    print_spooled("<Enter>");
    EXPECT_NE(screen_with("CANNOT OPEN:").find("TWOSIDE2.TMP"), std::string::npos);
    EXPECT_EQ(con::keys_left(), 0u);
    EXPECT_EQ(con::exhausted_reads(), 0) << "no reprint question";
    EXPECT_EQ(printed(), page(1));
}

TEST_F(TwoSidedPrint, FailedSetUpKeepsPrintingOneSided) {
    ASSERT_TRUE(con::headless_load_script("<snap><Enter>"));
    dos::faults().fail_open_at = dos::faults().opens + 2; // "TWOSIDE2.TMP"
    two_sided_command("SETUP");
    dos::reset_faults();
    ASSERT_EQ(con::headless_snaps().size(), 1u);
    EXPECT_NE(con::headless_snaps()[0].find("TWOSIDE2.TMP"), std::string::npos);
    EXPECT_EQ(book_run.two_sided, "N");
    EXPECT_EQ(suite_config.destination, "OUT.PRN");
    EXPECT_EQ(report.output, report.destination_stream.get());
    print_pages(2);
    // Nothing was spooled, so the print command has nothing to replay and
    // leaves the printout alone.
    two_sided_command("PRINT");
    EXPECT_EQ(con::exhausted_reads(), 0);
    EXPECT_EQ(printed(), page(1) + page(2));
}

TEST_F(TwoSidedPrint, SecondSetUpAndOtherWordsChangeNothing) {
    two_sided_command("SETUP");
    dos::Stream* odd = report.output;
    print_pages(1);
    two_sided_command("SETUP");
    two_sided_command("setup");
    two_sided_command("");
    EXPECT_EQ(report.odd_stream.get(), odd);
    EXPECT_EQ(report.output, report.even_stream.get());
    print_pages(1);
    print_spooled("<Esc>");
    EXPECT_EQ(suite_config.destination, "OUT.PRN");
    EXPECT_EQ(printed(), page(1) + page(2));
}

} // namespace
