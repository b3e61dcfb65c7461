// Trees and data ("TREE"): for each person a data sheet (birth, death, age,
// marriages, the five items), the average lifetime of the ancestors, a
// five-generation ancestor grid drawn with line characters, an indented tree
// of four generations of descendants with their counts, then the references.
#include "platform/dos.h"
#include "printer/book_script.h"
#include "printer/index_contents.h"
#include "printer/person_pages.h"
#include "printer/reports.h"
#include "printer/text_printer.h"
#include "printer/working_files.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/dates.h"
#include "shared/records.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"
#include "shared/temp_files.h"

#include <cstdint>
#include <string>

namespace {

constexpr size_t kBoxWidth = 40;
constexpr int kAncestorRoom = 20;
constexpr int kDescendantRoom = 45;
constexpr int kTreeRoom = 50;

std::string spaces(int n) {
    return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string();
}

// "NAME (#12)" as the headings and the grid show a person.
std::string name_and_number(const std::string& name, const std::string& number) {
    return name + " (#" + number + ")";
}

// ---------------------------------------------------------------------------
// The data sheet.

void print_sheet_heading(const std::string& name, const std::string& number) {
    report_write("\n\n");
    report_write(spaces((80 - static_cast<int>(name.size() + number.size()) - 4) / 2));
    set_bold(1);
    report_printf("%s (#%s)\n\n", name.c_str(), number.c_str());
    set_bold(0);
    print_rule();
    add_lines(4);
}

void print_marriages(const PersonRecord& person) {
    for (const Marriage& m : person.spouses) {
        if (m.spouse.empty()) {
            continue;
        }
        std::string spouse_name;
        std::string spouse_number = m.spouse;
        find_name(spouse_name, spouse_number);
        if (spouse_number.empty()) {
            continue;
        }
        report_printf("     MARRIED: %s (#%s)\n", spouse_name.c_str(), spouse_number.c_str());
        add_lines(1);
        add_index_entry(spouse_number);
        if (!m.date.empty() || !m.place.empty()) {
            report_printf("              %s - %s\n", m.date.c_str(), m.place.c_str());
            add_lines(1);
        }
    }
}

// The person's own data; without a record only a word on the screen.
void print_data_sheet(const std::string& name, const std::string& number) {
    if (find_person(number) == 0) {
        dos::std_out().printf("\n\nNo information found for %s\n", name.c_str());
        return;
    }
    const PersonRecord person = current_person;
    if (output_is_screen()) {
        clear_screen();
    }
    print_sheet_heading(name, number);
    report_printf("     BORN: %s - %s\n", person.birth_date.c_str(), person.birth_place.c_str());
    add_lines(1);
    if (!person.death_date.empty() || !person.death_place.empty()) {
        report_printf("     DIED: %s - %s\n", person.death_date.c_str(),
                      person.death_place.c_str());
        add_lines(1);
        int16_t years = 0;
        int16_t months = 0;
        int16_t days = 0;
        if (date_difference(person.birth_date, person.death_date, years, months, days) != 0) {
            report_printf("     AGE AT DEATH: %u years, %u months, %u days\n",
                          static_cast<unsigned>(static_cast<uint16_t>(years)),
                          static_cast<unsigned>(static_cast<uint16_t>(months)),
                          static_cast<unsigned>(static_cast<uint16_t>(days)));
            add_lines(1);
        }
    }
    print_marriages(person);
    for (int i = 0; i < 5; ++i) {
        if (!suite_config.item_headings[i].empty() && !person.items[i].empty()) {
            report_printf("     %s: %s\n", suite_config.item_headings[i].c_str(),
                          person.items[i].c_str());
            add_lines(1);
        }
    }
}

// ---------------------------------------------------------------------------
// The ancestors: slots numbered as in an ancestor table, the person 1, the
// father of slot n at 2n and the mother at 2n + 1, so that the path from
// the person ("FMF": father's mother's father) names the slot.

constexpr int kSlots = 32;
constexpr int kTracedSlots = 16; // generations 1 to 4 are loaded

constexpr int slot(const char* path) {
    int n = 1;
    for (; *path != '\0'; ++path) {
        n = 2 * n + (*path == 'M' ? 1 : 0);
    }
    return n;
}

struct AncestorSlot {
    std::string number;
    std::string box = std::string(kBoxWidth, ' ');
};

// Lifetime sums of the ancestors whose age at death is known; 16 bits each.
struct Lifetimes {
    uint16_t years = 0;
    uint16_t months = 0;
    uint16_t days = 0;
    uint16_t count = 0;
};

struct AncestorTree {
    AncestorSlot slots[kSlots];
    Lifetimes lifetimes;
};

// "NAME (#12)" drawn out with the line character to 39 columns, and as the
// 40th the corner that turns towards the child: down for a father, up for a
// mother.
std::string ancestor_box(const std::string& text, bool father) {
    const bool drawing = suite_config.printer_type == "1" || suite_config.printer_type == "2";
    const char line = static_cast<char>(drawing ? 205 : '-');
    const char corner = static_cast<char>(drawing ? (father ? 184 : 190) : (father ? '\\' : '/'));
    std::string box = text.substr(0, kBoxWidth - 1);
    box.append(kBoxWidth - 1 - box.size(), line);
    return box + corner;
}

bool is_blank(char c) {
    return static_cast<uint8_t>(c) <= 32;
}

bool filled(const AncestorSlot& s) {
    return !is_blank(s.box[0]);
}

// Fills the parent slot from a parent's number as the record gives it.
void fill_parent(AncestorSlot& parent, const std::string& number, bool father) {
    std::string name;
    parent.number = number;
    find_name(name, parent.number);
    if (parent.number.empty()) {
        return;
    }
    add_index_entry(parent.number);
    parent.box = ancestor_box(name_and_number(name, parent.number), father);
}

void count_lifetime(Lifetimes& sums, const PersonRecord& person) {
    int16_t years = 0;
    int16_t months = 0;
    int16_t days = 0;
    if (date_difference(person.birth_date, person.death_date, years, months, days) == 0) {
        return;
    }
    sums.years = static_cast<uint16_t>(sums.years + years);
    sums.months = static_cast<uint16_t>(sums.months + months);
    sums.days = static_cast<uint16_t>(sums.days + days);
    ++sums.count;
}

// Loads the person and the ancestors of generations 2 to 4 one generation
// after another and fills their parents' slots; generation 5 is filled but
// not loaded. A slot without a number (nobody, or not in the name list) is
// not traced further.
void fill_ancestors(AncestorTree& tree, const std::string& number) {
    tree.slots[1].number = number;
    for (int s = 1; s < kTracedSlots; ++s) {
        if (tree.slots[s].number.empty()) {
            continue;
        }
        find_person(tree.slots[s].number);
        const PersonRecord person = current_person;
        fill_parent(tree.slots[2 * s], person.father, true);
        fill_parent(tree.slots[2 * s + 1], person.mother, false);
        if (s > 1) {
            count_lifetime(tree.lifetimes, person);
        }
    }
}

// One line of the grid: printed after a nine-space indent only when some
// character after its first is not blank; the newline comes in any case.
void print_grid_line(const std::string& line, bool bold) {
    bool visible = false;
    for (size_t i = 1; i < line.size() && !visible; ++i) {
        visible = !is_blank(line[i]);
    }
    if (visible) {
        if (bold) {
            set_bold(1);
        }
        report_write("         " + line);
        if (bold) {
            set_bold(0);
        }
    }
    report_write("\n");
    add_lines(1);
    check_page();
}

// A grid line as a format of "%s" (a slot's box) and "%c" (the vertical
// line under a slot whose box is filled, else a space), with its slots.
struct GridLine {
    const char* format;
    int args[4];
};

// clang-format off
const GridLine kGrid[31] = {
    {"%s", {slot("FFFF")}},
    {"      %s", {slot("FFF")}},
    {"%s     %c", {slot("FFFM"), slot("FFF")}},
    {"            %s", {slot("FF")}},
    {"%s     %c     %c", {slot("FFMF"), slot("FFM"), slot("FF")}},
    {"      %s     %c", {slot("FFM"), slot("FF")}},
    {"%s           %c", {slot("FFMM"), slot("FF")}},
    {"                  %s", {slot("F")}},
    {"%s           %c     %c", {slot("FMFF"), slot("FM"), slot("F")}},
    {"      %s     %c     %c", {slot("FMF"), slot("FM"), slot("F")}},
    {"%s     %c     %c     %c", {slot("FMFM"), slot("FMF"), slot("FM"), slot("F")}},
    {"            %s     %c", {slot("FM"), slot("F")}},
    {"%s     %c           %c", {slot("FMMF"), slot("FMM"), slot("F")}},
    {"      %s           %c", {slot("FMM"), slot("F")}},
    {"%s                 %c", {slot("FMMM"), slot("F")}},
    {nullptr, {}}, // the person, in bold
    {"%s                 %c", {slot("MFFF"), slot("M")}},
    {"      %s           %c", {slot("MFF"), slot("M")}},
    {"%s     %c           %c", {slot("MFFM"), slot("MFF"), slot("M")}},
    {"            %s     %c", {slot("MF"), slot("M")}},
    {"%s     %c     %c     %c", {slot("MFMF"), slot("MFM"), slot("MF"), slot("M")}},
    {"      %s     %c     %c", {slot("MFM"), slot("MF"), slot("M")}},
    {"%s           %c     %c", {slot("MFMM"), slot("MF"), slot("M")}},
    {"                  %s", {slot("M")}},
    {"%s           %c", {slot("MMFF"), slot("MM")}},
    {"      %s     %c", {slot("MMF"), slot("MM")}},
    {"%s     %c     %c", {slot("MMFM"), slot("MMF"), slot("MM")}},
    {"            %s", {slot("MM")}},
    {"%s     %c", {slot("MMMF"), slot("MMM")}},
    {"      %s", {slot("MMM")}},
    {"%s", {slot("MMMM")}},
};
// clang-format on

std::string format_grid_line(const GridLine& g, const AncestorTree& tree) {
    std::string line;
    const int* arg = g.args;
    for (const char* p = g.format; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            line += tree.slots[*arg++].box;
            ++p;
        } else if (p[0] == '%' && p[1] == 'c') {
            const AncestorSlot& s = tree.slots[*arg++];
            line += filled(s) ? static_cast<char>(report.rule_char) : ' ';
            ++p;
        } else {
            line += *p;
        }
    }
    return line;
}

void print_ancestor_grid(const AncestorTree& tree, const std::string& person_text) {
    for (const GridLine& g : kGrid) {
        if (g.format == nullptr) {
            // "                        %40s"
            const int pad = static_cast<int>(kBoxWidth) - static_cast<int>(person_text.size());
            print_grid_line(spaces(24) + spaces(pad) + person_text, true);
        } else {
            print_grid_line(format_grid_line(g, tree), false);
        }
    }
}

void print_bold_centred(const char* before, const std::string& text, const char* after) {
    set_bold(1);
    report_write(before);
    center_line(text);
    report_write(after);
    set_bold(0);
}

// The average lifetime, the rule and the grid (or the word that there are
// no ancestors). False when printing was stopped.
bool print_ancestors(const std::string& name, const std::string& number) {
    add_index_entry(number);
    AncestorTree tree;
    fill_ancestors(tree, number);
    const Lifetimes& sums = tree.lifetimes;
    if (sums.count != 0) {
        report_printf("     AVERAGE LIFETIME OF ANCESTORS: %u years, %u months, %u days\n",
                      static_cast<unsigned>(sums.years / sums.count),
                      static_cast<unsigned>(sums.months / sums.count),
                      static_cast<unsigned>(sums.days / sums.count));
        add_lines(1);
    }
    print_rule();
    if (filled(tree.slots[slot("F")]) || filled(tree.slots[slot("M")])) {
        if (report.line_count >= kAncestorRoom) {
            end_page();
        }
        if (report.quit_requested != 0) {
            return false;
        }
        print_bold_centred("\n", "ANCESTORS", "\n\n");
        print_ancestor_grid(tree, name_and_number(name, number));
        add_lines(3);
    } else {
        print_bold_centred("\n\n", "<<<<NO RECORDED ANCESTORS>>>>", "\n\n");
        add_lines(4);
    }
    check_page();
    return report.quit_requested == 0;
}

// ---------------------------------------------------------------------------
// The descendants: four level files, each the previous one with the next
// generation inserted after each parent, depth first.

constexpr const char* kLevelFiles[4] = {"CHILD.TMP", "GCHILD.TMP", "GGCHILD.TMP", "GGGCHILD.TMP"};

// Builds the level files as far as there are people; counts[i] is the
// number of people of level i + 1 (0 for levels not built).
void build_level_files(const std::string& number, unsigned (&counts)[4]) {
    dos::remove_file("CHILDREN.TMP");
    dos::StreamPtr child;
    // The children file is needed: the box repeats until it can be made.
    while (!(child = open_reported(kLevelFiles[0], "w"))) {
    }
    counts[0] = static_cast<unsigned>(list_children(*child, number, 1));
    child.reset();
    for (int level = 1; level < 4; ++level) {
        counts[level] = 0;
        if (level == 1 || counts[level - 1] != 0) {
            counts[level] = static_cast<unsigned>(
                extend_descendants(kLevelFiles[level - 1], kLevelFiles[level], level + 1));
        }
    }
}

// "   NAME (#12) -continued-": the heading of a tree that starts a page.
void print_continued(const std::string& name, const std::string& number) {
    report_write("\n\n");
    report_write(spaces((80 - static_cast<int>(name.size() + number.size()) - 15) / 2));
    set_bold(1);
    report_printf("%s (#%s)", name.c_str(), number.c_str());
    set_bold(0);
    report_write(" -continued-");
}

// "     " + "  | " per level above 1, the name in 31 columns, "    " per
// level below 4 (so the number stands in column 48), "(#12)" in 8 columns,
// and the birth date of the name list.
void print_descendant(const std::string& level_text, const std::string& number) {
    const long level = decimal_value(level_text);
    std::string name;
    std::string found = number;
    find_name(name, found);
    report_write("     ");
    for (long i = 1; i < level; ++i) {
        report_printf("  %c ", report.rule_char);
    }
    report_printf("%-31s", name.c_str());
    for (long i = level; i < 4; ++i) {
        report_write("    ");
    }
    report_printf("%-8s", ("(#" + number + ")").c_str());
    if (!found_birth_date.empty()) {
        report_printf("Born: %12s", found_birth_date.c_str());
    }
    report_write("\n");
    add_lines(1);
    add_index_entry(number);
    check_page();
}

void print_descendant_lines(dos::Stream& in, const std::string& name, const std::string& number) {
    std::string level;
    std::string person;
    while (report.quit_requested == 0 && read_field(level, 6, in) != -1 &&
           read_field(person, 6, in) != -1) {
        if (report.line_count == 0) {
            print_continued(name, number);
            report_write("\n");
            add_lines(3);
            print_rule();
            report_write("\n\n");
            center_line("DESCENDANTS");
            report_write("\n\n");
            add_lines(4);
            add_index_entry(number);
        }
        print_descendant(level, person);
    }
}

void print_generation_counts(const unsigned (&counts)[4]) {
    const int bar = report.rule_char;
    report_printf("       %c", bar);
    for (int level = 1; level < 4; ++level) {
        if (counts[level] != 0) {
            report_printf("   %c", bar);
        }
    }
    report_write("\n");
    add_lines(1);
    if (counts[3] != 0) {
        report_printf("       %c   %c   %c GREAT GREAT GRAND CHILDREN (%u)\n", bar, bar, bar,
                      counts[3]);
        add_lines(1);
    }
    if (counts[2] != 0) {
        report_printf("       %c   %c GREAT GRAND CHILDREN (%u)\n", bar, bar, counts[2]);
        add_lines(1);
    }
    if (counts[1] != 0) {
        report_printf("       %c GRAND CHILDREN (%u)\n", bar, counts[1]);
        add_lines(1);
    }
    report_printf("     CHILDREN (%u)\n", counts[0]);
    add_lines(1);
    check_page();
}

void print_descendants(const std::string& name, const std::string& number) {
    unsigned counts[4] = {};
    build_level_files(number, counts);
    dos::StreamPtr in;
    for (int level = 3; level >= 0 && !in; --level) {
        if (counts[level] != 0) {
            in = dos::open(kLevelFiles[level], "r");
        }
    }
    if (static_cast<long>(counts[0] + counts[1] + counts[2] + counts[3]) + report.line_count >
        kTreeRoom) {
        end_page();
    }
    if (report.line_count == 0) {
        print_continued(name, number);
        add_lines(2);
    }
    report_write("\n");
    add_lines(1);
    print_rule();
    if (!in || counts[0] == 0) {
        print_bold_centred("\n\n", "<<<<NO RECORDED DESCENDANTS>>>>", "\n\n");
        add_lines(4);
        return;
    }
    print_bold_centred("\n", "DESCENDANTS", "\n\n");
    add_lines(3);
    print_descendant_lines(*in, name, number);
    in.reset();
    print_generation_counts(counts);
}

// The whole section of one person after the frame's page end.
void print_person_trees(const std::string& name, const std::string& number) {
    print_data_sheet(name, number);
    if (!print_ancestors(name, number)) {
        return;
    }
    if (report.line_count > kDescendantRoom) {
        end_page();
    }
    print_descendants(name, number);
    report_write("\n\n");
    add_lines(2);
    print_rule();
    if (is_listed(number, "REFCK.TMP")) {
        print_entry(number, base_files.references);
    }
}

} // namespace

void print_trees(const std::string& number) {
    for_each_person_page(number, "GENCK.TMP",
                         [](const std::string& person, const std::string& name) {
                             print_person_trees(name, person);
                         });
}
