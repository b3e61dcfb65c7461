// The date audit (F6 on the BOOK OUTLINE): birth dates of the name list and
// the records reconciled, then "AUDIT OF INVALID DATES" printed through the
// output engine, one bold header per person and a warning per finding.
//
//   Printed for a person born 1 JAN 1800 who died 2 JAN 1901 (bold header):
//           JOHN SMITH (#1):
//
//             *** RECORDS SHOW A LIFE SPAN OF 101 YEARS ***
//               Date of birth (1 JAN 1800) or death (2 JAN 1901) may be wrong.
//
#include "planner/outline.h"
#include "planner/screens.h"
#include "shared/birth_dates.h"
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

// A person's age difference above this many years is suspicious.
constexpr int kLongestSpan = 100;
// A person starting below this line starts a new page.
constexpr int kLastStartLine = 50;

// The audit's run state: whether the title has been printed and whether
// the current person's header is still to come.
struct Audit {
    bool reported = false;
    bool header_pending = true;
    bool warned = false;
    std::string name;
    std::string number;
};

int years_between(const std::string& earlier, const std::string& later) {
    int16_t years = 0;
    int16_t months = 0;
    int16_t days = 0;
    date_difference(earlier, later, years, months, days);
    return years;
}

void print_title() {
    if (report.line_count != 0) {
        end_page();
    }
    report_write("\n\n");
    set_bold(1);
    center_line("AUDIT OF INVALID DATES");
    set_bold(0);
    report_write("\n");
    center_line(suite_config.base_name);
    report_write("\n\n");
    add_lines(5);
}

// Prints the warning lines of one finding under the person's header; the
// header comes again after a page break.
template <class... Lines> void warn(Audit& a, const Lines&... lines) {
    if (a.header_pending) {
        if (!a.reported) {
            print_title();
            a.reported = true;
        }
        set_bold(1);
        report_printf("        %s (#%s):\n\n", a.name.c_str(), a.number.c_str());
        set_bold(0);
        add_lines(2);
    }
    (report_write(lines), ...);
    add_lines(static_cast<int>(sizeof...(lines)));
    check_page();
    a.header_pending = report.line_count == 0;
    a.warned = true;
}

std::string format_line(const char* fmt, const std::string& a, const std::string& b) {
    char line[160];
    std::snprintf(line, sizeof line, fmt, a.c_str(), b.c_str());
    return line;
}

std::string years_line(const char* fmt, int years) {
    char line[96];
    std::snprintf(line, sizeof line, fmt, static_cast<unsigned>(years));
    return line;
}

void check_life_span(Audit& a, const std::string& born, const std::string& died) {
    if (born.empty() || died.empty()) {
        return;
    }
    const int years = years_between(born, died);
    if (years < 0) {
        warn(a, "          *** RECORDS SHOW DEATH BEFORE BIRTH ***\n",
             format_line("            Date of birth (%s) or death (%s) is wrong.\n", born, died));
    } else if (years > kLongestSpan) {
        warn(a, years_line("          *** RECORDS SHOW A LIFE SPAN OF %u YEARS ***\n", years),
             format_line("            Date of birth (%s) or death (%s) may be wrong.\n", born,
                         died));
    }
}

// parent is "FATHER'S" or "MOTHER'S"; the parent's birth date comes from
// the name list.
void check_parent(Audit& a, const std::string& born, const std::string& parent_number,
                  const char* parent) {
    if (parent_number.empty()) {
        return;
    }
    std::string parent_name;
    std::string found = parent_number;
    find_name(parent_name, found);
    const std::string parent_born = found_birth_date;
    const int years = years_between(parent_born, born);
    std::string finding;
    if (years < 0) {
        finding = std::string("          *** RECORDS SHOW BIRTH BEFORE ") + parent + " BIRTH ***\n";
    } else if (years > kLongestSpan) {
        finding = years_line("          *** RECORDS SHOW BIRTH %u YEARS AFTER ", years) + parent +
                  " BIRTH ***\n";
    } else {
        return;
    }
    warn(a, finding,
         format_line("            Date of birth (%s) or date of birth (%s)\n", born, parent_born),
         format_line("            for %s (#%s) is wrong.\n", parent_name, parent_number));
}

void check_marriage(Audit& a, const std::string& born, const std::string& died, const Marriage& m) {
    if ((m.spouse.empty() && m.date.empty() && m.place.empty()) || (born.empty() && died.empty())) {
        return;
    }
    if (years_between(born, m.date) < 0) {
        warn(a, "          *** RECORDS SHOW MARRIAGE BEFORE BIRTH ***\n",
             format_line("            Date of birth (%s) or marriage (%s) is wrong.\n", born,
                         m.date));
    }
    if (years_between(m.date, died) < 0) {
        warn(a, "          *** RECORDS SHOW MARRIAGE AFTER DEATH ***\n",
             format_line("            Date of marriage (%s) or death (%s) is wrong.\n", m.date,
                         died));
    }
}

// Every check of the current record; the person's birth date is the name
// list's.
void audit_person(Audit& a) {
    const PersonRecord& p = current_person;
    a.name.clear();
    std::string found = a.number;
    find_name(a.name, found);
    const std::string born = found_birth_date;
    if (!output_is_screen()) {
        show_name_number(a.name, a.number);
    }
    a.header_pending = true;
    a.warned = false;
    check_life_span(a, born, p.death_date);
    check_parent(a, born, p.father, "FATHER'S");
    check_parent(a, born, p.mother, "MOTHER'S");
    for (const Marriage& m : p.spouses) {
        check_marriage(a, born, p.death_date, m);
    }
    if (a.warned && !a.header_pending) {
        report_write("\n");
        add_lines(1);
    }
}

// Prints the audit of every record; 1 when at least one person was
// reported, else 0.
int audit_records() {
    report.page_number = 1;
    report.line_count = 0;
    Audit a;
    if (dos::StreamPtr in = dos::open(base_files.records, "r")) {
        for (;;) {
            if (report.line_count > kLastStartLine) {
                end_page();
            }
            if (report.quit_requested != 0) {
                break;
            }
            if (read_field(a.number, width::Number + 1, *in) == dos::kEof ||
                read_person(*in) == dos::kEof) {
                break;
            }
            audit_person(a);
        }
    }
    if (report.line_count != 0) {
        end_page();
    }
    if (report.output != nullptr) {
        report.output->flush();
    }
    return a.reported ? 1 : 0;
}

// Prints the audit to the destination opened afresh, inside a status box
// that shows whose record is being read; true when the output went to the
// screen.
bool print_audit() {
    status_box("", "AUDITING DATA FILES FOR INVALID DATES", "", "");
    const bool opened = open_destination() == 1;
    const bool on_screen = output_is_screen();
    if (opened && audit_records() == 1 && report.quit_requested == 0) {
        message_box("INVALID DATES FOUND", "DATES SHOULD BE CHECKED BEFORE PRINTING", "",
                    "Press ENTER to continue", 1);
    }
    close_output();
    status_box("", "", "", "");
    return on_screen;
}

} // namespace

void date_audit() {
    // Each audit may be stopped on its own: a quit from an earlier audit
    // does not stop this one.
    report.quit_requested = 0;
    bool screen_used = output_is_screen();
    status_box("COMPARING DATES OF BIRTH IN", "NAME LIST AND .GEN FILE", "", "");
    reconcile_birth_dates(ReconcileScreens::Boxes);
    status_box("", "", "", "");
    if (report.quit_requested == 0) {
        screen_used = print_audit() || screen_used;
    } else {
        close_output();
    }
    if (screen_used) {
        // The printout, or the fall-back to the screen, cleared the outline.
        draw_outline();
    }
}
