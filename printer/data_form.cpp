// The data forms ("FORM"): one page per person with every value of the
// record in labelled fields, underscores wherever a value is missing, the
// person's references and biography, and ruled lines to the end of the
// page; "FORM|BLANK" prints one form with underscores only.
#include "printer/book_script.h"
#include "printer/index_contents.h"
#include "printer/reports.h"
#include "printer/text_printer.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/records.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"

#include <string>

namespace {

// A missing value prints as a line of underscores of its field's width.
std::string or_blank(const std::string& value, int width) {
    return value.empty() ? std::string(static_cast<size_t>(width), '_') : value;
}

bool is_blank(const std::string& value) {
    return !value.empty() && value.find_first_not_of('_') == std::string::npos;
}

// A person named on the form by number: the number as given and the name
// from the name list, or both empty for a number that is not in it.
struct NamedPerson {
    std::string name;
    std::string number;
};

NamedPerson look_up(const std::string& number) {
    if (number.empty()) {
        return {};
    }
    std::string name;
    std::string found = number;
    find_name(name, found);
    if (found.empty()) {
        return {};
    }
    return {name, number};
}

// Name and number of the form's lines, missing ones as underscores.
NamedPerson shown(const NamedPerson& p) {
    return {or_blank(p.name, width::Name), or_blank(p.number, width::Number)};
}

// Everything a form shows, looked up before any line is printed.
struct FormValues {
    NamedPerson person;
    NamedPerson father;
    NamedPerson mother;
    NamedPerson spouses[4];
    PersonRecord record;
};

FormValues form_values(const std::string& number) {
    FormValues v;
    clear_person();
    if (!number.empty()) {
        v.person = look_up(number);
        if (find_person(number) == 0) {
            clear_person();
        }
        v.record = current_person;
        v.father = look_up(v.record.father);
        v.mother = look_up(v.record.mother);
        for (int i = 0; i < 4; ++i) {
            v.spouses[i] = look_up(v.record.spouses[i].spouse);
        }
    }
    return v;
}

// The labelled fields, the items under their headings and two empty lines:
//   "        NAME: JOHN SMITH                                       (# 1    )"
void print_fields(const FormValues& v) {
    const PersonRecord& r = v.record;
    const NamedPerson person = shown(v.person);
    const NamedPerson mother = shown(v.mother);
    const NamedPerson father = shown(v.father);
    report_write("\n\n");
    report_printf("        NAME: %-31s                  (# %-5s)\n", person.name.c_str(),
                  person.number.c_str());
    report_write("\n");
    report_printf("        PLACE OF BIRTH: %-25s      DATE: %-12s\n",
                  or_blank(r.birth_place, width::Place).c_str(),
                  or_blank(r.birth_date, width::Date).c_str());
    report_printf("        PLACE OF DEATH: %-25s      DATE: %-12s\n",
                  or_blank(r.death_place, width::Place).c_str(),
                  or_blank(r.death_date, width::Date).c_str());
    report_printf("        MOTHER'S NAME: %-31s         (# %-5s)\n", mother.name.c_str(),
                  mother.number.c_str());
    report_printf("        FATHER'S NAME: %-31s         (# %-5s)\n", father.name.c_str(),
                  father.number.c_str());
    for (int i = 0; i < 4; ++i) {
        const NamedPerson spouse = shown(v.spouses[i]);
        report_write("\n");
        report_printf("        SPOUSE'S NAME: %-31s         (# %-5s)\n", spouse.name.c_str(),
                      spouse.number.c_str());
        report_printf("        PLACE OF MARRIAGE: %-25s   DATE: %-12s\n",
                      or_blank(r.spouses[i].place, width::Place).c_str(),
                      or_blank(r.spouses[i].date, width::Date).c_str());
    }
    report_write("\n");
    add_lines(21);
    for (int i = 0; i < 5; ++i) {
        const std::string& heading = suite_config.item_headings[i];
        if (!heading.empty()) {
            report_printf("        %-32s %-32s\n", heading.c_str(),
                          or_blank(r.items[i], width::Item).c_str());
            add_lines(1);
        }
    }
    report_write("\n\n");
    add_lines(2);
}

// A rule, then the bold section title alone on its line.
void print_part_heading(const char* title) {
    report_write("\n\n");
    print_rule();
    set_bold(1);
    report_printf("\n                                   %s\n\n", title);
    set_bold(0);
    add_lines(5);
}

// Ruled lines until check_page ends the page.
void fill_page() {
    for (;;) {
        check_page();
        if (report.line_count == 0) {
            return;
        }
        report_write("     " + std::string(70, '_') + "\n");
        add_lines(1);
    }
}

// One form; an empty number gives the blank form.
void print_form(const std::string& number) {
    report.quit_requested = 0;
    const FormValues v = form_values(number);
    print_fields(v);
    const NamedPerson person = shown(v.person);
    if (!is_blank(person.name) && !is_blank(person.number)) {
        print_part_heading("REFERENCES");
        print_entry(number, base_files.references);
        print_part_heading("BIOGRAPHY");
        print_entry(number, base_files.biographies);
    }
    fill_page();
}

} // namespace

void print_data_form(const std::string& number) {
    if (book_run.blank_form != 0) {
        print_form("");
        // A blank form is printed once, whatever the selection.
        book_run.blank_form = 0;
        return;
    }
    for_each_selected(number, nullptr, [](const std::string& person) {
        const NamedPerson p = look_up(person);
        if (p.number.empty()) {
            return;
        }
        if (!output_is_screen()) {
            show_name_number(p.name, person);
        }
        end_page();
        add_contents_entry(p.name, person);
        print_form(person);
    });
}
