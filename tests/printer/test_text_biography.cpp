// Title page, biographies and references in process: the title page with
// two-sided spooling (its back left empty), page numbers around it, and the
// person frame of "BIO" and "REF": who is printed when walking and when a
// number is given, headings without entries, contents entries.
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

using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;
using printertest::centred;
using printertest::nl;
using printertest::sp;

namespace {

struct Sections : ::testing::Test {
    TempDir dir;

    void SetUp() override {
        setenv("SOURCE_DATE_EPOCH", "1709294400", 1); // 2024-03-01 12:00 UTC
        write_file("KIN.NAM", crlf("ANN ROSE|1|1900|a\nBEN ROSE|2|1902|b\nCAL ROSE|3|1904|a\n"));
        write_file("DOBS.TMP", crlf("19000000|ANN ROSE|1|1900|a\n"
                                    "19020000|BEN ROSE|2|1902|b\n"
                                    "19040000|CAL ROSE|3|1904|a\n"));
        write_file("KIN.BIO", crlf("|3\nCal's story.\n|\n|2\nBen's story.\n|\n"));
        write_file("BIOCK.TMP", crlf("3\n2\n"));
        start();
    }

    void TearDown() override {
        unsetenv("SOURCE_DATE_EPOCH");
        close_output();
        free_caches();
    }

    void start() {
        printertest::reset_book_run();
        suite_config.base_name = "KIN";
        suite_config.printer_type = "0";
        suite_config.auto_newline = "N";
        suite_config.usa_dates = "N";
        printertest::open_book_run();
    }

    std::string finish() { return printertest::printout(); }
};

std::string heading(const std::string& name) {
    return "\n" + centred(name) + "\n";
}

TEST_F(Sections, BiographiesOfTheSelection) {
    // Walking: only people listed in BIOCK.TMP and in subgroup a, in
    // birth order: Cal (Ann has no biography, Ben is in subgroup b).
    book_run.subgroup_letter = "a";
    print_biographies("0");
    EXPECT_EQ(report.line_count, 4);
    EXPECT_EQ(finish(), crlf(heading("CAL ROSE (#3)") + "\n     Cal's story.\n"));
    EXPECT_EQ(read_file("TABLE.TMP"),
              crlf("             CAL ROSE (#3)" + std::string(60 - 18, '.') + "1\n"));
}

TEST_F(Sections, GivenNumberNeedsNoBiography) {
    // A number given: no has-data check, so Ann gets her heading alone.
    print_biographies("1");
    print_biographies("2");
    EXPECT_EQ(finish(),
              crlf(heading("ANN ROSE (#1)") + heading("BEN ROSE (#2)") + "\n     Ben's story.\n"));
}

TEST_F(Sections, UnselectedOrUnknownNumbersPrintNothing) {
    book_run.subgroup_letter = "b";
    print_biographies("1"); // not in subgroup b
    book_run.subgroup_letter.clear();
    print_biographies("7"); // not in the name list
    EXPECT_EQ(finish(), "");
    EXPECT_FALSE(std::filesystem::exists("TABLE.TMP"));
}

TEST_F(Sections, ShortContentsHaveNoPersons) {
    book_run.long_contents = 0;
    print_biographies("3");
    EXPECT_FALSE(std::filesystem::exists("TABLE.TMP"));
}

TEST_F(Sections, ReferencesWithoutTheirFiles) {
    // No .REF and no REFCK.TMP: nothing when walking, headings for numbers.
    print_references("0");
    EXPECT_EQ(report.line_count, 0);
    print_references("3");
    EXPECT_EQ(finish(), crlf(heading("CAL ROSE (#3)")));
}

// The title page as printed with nothing but a title, day first.
std::string title_page(const std::string& title, const std::string& date) {
    std::string s = nl(10) + sp(15) + std::string(50, '-') + "\n" + sp(17) + std::string(46, '-');
    s += "\n\n\n" + centred(title) + "\n\n\n";
    s += sp(34) + date + "\n\n\n";
    s += sp(17) + std::string(46, '-') + "\n" + sp(15) + std::string(50, '-') + "\n";
    return s + nl(58 - 22) + "\f";
}

TEST_F(Sections, TitlePageIsNotNumbered) {
    report.page_number = 7;
    report_write("x\n");
    report.line_count = 1;
    print_title_page("BOOK", "", "");
    EXPECT_EQ(report.page_number, 7);
    EXPECT_EQ(report.line_count, 0);
    // The title starts its page whatever the count said: it sets it to 0.
    EXPECT_EQ(finish(), crlf("x\n" + title_page("BOOK", "1 MAR 2024")));
}

TEST_F(Sections, TwoSidedTitleSheetHasAnEmptyBack) {
    // Spooling as the two-sided printer sets it up: odd pages to
    // TWOSIDE1.TMP, even pages to TWOSIDE2.TMP.
    close_output();
    suite_config.destination = kSpoolDestination;
    report.odd_stream = dos::open("TWOSIDE1.TMP", "w");
    report.even_stream = dos::open("TWOSIDE2.TMP", "w");
    report.output = report.odd_stream.get();
    book_run.two_sided = "Y";
    suite_config.usa_dates = "Y";
    print_title_page("BOOK", "", "");
    EXPECT_EQ(report.output, report.odd_stream.get());
    EXPECT_EQ(report.page_number, 1);
    report_write("page one\n");
    report.line_count = 1;
    end_page();
    report.odd_stream.reset();
    report.even_stream.reset();
    report.output = nullptr;
    EXPECT_EQ(read_file("TWOSIDE1.TMP"), crlf(title_page("BOOK", "MAR 1 2024") + "page one\n" +
                                              nl(57) + centred("-1-") + "\n\f"));
    EXPECT_EQ(read_file("TWOSIDE2.TMP"), crlf(nl(58) + "\f"));
}

} // namespace
