// The box chart of descendants ("BOX"): every descendant of a root person
// in a box of 40 columns (name and number, dates, spouses), depth first,
// indented two columns per generation and joined to the parent by connector
// lines in the left margin; open branches are lettered across page breaks.
#include "platform/dos.h"
#include "printer/book_script.h"
#include "printer/index_contents.h"
#include "printer/person_pages.h"
#include "printer/reports.h"
#include "printer/working_files.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/records.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace {

// The collection delivers generations 0 to 31, so the open-branch table has
// a counter for each of them (a deeper box would otherwise have no counter
// for its parent's column).
constexpr int kGenerations = 32;
// A box that would end below this line starts on a new page.
constexpr int kPageLines = 56;
constexpr int kFooterLine = 55;
constexpr int kHeadingRoom = 40;

// The drawing characters: printer type "0" gets ASCII, every other type
// the box-drawing characters of code page 437.
struct BoxCharacters {
    int vertical; // margin line under an open branch
    int tee;      // connector to a child with later siblings
    int corner;   // connector to a last child
    int dash;     // the connector's second character
    int top[3];   // left corner, line, right corner
    int side;
    int bottom[3];
};

constexpr BoxCharacters kPlain = {'|', '|', '\\', '-', {'=', '=', '='}, '|', {'=', '=', '='}};
constexpr BoxCharacters kDrawing = {179, 195, 192, 196, {201, 205, 187}, 186, {200, 205, 188}};

const BoxCharacters& box_characters() {
    return suite_config.printer_type == "0" ? kPlain : kDrawing;
}

// The children counts of "CHILDREN.TMP": the first line of a number gives
// its count. The collection appends a line for every person whose children
// it listed, and the same number always gets the same count within a run,
// so the lines appended for this chart answer nearly every lookup; the
// whole file is read only for a number that they lack (the last generation
// at the collection's limit) or for "0", which the genealogy's generation
// markers use as well.
class ChildCounts {
  public:
    // Call before the collection: where this chart's lines will begin.
    void mark_start() {
        start_ = std::max(0L, dos::file_length("CHILDREN.TMP"));
        whole_.reset();
    }
    // Call after the collection: reads the lines it appended.
    void read_appended() { appended_ = read_from(start_); }

    uint16_t count(const std::string& number) {
        if (number != "0") {
            auto it = appended_.find(number);
            if (it != appended_.end()) {
                return it->second;
            }
        }
        if (!whole_) {
            whole_ = read_from(0);
        }
        auto it = whole_->find(number);
        return it == whole_->end() ? 0 : it->second;
    }

  private:
    using Table = std::unordered_map<std::string, uint16_t>;

    static Table read_from(long offset) {
        Table first;
        dos::StreamPtr in = dos::open("CHILDREN.TMP", "r");
        if (!in || in->seek(offset, 0) != 0) {
            return first;
        }
        std::string number;
        std::string count;
        while (read_field(number, 6, *in) != -1 && read_field(count, 6, *in) != -1) {
            first.emplace(number, static_cast<uint16_t>(decimal_value(count)));
        }
        return first;
    }

    long start_ = 0;
    Table appended_;
    std::optional<Table> whole_;
};

// One chart: the open-branch table (entry g holds how many children of the
// last drawn person of generation g are still to be drawn).
struct BoxChart {
    uint16_t open[kGenerations] = {};
    ChildCounts counts;
};

// The left margin of one line of a box of generation g whose person has k
// children: five spaces, then per generation column a vertical line under
// an open branch, and on the name line the connector to the parent.
void print_margin(BoxChart& chart, int g, uint16_t k, bool name_line) {
    const BoxCharacters& ch = box_characters();
    report_write("     ");
    chart.open[g] = k;
    for (int i = 1; i <= g; ++i) {
        if (i == g && name_line) {
            --chart.open[g - 1]; // 16 bits, as the table is kept
            report_put(chart.open[g - 1] == 0 ? ch.corner : ch.tee);
            report_put(ch.dash);
        } else if (chart.open[i - 1] != 0) {
            report_put(ch.vertical);
            report_put(' ');
        } else {
            report_write("  ");
        }
    }
}

// The columns 0 to g - 1 of a page break: a letter under each open branch,
// "A" first.
void print_branch_letters(const BoxChart& chart, int g) {
    int letter = 0;
    for (int i = 0; i < g; ++i) {
        if (chart.open[i] != 0) {
            // More than 26 open branches go on in lower case.
            const int c = letter < 26 ? 'A' + letter : 'a' + (letter - 26);
            ++letter;
            report_printf("%c ", c);
        } else {
            report_write("  ");
        }
    }
}

// Ends the page before a box that would not fit, carrying the open
// branches over with their letters at the foot and at the head.
void break_page_before(BoxChart& chart, int g, uint16_t k, int height) {
    if (report.page_number == 0 || report.line_count + height <= kPageLines) {
        return;
    }
    do {
        print_margin(chart, g, k, false);
        report_write("\n");
        add_lines(1);
    } while (report.line_count < kFooterLine);
    report_write("     ");
    print_branch_letters(chart, g);
    report_write("\n");
    add_lines(1);
    end_page();
    report_write("\n\n\n     ");
    add_lines(3);
    print_branch_letters(chart, g);
    report_write("\n");
    add_lines(1);
}

void print_box_rule(BoxChart& chart, int g, uint16_t k, const int (&chars)[3]) {
    print_margin(chart, g, k, false);
    report_put(chars[0]);
    for (int i = 0; i < 38; ++i) {
        report_put(chars[1]);
    }
    report_put(chars[2]);
    report_write("\n");
    add_lines(1);
}

// A box line holding text between the two sides.
void print_text_line(BoxChart& chart, int g, uint16_t k, const std::string& text) {
    const int side = box_characters().side;
    print_margin(chart, g, k, false);
    report_printf("%c%-38s%c\n", side, text.c_str(), side);
    add_lines(1);
}

// A name and its number: "NAME  #12" on the person's line, " NAME #12"
// (one column further right) on a spouse's.
void print_name_line(BoxChart& chart, int g, uint16_t k, bool spouse, const std::string& name,
                     const std::string& number) {
    const int side = box_characters().side;
    print_margin(chart, g, k, !spouse);
    report_put(side);
    set_bold(1);
    report_printf(spouse ? " %-30s" : "%-30s  ", name.c_str());
    set_bold(0);
    report_printf(spouse ? " %6s%c\n" : "%6s%c\n", ("#" + number).c_str(), side);
    add_lines(1);
}

void print_box(BoxChart& chart, int g, const std::string& number) {
    const uint16_t k = chart.counts.count(number);
    std::string name;
    std::string found = number;
    find_name(name, found);
    const std::string birth_date = found_birth_date;
    find_person(number);
    const PersonRecord person = current_person;

    int height = 4;
    for (int slot = 0; slot < 4; ++slot) {
        if (!person.spouses[slot].spouse.empty()) {
            height += slot == 0 ? 2 : 1;
        }
    }
    break_page_before(chart, g, k, height);

    const BoxCharacters& ch = box_characters();
    print_box_rule(chart, g, k, ch.top);
    print_name_line(chart, g, k, false, name, number);
    add_index_entry(number);
    if (!birth_date.empty() || !person.death_date.empty()) {
        print_text_line(chart, g, k, birth_date + " - " + person.death_date);
    }
    if (!person.spouses[0].spouse.empty()) {
        print_text_line(chart, g, k, "Married:");
    }
    for (const Marriage& m : person.spouses) {
        if (m.spouse.empty()) {
            continue;
        }
        std::string spouse_name;
        std::string spouse_found = m.spouse;
        find_name(spouse_name, spouse_found);
        print_name_line(chart, g, k, true, spouse_name, spouse_found);
        add_index_entry(m.spouse);
    }
    print_box_rule(chart, g, k, ch.bottom);
}

void print_chart_heading(const std::string& root, int generations) {
    std::string name;
    std::string found = root;
    find_name(name, found);
    report_write("\n\n     The following chart, spanning ");
    set_bold(1);
    report_printf("%u", static_cast<unsigned>(generations));
    set_bold(0);
    report_write(" generations, depicts ");
    set_bold(1);
    report_printf("%u", static_cast<unsigned>(descendant_counter));
    set_bold(0);
    report_write(" direct\n     descendants of ");
    set_bold(1);
    report_printf("%s", name.c_str());
    set_bold(0);
    report_printf(" (#%s).\n\n", root.c_str());
    add_lines(5);
    add_index_entry(root);
}

void print_chart(const std::string& root) {
    BoxChart chart;
    chart.counts.mark_start();
    const int generations = collect_descendants(root, false);
    if (generations == 0) {
        end_page();
        return;
    }
    chart.counts.read_appended();
    dos::StreamPtr desc = dos::open("DESC.TMP", "r");
    if (!desc) {
        end_page();
        return;
    }
    if (report.line_count > kHeadingRoom) {
        end_page();
    }
    print_chart_heading(root, generations);
    std::string generation;
    std::string number;
    while (report.quit_requested == 0 && read_field(generation, 6, *desc) != -1 &&
           read_field(number, 6, *desc) != -1) {
        const long g = decimal_value(generation);
        // Lines the collection cannot have written are passed over.
        if (g >= 0 && g < kGenerations) {
            print_box(chart, static_cast<int>(g), number);
        }
    }
    desc.reset();
    end_page();
}

} // namespace

void print_box_chart(const std::string& number) {
    for_each_person_page(number, nullptr, [](const std::string& person, const std::string&) {
        print_chart(person);
    });
}
