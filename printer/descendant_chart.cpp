// The tabular descendant chart ("DESC"): a person and every recorded
// descendant, one line each, generation by generation, built breadth first
// through the two alternating generation files "DESC.TMP" and "DESC1.TMP".
//
// Generation file: "%lu|%s" the parent's chart number, the child's number:
//   "3|12"
// Person line: chart number, parent's chart number, name-number, the name
// list's birth date and the record's death date:
//   "         4    2 JOHN SMITH-12                        12 JAN 1900  3 MAR 1970"
#include "platform/dos.h"
#include "printer/book_script.h"
#include "printer/index_contents.h"
#include "printer/person_pages.h"
#include "printer/reports.h"
#include "shared/caches.h"
#include "shared/dates.h"
#include "shared/records.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"
#include "shared/temp_files.h"

#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace {

const char* const kGenerationFiles[2] = {"DESC.TMP", "DESC1.TMP"};

// What the chart takes from "GEN.TMP": the death date of every record with
// a number, and each parent's children in file (birth) order. The file
// does not change while the book prints, so a chart command reads it once
// instead of once per printed person; the lines printed are the same.
struct ChartRecords {
    std::unordered_map<std::string, std::vector<std::string>> deaths;
    std::unordered_map<std::string, std::vector<std::string>> children;
};

// Each record as the chart reads it: number, birth date, birth place, death
// date, death place, father, mother; the rest of the line skipped.
ChartRecords read_chart_records() {
    ChartRecords records;
    dos::StreamPtr in = dos::open("GEN.TMP", "r");
    if (!in) {
        return records;
    }
    static constexpr int kSizes[7] = {6, 12, 25, 12, 25, 6, 6};
    std::string f[7];
    for (;;) {
        int d = 0;
        for (int i = 0; i < 7 && d != -1; ++i) {
            d = read_field(f[i], kSizes[i], *in);
        }
        if (d == -1) {
            return records;
        }
        if (d == '|') {
            skip_line(*in);
        }
        records.deaths[f[0]].push_back(f[3]);
        records.children[f[5]].push_back(f[0]);
        if (f[6] != f[5]) {
            records.children[f[6]].push_back(f[0]);
        }
    }
}

// One chart in progress. Chart numbers run 1, 2, 3 in print order; who
// holds each number and through which parent is kept, so that a person
// recorded as his or her own descendant is not listed again below himself
// (the chart would otherwise never end).
struct Chart {
    const ChartRecords& records;
    uint32_t number = 1;
    std::vector<std::string> person_of{""};
    std::vector<uint32_t> parent_of{0};
};

// Eight lines: date and title, the double rule, the column captions.
void print_chart_heading() {
    const int month = today_month();
    report_printf("\n\n\n     %u ", static_cast<unsigned>(today_day()));
    if (month >= 1 && month <= 12) {
        report_printf("%s ", month_abbreviation(month));
    }
    report_printf("%u", static_cast<unsigned>(today_year()));
    report_write("               TABULAR DESCENDANT CHART\n");
    report_write("     " + std::string(71, '='));
    report_write(
        "\n     CHART  PARENT'S                                     DATE        DATE   \n");
    report_write("     NUMBER CHART #     NAME-#                         OF BIRTH    OF DEATH\n\n");
    add_lines(8);
}

void print_generation_rule(uint16_t generation) {
    report_write("     " + std::string(71, '-'));
    report_printf("\n                                 GENERATION %u\n\n",
                  static_cast<unsigned>(generation));
    add_lines(3);
}

// With page numbers, a full page is ended and the next one starts with
// the chart heading again.
void check_chart_page() {
    if (report.page_number != 0) {
        check_page();
        if (report.line_count == 0) {
            print_chart_heading();
        }
    }
}

bool is_on_line_of(const Chart& chart, uint32_t holder, const std::string& number) {
    for (uint32_t c = holder; c != 0; c = chart.parent_of[c]) {
        if (chart.person_of[c] == number) {
            return true;
        }
    }
    return false;
}

// One person's line; the children go to the next generation's file.
// Returns how many were written.
uint32_t print_person_line(Chart& chart, dos::Stream& next, const std::string& number,
                           uint32_t parent) {
    std::string name;
    std::string found = number;
    find_name(name, found);
    const std::string birth = found_birth_date;
    report_printf("     %5lu", static_cast<unsigned long>(chart.number));
    if (parent != 0) {
        report_printf("%5lu", static_cast<unsigned long>(parent));
    } else {
        report_write("     ");
    }
    report_printf(" %-36s %11s", (name + "-" + number).c_str(), birth.c_str());
    add_index_entry(number);
    chart.person_of.push_back(number);
    chart.parent_of.push_back(parent);
    uint32_t written = 0;
    if (auto it = chart.records.deaths.find(number); it != chart.records.deaths.end()) {
        for (const std::string& death : it->second) {
            report_printf(" %11s", death.c_str());
        }
    }
    if (auto it = chart.records.children.find(number); it != chart.records.children.end()) {
        for (const std::string& child : it->second) {
            if (!is_on_line_of(chart, chart.number, child)) {
                next.printf("%lu|%s\n", static_cast<unsigned long>(chart.number), child.c_str());
                ++written;
            }
        }
    }
    ++chart.number;
    report_write("\n");
    add_lines(1);
    check_chart_page();
    return written;
}

// Prints the people of the input file and writes their children to the
// output file; returns how many children were written.
uint32_t print_generation(Chart& chart, const char* input, const char* output,
                          uint16_t generation) {
    dos::StreamPtr in = dos::open(input, "r");
    if (!in) {
        return 0;
    }
    if (report.page_number != 0 && report.line_count >= 50) {
        end_page();
        print_chart_heading();
    }
    print_generation_rule(generation);
    check_chart_page();
    dos::StreamPtr out = open_reported(output, "w");
    if (!out) {
        return 0;
    }
    uint32_t written = 0;
    std::string parent;
    std::string number;
    while (read_field(parent, 33, *in) != -1 && read_field(number, 6, *in) != -1) {
        written +=
            print_person_line(chart, *out, number, std::strtoul(parent.c_str(), nullptr, 10));
    }
    return written;
}

void remove_generation_files() {
    dos::remove_file(kGenerationFiles[0]);
    dos::remove_file(kGenerationFiles[1]);
}

void print_chart(const std::string& root, const ChartRecords& records) {
    std::string name;
    std::string found = root;
    find_name(name, found);
    if (found.empty()) {
        return;
    }
    report.line_count = 0;
    Chart chart{records};
    dos::StreamPtr first = open_reported(kGenerationFiles[0], "w");
    if (!first) {
        remove_generation_files();
        end_page();
        return;
    }
    print_chart_heading();
    print_generation_rule(1);
    uint32_t written = print_person_line(chart, *first, root, 0);
    first.reset();
    // Generation 2 reads "DESC.TMP" into "DESC1.TMP", 3 back again, and so on.
    uint16_t generation = 1;
    while (written != 0 && report.quit_requested == 0) {
        ++generation;
        const int from = generation % 2 == 0 ? 0 : 1;
        written =
            print_generation(chart, kGenerationFiles[from], kGenerationFiles[1 - from], generation);
    }
    if (written != 0) {
        // Stopped by the user: the run's clean-up removes the files.
        return;
    }
    remove_generation_files();
    end_page();
}

} // namespace

void print_descendant_chart(const std::string& number) {
    const ChartRecords records = read_chart_records();
    for_each_person_page(number, nullptr, [&](const std::string& person, const std::string&) {
        print_chart(person, records);
    });
}
