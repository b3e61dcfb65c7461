// Helpers shared by the printer tests: text padding, page ends and the
// start and end of an in-process book run.
#include "tests/printer/printer_test_util.h"

#include "printer/book_script.h"
#include "printer/reports.h"
#include "printer/working_files.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/report_writer.h"
#include "tests/support/console_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace printertest {

std::string nl(int n) {
    return std::string(static_cast<size_t>(n), '\n');
}

std::string sp(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

std::string centred(const std::string& s) {
    // Worked example: "-3-" has 3 characters, so (80 - 3) / 2 = 38 leading spaces; "-123-" gets
    // (80 - 5) / 2 = 37.
    return sp(static_cast<int>((80 - s.size()) / 2)) + s;
}

std::string left(const std::string& s, std::size_t w) {
    return s.size() < w ? s + std::string(w - s.size(), ' ') : s;
}

std::string right(const std::string& s, std::size_t w) {
    return s.size() < w ? std::string(w - s.size(), ' ') + s : s;
}

std::string page_end(int lines, const std::string& label) {
    return nl(58 - lines) + centred(label) + "\n\f";
}

std::string page_end(int lines, int page) {
    return page_end(lines, "-" + std::to_string(page) + "-");
}

void reset_book_run() {
    // The output is closed before the writer state is replaced with a fresh one.
    close_output();
    report = ReportWriter{};
    free_caches();
    forget_working_file_tables();
    suite_config = SuiteConfig{};
    suite_config.destination = "OUT.PRN";
}

void open_book_run(const std::string& keys) {
    derive_base_files();
    orvtest::fresh_console(keys);
    book_run = BookRunState{};
    // An ASSERT_EQ failure in a void helper returns from this helper only; the calling test goes
    // on.
    ASSERT_EQ(open_destination(), 1);
    report.page_number = 1;
    report.line_count = 0;
}

std::string printout() {
    // Closing before reading makes the file read back hold the whole printout.
    close_output();
    return orvtest::read_file("OUT.PRN");
}

void end_book_run() {
    close_output();
    free_caches();
    forget_working_file_tables();
}

} // namespace printertest
