// The printer program's run and its book script "BOOK.TMP": the command
// table and interpreter, the run state, section headings and odd pages,
// the expand list, and the selection of people that the reports walk.
//
// A script line is a keyword and its argument fields, "|"-separated, ended
// by "\n", read with the field reader; a command whose fields run into the
// end of the file is not executed:
//   "SUBGROUP|a"  "SORT|NAME"  "HEAD|THE SMITH FAMILY"  "TRAD|0"  "INDEX"
//
// Selection lists "DOBS.TMP", "NUMBERS.TMP", "NAMES.TMP" (the planner's):
//   sort key (31), name (31), number (6), birth date (12), flag (2)
//   "19000112|JOHN SMITH|1|12 JAN 1900|A"
// Expand list "EXPAND.TMP" (binary): 16-bit little-endian person numbers,
// the first word of each "INDEX.TMP" pair: 0C 00 05 00 = persons 12 and 5.
#include "printer/book_script.h"

#include "platform/dos.h"
#include "printer/index_contents.h"
#include "printer/reports.h"
#include "printer/working_files.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/records.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"
#include "shared/temp_files.h"

#include <optional>
#include <unordered_set>

BookRunState book_run;

namespace {

// The selection list of the walk in progress.
dos::StreamPtr selection_list;
// The numbers of "EXPAND.TMP", read at the first membership test after
// each "EXPAND" (the file does not change in between).
std::optional<std::unordered_set<uint16_t>> expand_numbers;

const char* const kSelectionLists[3] = {"DOBS.TMP", "NUMBERS.TMP", "NAMES.TMP"};

// Every working file of a run, deleted at its end in this order.
const char* const kWorkingFiles[] = {
    "BOOK.TMP",   "GEN.TMP",     "TABLE.TMP",    "INDEX.TMP",   "NAMES.TMP",  "CHILD.TMP",
    "GCHILD.TMP", "GGCHILD.TMP", "GGGCHILD.TMP", "NUMBERS.TMP", "EXPAND.TMP", "DOBS.TMP",
    "TIME.TMP",   "EXTRA0.TMP",  "EXTRA1.TMP",   "EXTRA2.TMP",  "EXTRA3.TMP", "EXTRA4.TMP",
    "EXTRA5.TMP", "GRP.TMP",     "GRPCK.TMP",    "GRP1.TMP",    "GENCK.TMP",  "BIOCK.TMP",
    "REFCK.TMP",  "DESC.TMP",    "DESC1.TMP",    "CHILDREN.TMP"};

// One command of the book script: its argument fields (buffer limits, 0
// ends the list), the status text shown while it runs (second line of the
// status box), what it does, and whether a separator follows it in long
// contents.
struct Command {
    const char* keyword;
    int limits[3];
    const char* status;
    void (*run)(std::string* args);
    bool separator;
};

void set_page(std::string* a) {
    report.page_number = static_cast<int16_t>(decimal_value(a[0]));
}

void set_subgroup(std::string* a) {
    book_run.expand = 0;
    book_run.subgroup_letter = a[0];
}

void select_all(std::string*) {
    book_run.expand = 0;
    book_run.subgroup_letter.clear();
}

void select_expanded(std::string*) {
    book_run.expand = 1;
    book_run.subgroup_letter.clear();
    build_expand_list();
}

void set_sort(std::string* a) {
    book_run.sort_order = a[0] == "NAME" ? 2 : a[0] == "NUMBER" ? 1 : 0;
}

void set_contents_style(std::string* a) {
    book_run.long_contents = a[0] == "LONG" ? 1 : 0;
}
void odd_page(std::string*) {
    advance_to_odd_page();
}
void heading(std::string* a) {
    print_section_heading(a[0]);
}
void register_style(std::string*) {
    book_run.numbering_style = 0;
}
void ngsq_style(std::string*) {
    book_run.numbering_style = 1;
}

void cover(std::string* a) {
    print_title_page(a[0], a[1], a[2]);
    book_run.cover_printed = 1;
}

void data_form(std::string* a) {
    if (a[0] == "BLANK") {
        book_run.blank_form = 1;
        a[0] = "0";
    }
    print_data_form(a[0]);
}

// clang-format off
const Command kCommands[] = {
    {"COVER", {50, 50, 31}, "PRINTING TITLE PAGE", cover, false},
    {"PAGE", {6}, nullptr, set_page, false},
    {"SUBGROUP", {2}, nullptr, set_subgroup, false},
    {"ALL", {}, nullptr, select_all, false},
    {"EXPAND", {}, nullptr, select_expanded, false},
    {"SORT", {81}, nullptr, set_sort, false},
    {"TC", {81}, nullptr, set_contents_style, false},
    {"FILE", {32}, "PRINTING", [](std::string* a) { print_file_command(a[0]); }, false},
    {"ODDPAGE", {}, nullptr, odd_page, false},
    {"HEAD", {40}, nullptr, heading, false},
    {"DESC", {6}, "PRINTING DESCENDANT CHART",
     [](std::string* a) { print_descendant_chart(a[0]); }, true},
    {"BOX", {6}, "PRINTING BOX CHART", [](std::string* a) { print_box_chart(a[0]); }, true},
    {"TRAD", {6}, "PRINTING TRADITIONAL GENEALOGY", [](std::string* a) { print_genealogy(a[0]); },
     true},
    {"FORM", {6}, "PRINTING DATA FORM", data_form, true},
    {"REGISTER", {}, nullptr, register_style, false},
    {"NGSQ", {}, nullptr, ngsq_style, false},
    {"AHN", {6}, "PRINTING AHNENTAFEL CHART", [](std::string* a) { print_ahnentafel(a[0]); },
     true},
    {"BIO", {6}, "PRINTING BIOGRAPHY", [](std::string* a) { print_biographies(a[0]); }, true},
    {"REF", {6}, "PRINTING REFERENCE", [](std::string* a) { print_references(a[0]); }, true},
    {"TREE", {6}, "PRINTING TREES AND DATA", [](std::string* a) { print_trees(a[0]); }, true},
    {"NAML", {6}, "PRINTING NAME LIST", [](std::string* a) { print_name_list(a[0]); }, false},
    {"AUD", {6}, "PRINTING AUDIT", [](std::string* a) { print_audit(a[0]); }, false},
    {"MISC", {6}, "PRINTING MISCELLANEOUS INFORMATION",
     [](std::string* a) { print_misc_information(a[0]); }, false},
    {"TIME", {6}, "PRINTING TIME LINE", [](std::string* a) { print_time_line(a[0]); }, false},
    {"GRPS", {6}, "PRINTING FAMILY GROUPS", [](std::string* a) { print_family_groups(a[0]); },
     true},
    {"BBL", {}, "PRINTING BIBLIOGRAPHY", [](std::string*) { print_bibliography(); }, false},
    {"INDEX", {}, "PRINTING INDEX", [](std::string*) { print_index(); }, false},
    {"CONTENTS", {}, "PRINTING TABLE OF CONTENTS", [](std::string*) { print_contents(); }, false},
    {"TWOSIDE", {80}, nullptr, [](std::string* a) { two_sided_command(a[0]); }, false},
};
// clang-format on

const Command* find_command(const std::string& keyword) {
    for (const Command& c : kCommands) {
        if (keyword == c.keyword) {
            return &c;
        }
    }
    return nullptr;
}

} // namespace

void reset_book_run() {
    book_run.expand = 0;
    book_run.subgroup_letter.clear();
    book_run.sort_order = 0;
    book_run.long_contents = 1;
    book_run.cover_printed = 0;
    report.page_number = 1;
    report.line_count = 0;
    expand_numbers.reset();
}

void interpret_book_script(dos::Stream& script) {
    std::string keyword;
    std::string args[3];
    while (report.quit_requested == 0) {
        if (read_field(keyword, 80, script) == -1) {
            break;
        }
        const Command* c = find_command(keyword);
        if (c == nullptr) {
            // Unknown or empty: ignored; a following field is read as the
            // next keyword.
            continue;
        }
        bool cut_short = false;
        for (int i = 0; i < 3; ++i) {
            args[i].clear();
            if (c->limits[i] != 0 && !cut_short) {
                cut_short = read_field(args[i], c->limits[i], script) == -1;
            }
        }
        if (cut_short) {
            break;
        }
        if (c->status != nullptr && !output_is_screen()) {
            // "FILE" shows the file name under its status text.
            status_box("", c->status, keyword == "FILE" ? args[0] : std::string(), "");
        }
        c->run(args);
        if (c->separator && book_run.long_contents == 1) {
            add_contents_entry("", "");
        }
    }
}

void advance_to_odd_page() {
    if (report.page_number == 0 || book_run.two_sided != "Y") {
        return;
    }
    if (report.line_count != 0) {
        end_page();
    }
    if (report.page_number % 2 == 0) {
        report_write("\n");
        ++report.line_count;
        end_page();
    }
}

void print_section_heading(const std::string& text) {
    // Without page numbers no odd page can be found; the heading still
    // starts a new page.
    if (book_run.two_sided == "Y" && report.page_number != 0) {
        advance_to_odd_page();
    } else {
        end_page();
    }
    add_contents_entry(text, "");
    add_contents_entry("", "");
    report_write("\n\n");
    set_bold(1);
    center_line(text);
    set_bold(0);
    report_write("\n\n");
    report.line_count = static_cast<int16_t>(report.line_count + 4);
}

void build_expand_list() {
    expand_numbers.reset();
    dos::StreamPtr out = dos::open("EXPAND.TMP", "wb");
    if (!out) {
        return;
    }
    dos::StreamPtr index = dos::open("INDEX.TMP", "rb");
    if (!index) {
        return;
    }
    uint8_t pair[4];
    while (index->read(pair, 4) == 4) {
        out->write_bytes(pair, 2);
    }
}

bool is_selected(const std::string& number) {
    if (book_run.expand == 0 && book_run.subgroup_letter.empty()) {
        return true;
    }
    std::string name;
    std::string num = number;
    find_name(name, num);
    if (!book_run.subgroup_letter.empty() && !found_flag.empty() &&
        book_run.subgroup_letter[0] == found_flag[0]) {
        return true;
    }
    if (book_run.expand == 1) {
        if (!expand_numbers) {
            expand_numbers.emplace();
            if (dos::StreamPtr in = dos::open("EXPAND.TMP", "rb")) {
                uint8_t w[2];
                while (in->read(w, 2) == 2) {
                    expand_numbers->insert(static_cast<uint16_t>(w[0] | (w[1] << 8)));
                }
            }
        }
        return expand_numbers->count(static_cast<uint16_t>(decimal_value(number))) != 0;
    }
    return false;
}

uint16_t next_selected(Walk mode) {
    if (mode == Walk::Start) {
        const int order =
            book_run.sort_order >= 0 && book_run.sort_order <= 2 ? book_run.sort_order : 0;
        selection_list = dos::open(kSelectionLists[order], "r");
    }
    if (!selection_list) {
        return 0;
    }
    static constexpr int kLimits[5] = {31, 31, 6, 12, 2};
    std::string fields[5];
    while (report.quit_requested == 0) {
        int d = 0;
        for (int i = 0; i < 5 && d != -1; ++i) {
            d = read_field(fields[i], kLimits[i], *selection_list);
        }
        if (d == -1) {
            break;
        }
        const auto n = static_cast<uint16_t>(decimal_value(fields[2]));
        // A line without a usable number cannot be told from the end of
        // the walk, so it is passed over.
        if (n != 0 && is_selected(fields[2])) {
            return n;
        }
    }
    selection_list.reset();
    return 0;
}

void remove_working_files() {
    close_collection_files();
    for (const char* name : kWorkingFiles) {
        dos::remove_file(name);
    }
}

int run_book_printer() {
    book_run = BookRunState{};
    report.page_number = 1;
    report.line_count = 0;
    report.roman_pages = false;
    close_output();
    load_config();
    report.rule_char =
        suite_config.printer_type == "1" || suite_config.printer_type == "2" ? 179 : '|';
    if (open_destination() == 0) {
        // The working files stay for the planner's next print.
        return 0;
    }
    prepare_printer_files();
    close_collection_files();
    dos::remove_file("INDEX.TMP");
    dos::remove_file("TABLE.TMP");
    dos::remove_file("EXPAND.TMP");
    reset_book_run();
    if (dos::StreamPtr script = open_reported("BOOK.TMP", "r")) {
        interpret_book_script(*script);
    }
    selection_list.reset();
    if (report.line_count != 0) {
        end_page();
    }
    status_box("", "REMOVING TEMPORARY FILES", "", "");
    remove_working_files();
    forget_working_file_tables();
    close_output();
    free_caches();
    return 0;
}
