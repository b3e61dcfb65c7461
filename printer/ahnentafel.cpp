// The Ahnentafel chart ("AHN"): one person and every recorded ancestor,
// generation by generation, numbered as the ancestor table numbers them
// (the person is 1, the father of n is 2n and the mother 2n+1).
//
// Each generation is read from the generation file that the one before
// wrote, "TAFEL.TMP" and "TAFEL1.TMP" in turn, one line per parent:
//   "%05u|%lu|%s"  generation of the child, parent's number, record number
//   "00002|6|14"
#include "platform/dos.h"
#include "printer/index_contents.h"
#include "printer/reports.h"
#include "shared/caches.h"
#include "shared/dates.h"
#include "shared/records.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"
#include "shared/temp_files.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace {

const char* const kGenerationFiles[2] = {"TAFEL.TMP", "TAFEL1.TMP"};

// Generation 32 holds the last numbers that fit in 32 bits: its people
// write no parents, so the chart ends there.
constexpr unsigned kLastGeneration = 32;

void print_chart_heading() {
    const int month = today_month();
    report_printf("\n\n\n     %u ", static_cast<unsigned>(today_day()));
    if (month >= 1 && month <= 12) {
        report_printf("%s ", month_abbreviation(month));
    }
    report_printf("%u            AHNENTAFEL CHART\n", static_cast<unsigned>(today_year()));
    report_write("     " + std::string(71, '='));
    report_write(
        "\n     AHNENTAFEL                                          DATE        DATE   \n");
    report_write("       NUMBER           NAME-#                         OF BIRTH    OF DEATH\n");
    add_lines(7);
}

// With page numbers: check_page, and the heading again on a new page.
void check_chart_page() {
    if (report.page_number == 0) {
        return;
    }
    const int16_t before = report.line_count;
    check_page();
    if (before != 0 && report.line_count == 0) {
        print_chart_heading();
    }
}

void print_generation_rule(unsigned generation) {
    report_write("     " + std::string(71, '-'));
    report_printf("\n                                 GENERATION %u\n\n", generation);
    add_lines(3);
    check_chart_page();
}

// The record number printed at each Ahnentafel number so far: the line of
// descent of number n is n, n/2, n/4 ... 1.
using Chart = std::unordered_map<uint32_t, std::string>;

// A parent already on the person's own line of descent (a person entered as
// his or her own ancestor) would repeat that line for ever: it is left out.
bool on_line_of_descent(const Chart& chart, uint32_t n, const std::string& parent) {
    for (; n != 0; n >>= 1) {
        auto it = chart.find(n);
        if (it != chart.end() && it->second == parent) {
            return true;
        }
    }
    return false;
}

// One person's line; writes the recorded parents to out and returns how
// many (0, 1 or 2).
int print_person(Chart& chart, dos::Stream& out, const std::string& number, unsigned generation,
                 uint32_t n) {
    chart[n] = number;
    find_person(number);
    const PersonRecord& p = current_person;
    const std::string* parents[2] = {&p.father, &p.mother};
    int written = 0;
    for (uint32_t k = 0; k < 2 && generation < kLastGeneration; ++k) {
        if (!parents[k]->empty() && !on_line_of_descent(chart, n, *parents[k])) {
            out.printf("%05u|%lu|%s\n", generation, static_cast<unsigned long>(2 * n + k),
                       parents[k]->c_str());
            ++written;
        }
    }
    std::string name;
    std::string found = number;
    find_name(name, found);
    report_printf("     %10lu %-36s %11s %11s\n", static_cast<unsigned long>(n),
                  (name + "-" + number).c_str(), p.birth_date.c_str(), p.death_date.c_str());
    add_lines(1);
    add_index_entry(number);
    check_chart_page();
    return written;
}

// Prints the generation listed in the input file and writes the next one
// to the output file; returns how many parents were written.
int print_generation(Chart& chart, const char* input, const char* output, unsigned generation) {
    dos::StreamPtr in = dos::open(input, "r");
    if (!in) {
        return 0;
    }
    if (report.page_number != 0 && report.line_count >= 50) {
        end_page();
        print_chart_heading();
    }
    print_generation_rule(generation);
    dos::StreamPtr out = open_reported(output, "w");
    if (!out) {
        return 0;
    }
    int written = 0;
    std::string child_generation;
    std::string ahnentafel;
    std::string number;
    while (read_field(child_generation, 6, *in) != -1 && read_field(ahnentafel, 33, *in) != -1 &&
           read_field(number, 6, *in) != -1) {
        const auto n = static_cast<uint32_t>(std::strtoul(ahnentafel.c_str(), nullptr, 10));
        written += print_person(chart, *out, number, generation, n);
    }
    return written;
}

} // namespace

void print_ahnentafel(const std::string& number) {
    std::string name;
    std::string found = number;
    find_name(name, found);
    if (!output_is_screen()) {
        show_name_number(name, number);
    }
    if (found.empty()) {
        return;
    }
    report.line_count = 0;
    dos::StreamPtr first = open_reported(kGenerationFiles[0], "w");
    if (!first) {
        end_page();
        return;
    }
    print_chart_heading();
    print_generation_rule(1);
    Chart chart;
    int written = print_person(chart, *first, number, 1, 1);
    first.reset();
    if (report.quit_requested != 0) {
        return;
    }
    for (unsigned generation = 1; written != 0 && report.quit_requested == 0;) {
        ++generation;
        const int from = generation % 2 == 0 ? 0 : 1;
        written =
            print_generation(chart, kGenerationFiles[from], kGenerationFiles[1 - from], generation);
    }
    // On a request to quit the generation files stay; the next chart
    // overwrites them.
    if (report.quit_requested != 0) {
        return;
    }
    dos::remove_file(kGenerationFiles[0]);
    dos::remove_file(kGenerationFiles[1]);
    end_page();
}
