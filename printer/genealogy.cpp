// The traditional genealogy ("TRAD") in register or NGSQ numbering: the
// descendants of each root collected generation by generation, then an
// entry (narrative, biography, children statement, roman-numbered child
// list) for every descendant who has children of his or her own.
//
// "CHILDREN.TMP" as read here: "0|2" opens generation 2; "12|3" says that
// person 12 has 3 children. A person's number in the genealogy is the place
// of his or her first line among the lines that count: every person line in
// NGSQ, only those with children in register numbering.
//   entry:  "        3  DAN ROSE born in Salem, 2 FEB 1926; married GWEN ROSE;"
//   child:  "   +    2    i.  FAY ROSE" (NGSQ: "+" marks a child with an entry)
#include "printer/book_script.h"
#include "printer/index_contents.h"
#include "printer/person_pages.h"
#include "printer/reports.h"
#include "printer/text_printer.h"
#include "printer/working_files.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/records.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kEntryIndent = 11;
constexpr int kChildIndent = 17;
constexpr int kWrapColumn = 70;

// "GEN.TMP" in birth order, and for each parent number the records that
// name it as father or mother. The file does not change while the book
// prints, so a "TRAD" command reads it once instead of once per entry.
struct BirthOrderRecords {
    bool present = false;
    std::vector<PersonRecord> records;
    std::unordered_map<std::string, std::vector<size_t>> children;
};

BirthOrderRecords read_birth_order_records() {
    BirthOrderRecords gen;
    dos::StreamPtr in = dos::open("GEN.TMP", "r");
    if (!in) {
        return gen;
    }
    gen.present = true;
    PersonRecord r;
    while (read_field(r.number, 6, *in) != -1 && read_record_fields(r, *in) != -1) {
        const size_t index = gen.records.size();
        gen.records.push_back(r);
        if (!r.father.empty()) {
            gen.children[r.father].push_back(index);
        }
        if (!r.mother.empty() && r.mother != r.father) {
            gen.children[r.mother].push_back(index);
        }
    }
    return gen;
}

// One line of "CHILDREN.TMP".
struct CountLine {
    std::string number;
    unsigned count = 0;
    bool marker = false; // "0|g": generation g begins
};

// A person's first line: the child count and the number in each style.
struct GenealogyNumber {
    unsigned count = 0;
    unsigned ngsq = 0;
    unsigned reg = 0;
};

struct Genealogy {
    const BirthOrderRecords& gen;
    std::vector<CountLine> lines;
    std::unordered_map<std::string, GenealogyNumber> numbers;
};

// Reads "CHILDREN.TMP" and numbers its people; false when it is missing.
bool read_counts(Genealogy& g) {
    dos::StreamPtr in = dos::open("CHILDREN.TMP", "r");
    if (!in) {
        return false;
    }
    std::string first;
    std::string second;
    unsigned ngsq = 0;
    unsigned reg = 0;
    while (read_field(first, 6, *in) != -1 && read_field(second, 6, *in) != -1) {
        CountLine line{first, static_cast<unsigned>(decimal_value(second)), false};
        line.marker = decimal_value(first) == 0 && line.count != 0;
        if (!line.marker) {
            ++ngsq;
            if (line.count != 0) {
                ++reg;
            }
            g.numbers.try_emplace(first, GenealogyNumber{line.count, ngsq, reg});
        }
        g.lines.push_back(line);
    }
    return true;
}

// Adds the lines just written, lets the engine end a full page; false once
// the user has asked to stop.
bool lines_written(int n) {
    report.line_count = static_cast<int16_t>(report.line_count + n);
    check_page();
    return report.quit_requested == 0;
}

void append_birth(std::string& text, const PersonRecord& r) {
    const std::string& date = r.birth_date;
    const std::string& place = r.birth_place;
    if (!date.empty() && place.empty()) {
        text += " date of birth: " + date + ";";
    } else if (date.empty() && !place.empty()) {
        text += " place of birth: " + place + ";";
    } else if (!date.empty()) {
        text += " born in " + place + ", " + date + ";";
    }
}

void append_marriages(std::string& text, const PersonRecord& r) {
    for (const Marriage& m : r.spouses) {
        if (m.spouse.empty()) {
            continue;
        }
        add_index_entry(m.spouse);
        std::string name;
        std::string number = m.spouse;
        find_name(name, number);
        text += " married " + name;
        if (!m.date.empty()) {
            text += " on " + m.date;
        }
        if (!m.place.empty()) {
            text += " at " + m.place;
        }
        text += ";";
    }
}

void append_death(std::string& text, const PersonRecord& r) {
    const std::string& date = r.death_date;
    const std::string& place = r.death_place;
    if (!date.empty() && place.empty()) {
        text += " date of death: " + date + ";";
    } else if (date.empty() && !place.empty()) {
        text += " place of death: " + place + ";";
    } else if (!date.empty()) {
        text += " died " + place + " " + date + ";";
    }
}

// Breaks the narrative at the last space seen whenever the running column
// reaches 70. The column restarts at the indent at the break point itself,
// so the characters after that space are not counted on the new line.
void wrap_narrative(std::string& text, int indent, size_t name_length) {
    int column = indent + static_cast<int>(name_length);
    size_t last_space = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            last_space = i;
        }
        if (column >= kWrapColumn) {
            if (text[last_space] == ' ') {
                text[last_space] = '\n';
            }
            column = indent;
        }
        ++column;
    }
}

// Continuation lines start below the name.
bool print_narrative(const std::string& text, int indent) {
    const std::string margin(static_cast<size_t>(indent), ' ');
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        report_write(text.substr(start, end - start) + "\n");
        if (!lines_written(1)) {
            return false;
        }
        report_write(margin);
    }
    report_write(text.substr(start));
    return true;
}

enum class Role { Entry, Child };

// The person's first line of "CHILDREN.TMP", or null when there is none
// (a child of the last generation collected).
const GenealogyNumber* numbered(const Genealogy& g, const std::string& number) {
    const auto it = g.numbers.find(number);
    return it == g.numbers.end() ? nullptr : &it->second;
}

void print_number_prefix(Role role, const GenealogyNumber* n, int numeral) {
    const bool ngsq = book_run.numbering_style == 1;
    const unsigned count = n == nullptr ? 0 : n->count;
    report_write("   ");
    report_write(role == Role::Child && ngsq && count != 0 ? "+" : " ");
    if (ngsq || count != 0) {
        if (n != nullptr) {
            report_printf("%5u", ngsq ? n->ngsq : n->reg);
        }
    } else {
        report_write("     ");
    }
    if (role == Role::Child) {
        report_printf("%6s", (roman_numeral(numeral) + ".").c_str());
    }
}

void print_children_statement(const std::string& name, unsigned n, bool died) {
    const char* margin = "           ";
    if (n == 0) {
        report_printf(died ? "%s%s had no known children.\n" : "%s%s had no children.\n", margin,
                      name.c_str());
    } else if (n == 1) {
        report_printf(died ? "%sOnly known child of %s:\n" : "%s%s had one child:\n", margin,
                      name.c_str());
    } else if (died) {
        report_printf("%sThere are %u known children of %s:\n", margin, n, name.c_str());
    } else {
        report_printf("%s%s had %u children:\n", margin, name.c_str(), n);
    }
}

// A main entry or a line of a child list; false once printing was stopped.
bool print_person(const Genealogy& g, Role role, const PersonRecord& r, const std::string& number,
                  const std::string& name, int numeral) {
    if (role == Role::Entry) {
        report_write("\n");
        if (!lines_written(1)) {
            return false;
        }
    }
    const GenealogyNumber* n = numbered(g, number);
    const unsigned count = n == nullptr ? 0 : n->count;
    print_number_prefix(role, n, numeral);
    set_bold(1);
    report_printf("  %s", name.c_str());
    set_bold(0);
    add_index_entry(number);
    if (role == Role::Child && count != 0) {
        // Carried forward to an entry of the next generation.
        report_write("\n");
        return lines_written(1);
    }
    std::string text;
    append_birth(text, r);
    append_marriages(text, r);
    append_death(text, r);
    const int indent = role == Role::Entry ? kEntryIndent : kChildIndent;
    wrap_narrative(text, indent, name.size());
    if (!print_narrative(text, indent)) {
        return false;
    }
    report_write("\n");
    if (!lines_written(1)) {
        return false;
    }
    print_entry(number, base_files.biographies);
    report_write("\n\n");
    if (!lines_written(2)) {
        return false;
    }
    if (role == Role::Entry) {
        const bool died = !r.death_date.empty() || !r.death_place.empty();
        print_children_statement(name, count, died);
        if (!lines_written(1)) {
            return false;
        }
    }
    report_write("\n");
    return lines_written(1);
}

// The children of an entry, in birth order, numbered i, ii, iii.
bool print_child_list(const Genealogy& g, const std::string& parent) {
    const auto it = g.gen.children.find(parent);
    if (it == g.gen.children.end()) {
        return true;
    }
    int k = 1;
    for (size_t index : it->second) {
        if (report.quit_requested != 0) {
            return false;
        }
        const PersonRecord& child = g.gen.records[index];
        std::string name;
        std::string number = child.number;
        find_name(name, number);
        if (!print_person(g, Role::Child, child, child.number, name, k++)) {
            return false;
        }
    }
    return true;
}

bool print_generation_heading(unsigned generation) {
    if (report.line_count >= 45) {
        end_page();
    }
    report_write("\n\n");
    set_bold(1);
    center_line("Generation " + std::to_string(generation));
    set_bold(0);
    if (!lines_written(2)) {
        return false;
    }
    report_write("\n\n");
    return lines_written(2);
}

void print_entries(Genealogy& g) {
    if (report.line_count > 40) {
        end_page();
    }
    unsigned generation = 0;
    bool heading_pending = false;
    for (const CountLine& line : g.lines) {
        if (report.quit_requested != 0) {
            return;
        }
        if (line.marker) {
            generation = line.count;
            heading_pending = true;
            continue;
        }
        if (line.count == 0) {
            continue;
        }
        std::string name;
        std::string number = line.number;
        find_name(name, number);
        find_person(line.number);
        const PersonRecord record = current_person;
        if (heading_pending) {
            if (!print_generation_heading(generation)) {
                return;
            }
            heading_pending = false;
        }
        if (!print_person(g, Role::Entry, record, line.number, name, 0) ||
            !print_child_list(g, line.number)) {
            return;
        }
    }
}

void print_genealogy_of(const std::string& root, const BirthOrderRecords& gen) {
    if (collect_descendants(root, true) != 0) {
        Genealogy g{gen, {}, {}};
        if (read_counts(g)) {
            print_entries(g);
        }
    }
    end_page();
}

} // namespace

void print_genealogy(const std::string& number) {
    const BirthOrderRecords gen = read_birth_order_records();
    for_each_person_page(number, nullptr, [&](const std::string& person, const std::string&) {
        print_genealogy_of(person, gen);
    });
}
