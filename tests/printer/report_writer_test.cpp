// The report output engine: destinations, page ends with padding and page
// numbers, emphasis codes per printer type, line ends, the screen pause,
// the keyboard poll and two-sided page routing.
#include "platform/console.h"
#include "shared/config.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"
#include "tests/support/console_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using orvtest::read_file;
using orvtest::TempDir;

namespace {

// A fresh engine writing to OUT.PRN in the current directory.
void start_engine(const std::string& printer_type = "0", const std::string& auto_newline = "N",
                  const std::string& destination = "OUT.PRN", const std::string& keys = "") {
    // The previous destination is closed before the writer and configuration are replaced, and the
    // console is rebuilt with the key script before the printer type, line-end choice and
    // destination are set on the fresh configuration.
    close_output();
    report = ReportWriter{};
    suite_config = SuiteConfig{};
    orvtest::fresh_console(keys);
    suite_config.printer_type = printer_type;
    suite_config.auto_newline = auto_newline;
    suite_config.destination = destination;
}

std::string finish_engine() {
    close_output();
    return read_file("OUT.PRN");
}

// n report lines "Ln\r\n" as a report writes them, counted and checked.
void write_lines(int n, int per_check = 1) {
    // With per_check above 1 the count rises in steps: n = 60 and per_check = 5 give line_count 5,
    // 10, ... 55, 60, so check_page sees 55 and then 60 and never 56.
    for (int i = 1; i <= n; i += per_check) {
        for (int k = 0; k < per_check; ++k) {
            report_printf("L%d\n", i + k);
        }
        report.line_count = static_cast<int16_t>(report.line_count + per_check);
        check_page();
    }
}

// The expected text uses CR LF because the engine runs with auto_newline "N", which turns each
// "\n" into "\r\n".
std::string lines(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) {
        s += "L" + std::to_string(i) + "\r\n";
    }
    return s;
}

std::string blank_lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += "\r\n";
    }
    return s;
}

std::string spaces(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

} // namespace

// Zero and negative numbers have no numeral and give an empty string.
TEST(RomanNumeral, LowerCaseNumerals) {
    const struct {
        int n;
        const char* roman;
    } cases[] = {{1, "i"},    {3, "iii"},      {4, "iv"},         {9, "ix"},
                 {14, "xiv"}, {40, "xl"},      {49, "xlix"},      {90, "xc"},
                 {400, "cd"}, {944, "cmxliv"}, {1994, "mcmxciv"}, {3888, "mmmdccclxxxviii"},
                 {0, ""},     {-3, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(roman_numeral(c.n), c.roman) << c.n;
    }
}

// Trace of the first case: check_page ends page 3 when the count reaches 56, pads with 58 - 56 = 2
// blank lines, puts "-3-" after (80 - 3) / 2 = 38 spaces, adds a form feed, resets the count to 0
// and moves to page 4.
TEST(EndPage, PadsTo58LinesAndCentresTheNumberOnLine59) {
    struct Case {
        const char* id;
        int page;
        bool roman;
        int lines; // written, checked after every per_check lines
        int per_check;
        std::string expected;
        int next_page;
    } cases[] = {
        {"numbered page 3 ends after 56 lines", 3, false, 56, 1,
         lines(1, 56) + blank_lines(2) + spaces(38) + "-3-\r\n\f", 4},
        {"roman page 4", 4, true, 56, 1, lines(1, 56) + blank_lines(2) + spaces(38) + "-iv-\r\n\f",
         5},
        {"roman page 40", 40, true, 56, 1,
         lines(1, 56) + blank_lines(2) + spaces(38) + "-xl-\r\n\f", 41},
        {"page 123", 123, false, 56, 1, lines(1, 56) + blank_lines(2) + spaces(37) + "-123-\r\n\f",
         124},
        {"numbering off ends after 59 lines, no padding", 0, false, 59, 1, lines(1, 59) + "\f", 0},
        {"a report passing the limit gets no padding", 7, false, 60, 5,
         lines(1, 60) + spaces(38) + "-7-\r\n\f", 8},
    };
    for (const Case& c : cases) {
        TempDir dir;
        start_engine();
        ASSERT_EQ(open_destination(), 1) << c.id;
        // Page 0 turns numbering off: the page runs to 59 lines and ends with a bare form feed,
        // staying page 0. A count that jumps past the limit, as 60 does, gets its label at once
        // without padding.
        report.page_number = static_cast<int16_t>(c.page);
        report.roman_pages = c.roman;
        write_lines(c.lines, c.per_check);
        EXPECT_EQ(report.line_count, 0) << c.id;
        EXPECT_EQ(report.page_number, c.next_page) << c.id;
        EXPECT_EQ(finish_engine(), c.expected) << c.id;
    }
}

// end_page on a page with nothing written returns 0 and prints nothing. After three lines the
// first call pads with 58 - 3 = 55 blank lines, and the second call finds an empty page again.
TEST(EndPage, ShortLastPageIsPaddedAndAnEmptyPageNeverPrinted) {
    TempDir dir;
    start_engine();
    ASSERT_EQ(open_destination(), 1);
    report.page_number = 1;
    EXPECT_EQ(end_page(), 0);
    EXPECT_EQ(report.page_number, 1) << "an empty page keeps its number";
    write_lines(3);
    end_page();
    end_page();
    EXPECT_EQ(report.page_number, 2);
    EXPECT_EQ(finish_engine(), lines(1, 3) + blank_lines(55) + spaces(38) + "-1-\r\n\f");
}

TEST(EndPage, PagesFollowEachOtherWithRisingNumbers) {
    TempDir dir;
    start_engine();
    ASSERT_EQ(open_destination(), 1);
    report.page_number = 1;
    write_lines(60);
    end_page();
    EXPECT_EQ(report.page_number, 3);
    EXPECT_EQ(finish_engine(), lines(1, 56) + blank_lines(2) + spaces(38) + "-1-\r\n\f" +
                                   lines(57, 60) + blank_lines(54) + spaces(38) + "-2-\r\n\f");
}

// Only "N" gives CR LF line ends; "Y", an empty setting and any other value leave "\n" as it is.
TEST(Destination, AutoNewlineChoosesTextOrBinaryLineEnds) {
    const struct {
        const char* auto_newline;
        const char* expected;
    } cases[] = {{"N", "A\r\n"}, {"Y", "A\n"}, {"", "A\n"}, {"X", "A\n"}};
    for (const auto& c : cases) {
        TempDir dir;
        start_engine("0", c.auto_newline);
        ASSERT_EQ(open_destination(), 1);
        report_write("A\n");
        EXPECT_EQ(finish_engine(), c.expected) << "auto_newline '" << c.auto_newline << "'";
    }
}

// Types 1 and 2 send a setup string when the destination opens, and 3 and 4 send the same emphasis
// codes without it. Types 0 and 7 send nothing, so only the plain "x" bytes remain.
TEST(Destination, EmphasisCodesOfEachPrinterType) {
    struct Case {
        const char* type;
        std::string setup, bold, underline, italic; // on then off, around "x"
    } cases[] = {
        {"0", "", "xx", "xx", "xx"},
        {"1", "\033t\001", "\033Gx\033Hx", "\033-1x\033-0x", "\0334x\0335x"},
        {"2", "\033(10U", "\033(s3Bx\033(s0Bx", "\033&d0Dx\033&d@x", "\033(s1Sx\033(s0Sx"},
        {"3", "", "\033Gx\033Hx", "\033-1x\033-0x", "\0334x\0335x"},
        {"4", "", "\033(s3Bx\033(s0Bx", "\033&d0Dx\033&d@x", "\033(s1Sx\033(s0Sx"},
        {"7", "", "xx", "xx", "xx"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        start_engine(c.type);
        ASSERT_EQ(open_destination(), 1);
        for (void (*set)(int) : {set_bold, set_underline, set_italic}) {
            set(1);
            report_write("x");
            set(0);
            report_write("x");
            set(2); // neither on nor off: nothing
        }
        EXPECT_EQ(finish_engine(), c.setup + c.bold + c.underline + c.italic) << "type " << c.type;
    }
}

// Both screen names switch the printer type to "0" while opening, so the bold request adds nothing
// and row 1 shows the text alone.
TEST(Destination, ScreenForcesPlainPrinterAndSendsNoCodes) {
    for (const char* dest : {"SCREEN", "CON"}) {
        TempDir dir;
        start_engine("1", "N", dest);
        EXPECT_EQ(open_destination(), 1);
        EXPECT_TRUE(output_is_screen());
        EXPECT_EQ(suite_config.printer_type, "0") << dest;
        set_bold(1);
        report_write("HELLO");
        EXPECT_EQ(orvtest::row_text(1), "HELLO") << dest;
    }
}

// The missing directory makes the open fail. open_destination returns 0, switches to the screen
// and the plain type, and shows a box naming the path, which is snapped before the scripted Enter.
TEST(Destination, UnopenableDestinationFallsBackToTheScreen) {
    TempDir dir;
    start_engine("2", "N", "NODIR/OUT.PRN", "<snap><Enter>");
    EXPECT_EQ(open_destination(), 0);
    EXPECT_TRUE(output_is_screen());
    EXPECT_EQ(suite_config.printer_type, "0");
    ASSERT_EQ(con::headless_snaps().size(), 1u);
    const std::string& box = con::headless_snaps()[0];
    EXPECT_NE(box.find("CANNOT OPEN:"), std::string::npos);
    EXPECT_NE(box.find("NODIR/OUT.PRN"), std::string::npos);
    EXPECT_NE(box.find("PRESS ENTER TO CONTINUE"), std::string::npos);
}

// The port name maps to the file named by ORV_LPT2. The variable is set before the destination
// opens and removed only after the output is closed. Type 3 has no setup string, so the file
// starts with the text.
TEST(Destination, PrinterPortGoesToItsSink) {
    TempDir dir;
    setenv("ORV_LPT2", "PORT2.OUT", 1);
    start_engine("3", "N", "LPT2");
    ASSERT_EQ(open_destination(), 1);
    report_write("A\n");
    set_bold(1);
    close_output();
    unsetenv("ORV_LPT2");
    EXPECT_EQ(read_file("PORT2.OUT"), "A\r\n\033G");
}

// Bytes from put_raw_byte get no line-end translation, so this '\n' stays a bare LF. They land
// between the buffered texts in the order of the calls.
TEST(Output, RawBytesKeepTheirPlaceAmongBufferedText) {
    TempDir dir;
    start_engine();
    ASSERT_EQ(open_destination(), 1);
    report_write("ab\n");
    put_raw_byte('\n');
    put_raw_byte(0x1B);
    report_write("c");
    EXPECT_EQ(finish_engine(), "ab\r\n\n\033c");
}

// The padding is (80 - length) / 2 spaces, rounded down. 3 and 4 both give 38, 78 gives 1, and 79
// or longer gives none, so a 95-character line prints unchanged.
TEST(Output, CenterLine) {
    const struct {
        size_t length;
        int spaces;
    } cases[] = {{0, 40}, {1, 39}, {3, 38}, {4, 38}, {78, 1}, {79, 0}, {80, 0}, {95, 0}};
    for (const auto& c : cases) {
        TempDir dir;
        start_engine();
        ASSERT_EQ(open_destination(), 1);
        const std::string text(c.length, 'T');
        center_line(text);
        EXPECT_EQ(finish_engine(), spaces(c.spaces) + text) << c.length;
    }
}

TEST(ScreenPause, EveryTwentyLinesWithThePromptThenAClearScreen) {
    // Each pause: 'x' is typed into the one-character field, the screen is
    // taken, Enter goes on. The fifth pause finds no keys: Esc stops.
    TempDir dir;
    start_engine("0", "N", "SCREEN", "x<snap><Enter>x<snap><Enter>x<snap><Enter>x<snap><Enter>");
    ASSERT_EQ(open_destination(), 1);
    report.page_number = 1;
    int written = 0;
    while (report.quit_requested == 0 && written < 100) {
        ++written;
        report_printf("LINE %d\n", written);
        ++report.line_count;
        check_page();
    }
    EXPECT_EQ(written, 100);
    EXPECT_EQ(report.quit_requested, 1);
    EXPECT_EQ(report.page_number, 6);
    const auto& snaps = con::headless_snaps();
    ASSERT_EQ(snaps.size(), 4u);
    for (int pause = 0; pause < 4; ++pause) {
        std::string rows;
        for (int i = 1; i <= 20; ++i) {
            rows += "LINE " + std::to_string(pause * 20 + i) + "\n";
        }
        rows += "\n        Press <ENTER> to continue x";
        EXPECT_EQ(snaps[static_cast<size_t>(pause)], orvtest::screen(rows)) << "pause " << pause;
    }
    EXPECT_EQ(orvtest::row_text(1), "") << "the last pause cleared the screen";
}

// After one line the pause puts the prompt on row 3, and Enter alone continues without a quit.
TEST(ScreenPause, PromptInThePromptColour) {
    TempDir dir;
    start_engine("0", "N", "SCREEN", "<Enter>");
    ASSERT_EQ(open_destination(), 1);
    report_write("A\n");
    screen_pause();
    EXPECT_EQ(orvtest::row_text(3), "        Press <ENTER> to continue _");
    EXPECT_EQ(orvtest::row_attrs(3, 9, 1), "0B");
    EXPECT_EQ(report.quit_requested, 0);
}

// Each case runs twice on a fresh engine. The first calls poll_quit directly; the second goes
// through check_page on an open destination, which records a quit in quit_requested and leaves
// unread keys in the script.
TEST(PollQuit, KeysDuringPrinting) {
    struct Case {
        const char* id;
        const char* keys;
        int result;
        uint16_t quit; // after check_page
        size_t keys_left;
    } cases[] = {
        {"no key", "", 0, 0, 0},
        {"a key that is not typed ahead waits", "A", 0, 0, 1},
        {"any other key is returned", "<poll>A", 'A', 0, 0},
        {"Ctrl-S waits for the next key", "<poll><CtrlS>B", 19, 0, 0},
        {"Esc then Y stops", "<poll><Esc>Y<Enter>", 27, 1, 0},
        {"Esc then y (upper-cased) stops", "<poll><Esc>y<Enter>", 27, 1, 0},
        {"Esc then Enter keeps the N", "<poll><Esc><Enter>", 0, 0, 0},
        {"Esc then Esc keeps the N", "<poll><Esc><Esc>", 0, 0, 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        start_engine("0", "N", "OUT.PRN", c.keys);
        // A key without <poll> before it is not typed yet, so nothing is read and the key is still
        // left. Ctrl-S returns 19 after taking the key that follows it.
        EXPECT_EQ(poll_quit(), c.result) << c.id;
        EXPECT_FALSE(dialog_mode) << c.id;
        start_engine("0", "N", "OUT.PRN", c.keys);
        ASSERT_EQ(open_destination(), 1);
        check_page();
        EXPECT_EQ(report.quit_requested, c.quit) << c.id;
        EXPECT_EQ(con::keys_left(), c.keys_left) << c.id;
    }
}

// The snap is taken while the question is showing, before Y answers it.
TEST(PollQuit, QuitQuestionShowsInTheInputBox) {
    TempDir dir;
    start_engine("0", "N", "OUT.PRN", "<poll><Esc><snap>Y<Enter>");
    poll_quit();
    ASSERT_EQ(con::headless_snaps().size(), 1u);
    EXPECT_NE(con::headless_snaps()[0].find("QUIT PRINTING?"), std::string::npos);
}

// After the question is answered on the screen destination, the next line lands on row 3 below the
// two earlier ones.
TEST(PollQuit, ScreenPrintingGoesOnWhereItWasAfterTheQuestion) {
    TempDir dir;
    start_engine("0", "N", "SCREEN", "<poll><Esc><Enter>");
    ASSERT_EQ(open_destination(), 1);
    report_write("LINE 1\nLINE 2\n");
    report.line_count = 2;
    check_page();
    report_write("LINE 3\n");
    EXPECT_EQ(orvtest::row_text(3), "LINE 3");
    EXPECT_EQ(orvtest::row_text(11), "") << "the box is gone";
}

TEST(TwoSided, PagesGoToTheSpoolFileOfTheirParity) {
    TempDir dir;
    start_engine();
    suite_config.destination = kSpoolDestination;
    report.odd_stream = dos::open("TWOSIDE1.TMP", "w");
    report.even_stream = dos::open("TWOSIDE2.TMP", "w");
    report.output = report.odd_stream.get();
    report.page_number = 1;
    for (int page = 1; page <= 3; ++page) {
        report_printf("PAGE %d\n", page);
        // A count of 58 needs no padding, so each file holds only the page text and its label.
        report.line_count = 58;
        end_page();
    }
    EXPECT_EQ(report.output, report.even_stream.get());
    report.odd_stream.reset();
    report.even_stream.reset();
    report.output = nullptr;
    const std::string label[4] = {"", spaces(38) + "-1-\r\n\f", spaces(38) + "-2-\r\n\f",
                                  spaces(38) + "-3-\r\n\f"};
    EXPECT_EQ(read_file("TWOSIDE1.TMP"), "PAGE 1\r\n" + label[1] + "PAGE 3\r\n" + label[3]);
    EXPECT_EQ(read_file("TWOSIDE2.TMP"), "PAGE 2\r\n" + label[2]);
}
