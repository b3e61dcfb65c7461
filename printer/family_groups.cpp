// The family group records ("GRPS"): for each couple of "GRP1.TMP" in which
// the person is husband or wife, a page with the husband, the wife and
// their children from "GEN.TMP", each with dates, places, parents and
// spouses, every person printed by name and number and entered in the index.
//
// "GRP1.TMP" and "GEN.TMP" do not change while the printer runs; each
// "GRPS" command reads them once and answers every couple from memory.
#include "printer/book_script.h"
#include "printer/index_contents.h"
#include "printer/person_pages.h"
#include "printer/reports.h"
#include "printer/text_printer.h"
#include "shared/caches.h"
#include "shared/records.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Couple {
    std::string husband;
    std::string wife;
};

// What one "GRPS" command reads: the couples, each couple's place in that
// list by both partners, and the records of "GEN.TMP" (birth order) by
// their father and mother.
struct GroupTables {
    std::vector<Couple> couples;
    std::unordered_map<long, std::vector<size_t>> couples_of;
    bool have_records = false;
    std::vector<PersonRecord> records;
    std::unordered_map<std::string, std::vector<size_t>> children_of;
};

std::string parents_key(const std::string& father, const std::string& mother) {
    return father + '|' + mother;
}

void read_couples(GroupTables& t) {
    dos::StreamPtr in = dos::open("GRP1.TMP", "r");
    if (!in) {
        return;
    }
    Couple c;
    while (read_field(c.husband, 6, *in) != -1 && read_field(c.wife, 6, *in) != -1) {
        const size_t i = t.couples.size();
        t.couples_of[decimal_value(c.husband)].push_back(i);
        if (decimal_value(c.wife) != decimal_value(c.husband)) {
            t.couples_of[decimal_value(c.wife)].push_back(i);
        }
        t.couples.push_back(c);
    }
}

void read_records(GroupTables& t) {
    dos::StreamPtr in = dos::open("GEN.TMP", "r");
    if (!in) {
        return;
    }
    t.have_records = true;
    PersonRecord r;
    while (read_field(r.number, width::Number + 1, *in) != -1 && read_record_fields(r, *in) != -1) {
        t.children_of[parents_key(r.father, r.mother)].push_back(t.records.size());
        t.records.push_back(r);
    }
}

// The name of a number from the name list; empty when it is not there.
std::string name_of(const std::string& number, bool* found = nullptr) {
    std::string name;
    std::string n = number;
    find_name(name, n);
    if (found != nullptr) {
        *found = !n.empty();
    }
    return name;
}

// The husband's marriage to the wife: his first spouse slot that names
// her, or an empty one.
Marriage marriage_to(const PersonRecord& husband, const std::string& wife) {
    for (const Marriage& m : husband.spouses) {
        if (m.spouse == wife) {
            return m;
        }
    }
    return Marriage{};
}

void print_bold_name(const char* format, const std::string& name, const std::string& number) {
    set_bold(1);
    report_printf(format, name.c_str(), number.c_str());
    set_bold(0);
    add_lines(1);
}

void print_parent_line(const char* label, const std::string& parent) {
    bool found = false;
    const std::string name = name_of(parent, &found);
    report_write(label);
    if (found) {
        report_printf("%s (#%s)", name.c_str(), parent.c_str());
        add_index_entry(parent);
    }
    report_write("\n");
    add_lines(1);
}

void print_other_spouses(const PersonRecord& p, const std::string& left_out) {
    for (const Marriage& m : p.spouses) {
        if (m.spouse.empty() || m.spouse == left_out) {
            continue;
        }
        bool found = false;
        const std::string name = name_of(m.spouse, &found);
        if (found) {
            add_index_entry(m.spouse);
            report_printf("            %s (#%s)\n", name.c_str(), m.spouse.c_str());
            add_lines(1);
        }
    }
}

void print_husband(const std::string& husband, const std::string& wife) {
    const std::string name = name_of(husband);
    find_person(husband);
    const PersonRecord h = current_person;
    const Marriage married = marriage_to(h, wife);
    report_write("\n\n");
    center_line("FAMILY GROUP RECORD");
    report_write("\n");
    add_lines(3);
    print_rule();
    add_index_entry(husband);
    report_write("     HUSBAND: ");
    print_bold_name("%s (#%s)\n", name, husband);
    print_rule();
    report_printf("     BORN: %-11s                PLACE: %s\n", h.birth_date.c_str(),
                  h.birth_place.c_str());
    report_printf("     MARRIED: %-11s             PLACE: %s\n", married.date.c_str(),
                  married.place.c_str());
    report_printf("     DIED: %-11s                PLACE: %s\n", h.death_date.c_str(),
                  h.death_place.c_str());
    add_lines(3);
    print_parent_line("     FATHER: ", h.father);
    print_parent_line("     MOTHER: ", h.mother);
    report_write("     OTHER WIVES:\n");
    add_lines(1);
    print_other_spouses(h, wife);
    print_rule();
}

void print_wife(const std::string& wife, const std::string& husband) {
    const std::string name = name_of(wife);
    if (find_person(wife) == 0) {
        // Her marriages as her husbands' records give them.
        add_reciprocal_spouses(wife);
    }
    const PersonRecord w = current_person;
    report_write("     WIFE: ");
    print_bold_name("%s (#%s)\n", name, wife);
    add_index_entry(wife);
    print_rule();
    report_printf("     BORN: %-11s                PLACE: %s\n", w.birth_date.c_str(),
                  w.birth_place.c_str());
    report_printf("     DIED: %-11s                PLACE: %s\n", w.death_date.c_str(),
                  w.death_place.c_str());
    add_lines(2);
    print_parent_line("     FATHER: ", w.father);
    print_parent_line("     MOTHER: ", w.mother);
    report_write("     OTHER HUSBANDS:\n");
    add_lines(1);
    print_other_spouses(w, husband);
}

void print_children_heading() {
    report_write("\n");
    add_lines(1);
    print_rule();
    center_line("CHILDREN");
    report_write("\n");
    add_lines(1);
    print_rule();
}

// The two lines of one marriage of a child; the spouse is shown when the
// name list knows the number.
void print_child_marriage(const Marriage& m, const std::string& spouse_name, bool spouse_found) {
    report_write("            MARRIED:");
    if (spouse_found) {
        report_printf(" %s (#%s)", spouse_name.c_str(), m.spouse.c_str());
        add_index_entry(m.spouse);
    }
    report_write("\n");
    report_printf("               DATE: %-11s     PLACE: %s\n", m.date.c_str(), m.place.c_str());
    add_lines(2);
}

void print_child(const PersonRecord& c) {
    const std::string name = name_of(c.number);
    add_index_entry(c.number);
    print_bold_name("     %s (#%s)\n", name, c.number);
    report_printf("            BORN: %-11s        PLACE: %s\n", c.birth_date.c_str(),
                  c.birth_place.c_str());
    add_lines(1);
    std::string spouse_names[4];
    bool spouse_found[4] = {};
    for (int k = 0; k < 4; ++k) {
        if (!c.spouses[k].spouse.empty()) {
            spouse_names[k] = name_of(c.spouses[k].spouse, &spouse_found[k]);
        }
    }
    for (int k = 0; k < 4; ++k) {
        const Marriage& m = c.spouses[k];
        // A spouse that the name list does not know counts as no spouse.
        if (k == 0 || !m.date.empty() || !m.place.empty() || spouse_found[k]) {
            print_child_marriage(m, spouse_names[k], spouse_found[k]);
        }
    }
    report_printf("            DIED: %-11s        PLACE: %s\n", c.death_date.c_str(),
                  c.death_place.c_str());
    add_lines(1);
    print_rule();
}

void print_children(const GroupTables& t, const Couple& couple) {
    if (!t.have_records) {
        return;
    }
    print_children_heading();
    auto it = t.children_of.find(parents_key(couple.husband, couple.wife));
    if (it == t.children_of.end()) {
        return;
    }
    for (size_t i : it->second) {
        if (report.line_count > 45) {
            end_page();
            if (report.line_count == 0) {
                print_children_heading();
            }
        }
        print_child(t.records[i]);
    }
}

void print_group_record(const GroupTables& t, const Couple& couple) {
    print_husband(couple.husband, couple.wife);
    check_page();
    print_wife(couple.wife, couple.husband);
    check_page();
    print_children(t, couple);
    end_page();
}

// Every couple of the person, in the order of the couple list.
void print_groups_of(const GroupTables& t, const std::string& person) {
    auto it = t.couples_of.find(decimal_value(person));
    if (it == t.couples_of.end()) {
        return;
    }
    for (size_t i : it->second) {
        print_group_record(t, t.couples[i]);
        if (report.quit_requested != 0) {
            return;
        }
    }
}

} // namespace

void print_family_groups(const std::string& number) {
    GroupTables tables;
    read_couples(tables);
    read_records(tables);
    for_each_person_page(number, "GRPCK.TMP", [&](const std::string& person, const std::string&) {
        print_groups_of(tables, person);
    });
}
