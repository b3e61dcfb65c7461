// The title page ("COVER"), biographies ("BIO") and references ("REF").
// The title page is framed by double rules and never numbered; biographies
// and references print a centred bold heading "NAME (#12)" and the
// person's entries, one person after another without page breaks.
#include "printer/book_script.h"
#include "printer/index_contents.h"
#include "printer/reports.h"
#include "printer/text_printer.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/dates.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"

#include <cstdio>

namespace {

// spaces, then a rule of n characters: 205 on printers with box-drawing
// characters, "-" on the others.
void write_rule(int spaces, int n) {
    const int c = suite_config.printer_type == "1" || suite_config.printer_type == "2" ? 205 : '-';
    for (int i = 0; i < spaces; ++i) {
        report_put(' ');
    }
    for (int i = 0; i < n; ++i) {
        report_put(c);
    }
}

// "BIO" and "REF": the heading and the entries of each person handled.
void print_entries(const std::string& number, const char* check_list, const std::string& file) {
    const bool walking = decimal_value(number) == 0;
    for_each_selected(number, check_list, [&](const std::string& person) {
        std::string name;
        std::string found = person;
        find_name(name, found);
        if (found.empty()) {
            return;
        }
        if (walking && !output_is_screen()) {
            show_name_number(name, person);
        }
        add_contents_entry(name, person);
        report_write("\n");
        add_lines(1);
        set_bold(1);
        center_line(name + " (#" + person + ")");
        set_bold(0);
        report_write("\n");
        add_lines(1);
        print_entry(person, file);
    });
}

} // namespace

void print_title_page(const std::string& title, const std::string& subtitle,
                      const std::string& compiler) {
    // The title page carries no number and does not count as a page.
    const int16_t page = report.page_number;
    report.page_number = 0;
    report.line_count = 0;
    report_write("\n\n\n\n\n\n\n\n\n\n");
    add_lines(10);
    write_rule(15, 50);
    report_write("\n");
    write_rule(17, 46);
    add_lines(1);
    report_write("\n\n\n");
    add_lines(3);
    set_bold(1);
    center_line(title);
    set_bold(0);
    report_write("\n\n\n");
    add_lines(3);
    if (!subtitle.empty()) {
        center_line(subtitle);
        report_write("\n\n\n");
        add_lines(3);
    }
    if (!compiler.empty()) {
        center_line("compiled by");
        report_write("\n\n\n");
        add_lines(3);
        set_bold(1);
        center_line(compiler);
        set_bold(0);
        report_write("\n\n\n");
        add_lines(3);
    }
    const int month = today_month();
    const char* abbreviation = month_abbreviation(month);
    report_write("                                  ");
    if (suite_config.usa_dates == "Y") {
        report_printf("%s %u %u\n\n\n", abbreviation, static_cast<unsigned>(today_day()),
                      static_cast<unsigned>(today_year()));
    } else {
        report_printf("%u %s %u\n\n\n", static_cast<unsigned>(today_day()), abbreviation,
                      static_cast<unsigned>(today_year()));
    }
    add_lines(3);
    write_rule(17, 46);
    report_write("\n");
    write_rule(15, 50);
    report_write("\n");
    add_lines(2);
    end_page();
    if (book_run.two_sided == "Y" && !output_is_screen() && report.even_stream &&
        report.odd_stream) {
        // The back of the title sheet stays empty.
        report.output = report.even_stream.get();
        report_write("\n");
        add_lines(1);
        end_page();
        report.output = report.odd_stream.get();
    }
    report.page_number = page;
}

void print_biographies(const std::string& number) {
    print_entries(number, "BIOCK.TMP", base_files.biographies);
}

void print_references(const std::string& number) {
    print_entries(number, "REFCK.TMP", base_files.references);
}
