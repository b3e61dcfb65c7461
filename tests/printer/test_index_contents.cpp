// The back matter in process: index lines (commas, repeats, wrapping), the
// index printed from entries recorded with add_index_entry (one page and
// two, with the continued heading and the person's line started again),
// the table of contents in long form over two roman-numbered pages and
// with odd-page advances, and the bibliography section.
#include "platform/dos_file.h"
#include "printer/book_script.h"
#include "printer/index_contents.h"
#include "printer/reports.h"
#include "shared/config.h"
#include "shared/report_writer.h"
#include "tests/printer/printer_test_util.h"
#include "tests/support/console_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;
using printertest::nl;
using printertest::page_end;
using printertest::sp;

namespace {

// Pages "a,b,c" from first to last.
std::string pages(int first, int last) {
    std::string s;
    for (int p = first; p <= last; ++p) {
        s += (p == first ? "" : ",") + std::to_string(p);
    }
    return s;
}

TEST(IndexLineFormat, CommasRepeatsAndWrapping) {
    IndexLine line;
    EXPECT_EQ(start_index_line(line, "SMITH, ANN", "1"), "        SMITH, ANN (#1) - ");
    EXPECT_EQ(line.column, 26);
    std::string text;
    int wraps = 0;
    for (int p : {3, 3, 7, 7, 3}) {
        bool wrapped = false;
        text += add_index_page(line, static_cast<uint16_t>(p), wrapped);
        wraps += wrapped ? 1 : 0;
    }
    EXPECT_EQ(text, "3,7,3") << "a page repeated directly after itself shows once";
    EXPECT_EQ(wraps, 0);

    // 26 + 2 x 9 + 3 x 8 = 68 after page 17; page 18 would reach 71.
    IndexLine long_line;
    start_index_line(long_line, "SMITH, ANN", "1");
    text.clear();
    for (int p = 1; p <= 40; ++p) {
        bool wrapped = false;
        text += add_index_page(long_line, static_cast<uint16_t>(p), wrapped);
        wraps += wrapped ? 1 : 0;
    }
    EXPECT_EQ(text, pages(1, 17) + ",\n" + sp(16) + pages(18, 35) + ",\n" + sp(16) + pages(36, 40));
    EXPECT_EQ(wraps, 2);

    // Starting again after a page end: no comma before the first page.
    start_index_line(long_line, "SMITH, ANN", "1");
    bool wrapped = false;
    EXPECT_EQ(add_index_page(long_line, 41, wrapped), "41");
    EXPECT_EQ(add_index_page(long_line, 41, wrapped), "");
    EXPECT_EQ(add_index_page(long_line, 0, wrapped), ",0");
}

struct BackMatter : ::testing::Test {
    TempDir dir;

    void SetUp() override { start("0"); }

    void start(const std::string& type) {
        close_output();
        report = ReportWriter{};
        suite_config = SuiteConfig{};
        suite_config.base_name = "DB";
        suite_config.printer_type = type;
        suite_config.auto_newline = "N";
        suite_config.destination = "OUT.PRN";
        printertest::open_book_run();
    }

    std::string finish() { return printertest::printout(); }

    void index_at(int page, const std::string& number) {
        report.page_number = static_cast<int16_t>(page);
        add_index_entry(number);
    }
};

TEST_F(BackMatter, IndexOnOnePageWithBoldNames) {
    start("1");
    write_file("NAMES.TMP", crlf("BROWN, EVE|EVE BROWN|5|1908|B\n"
                                 "SMITH, ANN|ANN SMITH|1|1900|a\n"
                                 "SMITH, ANN|ANN SMITH|1|1900|a\n"
                                 "SMITH, BOB|BOB SMITH|2|1902|\n"
                                 "WEST, CY|CY WEST|7|1910\n"));
    index_at(3, "1");
    index_at(3, "1");
    index_at(3, "5");
    index_at(3, "1");
    index_at(7, "1");
    index_at(4, "5");
    index_at(3, "5");
    index_at(0, "7");
    report.page_number = 10;
    print_index();
    EXPECT_EQ(report.page_number, 11);
    // Bold from before the four blank lines to after the two below the
    // title; the person's head bold, the pages not. Bob has no entries; the
    // repeated name-list line prints nothing more; Cy's line has no flag.
    const std::string want =
        "\033t\001" + crlf("\033G\n\n\n\n" + sp(37) + "INDEX\n\n\033H" +
                           "\033G        BROWN, EVE (#5) - \033H3,4,3\n" +
                           "\033G        SMITH, ANN (#1) - \033H3,7\n" +
                           "\033G        WEST, CY (#7) - \033H0\n" + page_end(9, "-10-"));
    EXPECT_PRINTED(finish(), want);
    EXPECT_NE(read_file("TABLE.TMP").find("        INDEX......"), std::string::npos);
}

TEST_F(BackMatter, IndexOverTwoPagesStartsThePersonAgain) {
    // 49 people with one entry each fill the first page to 55 lines; the
    // 50th has pages 1 to 40: its first line wraps at line 56, the page
    // ends at the next entry, and the line starts again under the
    // continued heading, the first page after the dash without a comma.
    std::string names;
    char line[64];
    for (int i = 1; i <= 49; ++i) {
        std::snprintf(line, sizeof line, "P%02d, X|X P%02d|%d|1900|\n", i, i, i);
        names += line;
        index_at(5, std::to_string(i));
    }
    names += "ZED, LONG|LONG ZED|50||\n";
    write_file("NAMES.TMP", crlf(names));
    for (int p = 1; p <= 40; ++p) {
        index_at(p, "50");
    }
    report.page_number = 20;
    print_index();

    std::string want = "\n\n\n\n" + sp(37) + "INDEX\n\n";
    for (int i = 1; i <= 49; ++i) {
        std::snprintf(line, sizeof line, "        P%02d, X (#%d) - 5\n", i, i);
        want += line;
    }
    want += "        ZED, LONG (#50) - " + pages(1, 17) + ",\n" + sp(16) + "18";
    want += page_end(56, "-20-");
    want += "\n\n\n" + sp(37) + "INDEX\n" + sp(34) + "-continued-\n\n";
    // 26 + 3 x 14 = 68 after page 32.
    want += "        ZED, LONG (#50) - " + pages(19, 32) + ",\n" + sp(16) + pages(33, 40) + "\n";
    want += page_end(8, "-21-");
    EXPECT_PRINTED(finish(), crlf(want));
}

TEST_F(BackMatter, IndexWithoutNamesOrEntries) {
    print_index();
    EXPECT_EQ(finish(), "") << "no NAMES.TMP: no index";
    EXPECT_FALSE(std::filesystem::exists("TABLE.TMP"));

    start("0");
    write_file("NAMES.TMP", crlf("SMITH, ANN|ANN SMITH|1|1900|a\n"));
    report.page_number = 2;
    print_index();
    EXPECT_PRINTED(finish(), crlf("\n\n\n\n" + sp(37) + "INDEX\n\n" + page_end(6, "-2-")));
}

// Contents entries as the reports make them: a heading on page 1, a person
// on page 2 with its separator, the bibliography on 5 and the index on 6.
void record_contents() {
    report.page_number = 1;
    add_contents_entry("THE FAMILY", "");
    add_contents_entry("", "");
    report.page_number = 2;
    add_contents_entry("ANN SMITH", "1");
    add_contents_entry("", "");
    report.page_number = 5;
    add_contents_entry("BIBLIOGRAPHY", "");
    report.page_number = 6;
    add_contents_entry("INDEX", "");
}

std::string dots(int n) {
    return std::string(static_cast<size_t>(n), '.');
}

const std::string kContentsHead = "\n\n\n\n" + sp(31) + "TABLE OF CONTENTS\n\n";
const std::string kPlainRule = "     " + std::string(70, '-') + "\n\n";

TEST_F(BackMatter, ContentsOnARomanPage) {
    record_contents();
    report.page_number = 9;
    report.line_count = 0;
    print_contents();
    EXPECT_EQ(report.page_number, 9) << "the book's numbering goes on where it stood";
    EXPECT_FALSE(report.roman_pages);
    std::string want = kContentsHead + kPlainRule;
    want += "        THE FAMILY" + dots(50) + "1\n\n";
    want += "        \n";
    want += "             ANN SMITH (#1)" + dots(41) + "2\n";
    want += "        \n";
    want += "        BIBLIOGRAPHY" + dots(48) + "5\n\n";
    want += "        INDEX" + dots(55) + "6\n\n";
    want += page_end(17, "-i-");
    EXPECT_PRINTED(finish(), crlf(want));
}

TEST_F(BackMatter, ContentsOverTwoPages) {
    report.page_number = 3;
    for (int i = 1; i <= 60; ++i) {
        add_contents_entry("PERSON " + std::to_string(i), std::to_string(i));
    }
    report.page_number = 8;
    print_contents();
    auto person = [](int i) {
        const std::string text =
            "     PERSON " + std::to_string(i) + " (#" + std::to_string(i) + ")";
        return "        " + text + dots(60 - static_cast<int>(text.size())) + "3\n";
    };
    std::string want = kContentsHead + kPlainRule;
    for (int i = 1; i <= 48; ++i) {
        want += person(i);
    }
    want += page_end(56, "-i-");
    want += "\n\n\n" + sp(31) + "TABLE OF CONTENTS\n" + sp(34) + "-continued-\n\n" + kPlainRule;
    for (int i = 49; i <= 60; ++i) {
        want += person(i);
    }
    want += page_end(20, "-ii-");
    EXPECT_PRINTED(finish(), crlf(want));
    EXPECT_EQ(report.page_number, 8);
}

TEST_F(BackMatter, TwoSidedContentsStartAndEndOnOddPages) {
    // Page 4 holds three lines: it ends, 5 is odd, the contents start. After
    // the one contents page (i) an empty page ii keeps the book's next page
    // on a front.
    book_run.two_sided = "Y";
    report.page_number = 4;
    record_contents();
    report.page_number = 4;
    report_write("a\nb\nc\n");
    report.line_count = 3;
    print_contents();
    EXPECT_EQ(report.page_number, 4);
    std::string want = "a\nb\nc\n" + page_end(3, "-4-");
    want += kContentsHead + kPlainRule;
    want += "        THE FAMILY" + dots(50) + "1\n\n        \n";
    want += "             ANN SMITH (#1)" + dots(41) + "2\n        \n";
    want += "        BIBLIOGRAPHY" + dots(48) + "5\n\n";
    want += "        INDEX" + dots(55) + "6\n\n";
    want += page_end(17, "-i-");
    want += "\n" + page_end(1, "-ii-");
    EXPECT_PRINTED(finish(), crlf(want));
}

TEST_F(BackMatter, ContentsWithoutTheirFile) {
    report.page_number = 6;
    print_contents();
    EXPECT_EQ(report.page_number, 6);
    EXPECT_FALSE(report.roman_pages);
    EXPECT_EQ(finish(), "");
}

TEST_F(BackMatter, ScriptCommandsPrintTheBackMatter) {
    // Entries recorded as the reports record them, then the last two lines
    // of every book script.
    write_file("NAMES.TMP", crlf("SMITH, ANN|ANN SMITH|1|1900|a\n"));
    index_at(2, "1");
    index_at(2, "1");
    index_at(3, "1");
    report.page_number = 4;
    write_file("BOOK.TMP", crlf("INDEX\nCONTENTS\n"));
    {
        dos::StreamPtr script = dos::open("BOOK.TMP", "r");
        interpret_book_script(*script);
    }
    EXPECT_EQ(report.page_number, 5);
    std::string want = "\n\n\n\n" + sp(37) + "INDEX\n\n";
    want += "        SMITH, ANN (#1) - 2,3\n" + page_end(7, "-4-");
    want += kContentsHead + kPlainRule + "        INDEX" + dots(55) + "4\n\n";
    want += page_end(10, "-i-");
    EXPECT_PRINTED(finish(), crlf(want));
}

TEST_F(BackMatter, BibliographySection) {
    start("1");
    write_file("DB.BBL", crlf("@MILLS Tallowby, Ruth. ~IMills~i.\n\n@GAZETTE ~IGazette~i.\n"));
    report.page_number = 4;
    report.line_count = 12; // the page before has ended; the count is reset
    print_bibliography();
    const std::string want =
        "\033t\001" + crlf("\n\n\n\n\033G" + sp(34) + "BIBLIOGRAPHY\033H\n\n" +
                           "\n     Tallowby, Ruth. \0334Mills\0335.\n" + "     \n" +
                           "     \0334Gazette\0335.\n     " + page_end(10, "-4-"));
    EXPECT_PRINTED(finish(), want);
    EXPECT_EQ(read_file("TABLE.TMP"), crlf("        BIBLIOGRAPHY" + dots(48) + "4\n\n"));
}

TEST_F(BackMatter, NoBibliographyFileNoSection) {
    print_bibliography();
    EXPECT_EQ(finish(), "");
    EXPECT_FALSE(std::filesystem::exists("TABLE.TMP"));
}

} // namespace
