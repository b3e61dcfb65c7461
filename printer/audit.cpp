// The audit of missing information ("AUD"): a worksheet listing, for every
// selected person in name order, the facts that the database lacks or that
// look doubtful, each with a blank on which the answer can be written.
// People with nothing to report are left out.
#include "printer/book_script.h"
#include "printer/index_contents.h"
#include "printer/reports.h"
#include "printer/working_files.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/dates.h"
#include "shared/records.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

const char* const kBlank = "_______________";

// A date that needs checking: a question mark, "c" or "C" for circa, or a
// year alone (at most four characters). An empty date is missing instead.
bool doubtful(const std::string& date) {
    return !date.empty() && (date.find('?') != std::string::npos || date[0] == 'c' ||
                             date[0] == 'C' || date.size() <= 4);
}

// Today's date as a date text. The parser reads the first two numbers of
// an all-numeric date in the order of the usa_dates setting, so the text
// is formed in that order.
std::string today_text() {
    char text[32];
    const auto day = static_cast<unsigned>(today_day());
    const auto month = static_cast<unsigned>(today_month());
    const bool usa = suite_config.usa_dates == "Y";
    std::snprintf(text, sizeof text, "%u/%u/%u", usa ? month : day, usa ? day : month,
                  static_cast<unsigned>(today_year()));
    return text;
}

int age_today(const std::string& birth_date) {
    int16_t years = 0;
    int16_t months = 0;
    int16_t days = 0;
    date_difference(birth_date, today_text(), years, months, days);
    return years;
}

// A new page continues the worksheet under its heading.
void audit_page_check() {
    const int16_t before = report.line_count;
    check_page();
    if (before == 0 || report.line_count != 0) {
        return;
    }
    report_write("\n\n");
    set_bold(1);
    center_line("MISSING INFORMATION");
    set_bold(0);
    report_write("\n");
    center_line("-continued-");
    report_write("\n\n");
    add_lines(5);
}

struct AuditedPerson {
    std::string name;
    std::string number;
    bool heading_printed = false;

    void print_heading() {
        if (heading_printed) {
            return;
        }
        heading_printed = true;
        set_bold(1);
        report_printf("        %s (#%s):\n\n", name.c_str(), number.c_str());
        set_bold(0);
        add_index_entry(number);
        add_lines(2);
    }

    // An item of the given number of lines. A person named in it is indexed
    // before the page check, so that the entry carries the item's page.
    void print_item(const std::string& text, int lines, const std::string* indexed = nullptr) {
        print_heading();
        report_write(text);
        add_lines(lines);
        if (indexed != nullptr) {
            add_index_entry(*indexed);
        }
        audit_page_check();
    }
};

// "          WHAT _______________"
std::string item(const std::string& what) {
    return "          " + what + " " + kBlank + "\n";
}

// "          WHAT TO" and "                NAME (#12) _______________"
std::string marriage_item(const std::string& what, const std::string& name,
                          const std::string& number) {
    return "          " + what + " TO\n                " + name + " (#" + number + ") " + kBlank +
           "\n";
}

void check_marriage(AuditedPerson& person, const Marriage& m) {
    if (m.spouse.empty() && m.date.empty() && m.place.empty()) {
        return;
    }
    std::string spouse_name;
    std::string found = m.spouse;
    find_name(spouse_name, found);
    if (doubtful(m.date)) {
        person.print_item(
            marriage_item("CORRECT DATE OF MARRIAGE (" + m.date + ")", spouse_name, m.spouse), 2);
    }
    if (!m.spouse.empty() && !m.date.empty() && !m.place.empty()) {
        return;
    }
    if (m.date.empty()) {
        person.print_item(marriage_item("DATE OF MARRIAGE", spouse_name, m.spouse), 2, &m.spouse);
    }
    if (!m.place.empty()) {
        return;
    }
    person.print_item(marriage_item("PLACE OF MARRIAGE", spouse_name, m.spouse), 2, &m.spouse);
}

void check_death(AuditedPerson& person, const PersonRecord& p) {
    if (doubtful(p.death_date)) {
        person.print_item(item("CORRECT DATE OF DEATH (" + p.death_date + ")"), 1);
    }
    const bool long_gone =
        p.death_date.empty() && p.death_place.empty() && age_today(p.birth_date) > 100;
    if ((!p.death_date.empty() && p.death_place.empty()) || long_gone) {
        person.print_item(item("PLACE OF DEATH"), 1);
    }
    if ((!p.death_place.empty() && p.death_date.empty()) || long_gone) {
        person.print_item(item("DATE OF DEATH"), 1);
    }
}

void audit_person(const std::string& name, const std::string& number) {
    AuditedPerson person{name, number};
    if (!output_is_screen()) {
        show_name_number(name, number);
    }
    if (name.find_first_of("(?") != std::string::npos) {
        person.print_item(item("CORRECT NAME"), 1);
    }
    audit_page_check();
    clear_person();
    if (is_listed(number, "GENCK.TMP")) {
        find_person(number);
    } else {
        // Without a record of the person's own, only the marriages that
        // the spouses' records give are known.
        person.print_heading();
        clear_person();
        add_reciprocal_spouses(number);
    }
    const PersonRecord p = current_person;
    if (p.birth_place.empty()) {
        person.print_item(item("PLACE OF BIRTH"), 1);
    }
    if (doubtful(p.birth_date)) {
        person.print_item(item("CORRECT DATE OF BIRTH (" + p.birth_date + ")"), 1);
    }
    if (p.birth_date.empty()) {
        person.print_item(item("DATE OF BIRTH"), 1);
    }
    if (p.father.empty()) {
        person.print_item(item("FATHER'S NAME"), 1);
    }
    if (p.mother.empty()) {
        person.print_item(item("MOTHER'S NAME"), 1);
    }
    check_death(person, p);
    for (const Marriage& m : p.spouses) {
        check_marriage(person, m);
    }
    if (person.heading_printed) {
        report_write("\n");
        add_lines(1);
    }
    audit_page_check();
}

} // namespace

void print_audit(const std::string&) {
    if (dos::StreamPtr names = dos::open("NAMES.TMP", "r")) {
        report_write("\n\n");
        center_line("MISSING INFORMATION");
        report_write("\n\n");
        add_lines(4);
        std::string key;
        std::string name;
        std::string number;
        std::string birth;
        std::string flag;
        while (report.quit_requested == 0) {
            if (read_field(key, 31, *names) == -1 || read_field(name, 31, *names) == -1 ||
                read_field(number, 6, *names) == -1) {
                break;
            }
            const int d = read_field(birth, 12, *names);
            if (d == -1 || (d != '\n' && read_field(flag, 2, *names) == -1)) {
                break;
            }
            if (is_selected(number)) {
                audit_person(name, number);
            }
        }
    }
    end_page();
    if (report.output != nullptr) {
        report.output->flush();
    }
}
