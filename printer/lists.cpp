// The three list reports over the current selection: the name list
// ("NAML") from the selection list of the sort order, the birthdays and the
// five item lists ("MISC") from "EXTRA0.TMP" to "EXTRA5.TMP", and the family
// time line ("TIME") from "TIME.TMP". Each ignores its number argument.
//
// "EXTRA0.TMP" to "EXTRA5.TMP": text (32), person number (6), by the text;
// a birthday's text opens with its month-and-day key:
//   "0704July 4|12"              "FARMER|3"
// "TIME.TMP": key (12), first person (6), second person (6), verb (10),
// date as stored (12); on one date births (A), marriages (B), deaths (C):
//   "19240601B|2|1|married|1 JUN 1924"
#include "printer/book_script.h"
#include "printer/index_contents.h"
#include "printer/reports.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/records.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"
#include "shared/temp_files.h"

#include <string>

namespace {

// The name of a person in the name list; empty for a number not in it.
std::string name_of(const std::string& number) {
    std::string name;
    std::string found = number;
    find_name(name, found);
    return found.empty() ? std::string() : name;
}

// Reads the fields of one line with their limits; false at the end of the
// file (a line cut short by it is not used).
template <size_t N>
bool read_line(dos::Stream& in, std::string (&fields)[N], const int (&limits)[N]) {
    for (size_t i = 0; i < N; ++i) {
        if (read_field(fields[i], limits[i], in) == -1) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Name list.

const char* const kNameListTitle = "NAMES AND REFERENCE NUMBERS";

// The selection list of the sort order: by name, by number, else by birth
// date.
const char* name_list_file() {
    return book_run.sort_order == 2   ? "NAMES.TMP"
           : book_run.sort_order == 1 ? "NUMBERS.TMP"
                                      : "DOBS.TMP";
}

void name_list_heading_continued() {
    report_write("\n\n");
    set_bold(1);
    center_line(kNameListTitle);
    set_bold(0);
    report_write("\n");
    center_line("-continued-");
    report_write("\n\n");
    add_lines(5);
}

// One name line: in name order the surname key with its leading capitals
// in bold, in the other orders the name as stored; then number and birth
// date.
//   "           SMITH, JOHN                     #1       Born:  12 JAN 1900"
void print_name_line(const std::string& text, const std::string& number,
                     const std::string& birth_date) {
    report_write("           ");
    if (book_run.sort_order == 2) {
        size_t capitals = 0;
        while (capitals < text.size() && text[capitals] >= 'A' && text[capitals] <= 'Z') {
            ++capitals;
        }
        set_bold(1);
        report_write(text.substr(0, capitals));
        set_bold(0);
        report_write(text.substr(capitals));
    } else {
        report_write(text);
    }
    // Padded to 31 columns, never cut.
    if (text.size() < 31) {
        report_write(std::string(31 - text.size(), ' '));
    }
    report_printf(" #%-5s", number.c_str());
    if (!birth_date.empty()) {
        report_printf("   Born: %12s", birth_date.c_str());
    }
    report_write("\n");
    add_lines(1);
    add_index_entry(number);
}

// ---------------------------------------------------------------------------
// Miscellaneous information.

const char* const kBirthdays = "BIRTHDAYS";

// One list of the miscellaneous information: its title over the lines of
// the selected people, "-continued-" on a new page; nothing at all when
// nobody of the list is selected.
//   "        July 4.......................... JOHN SMITH (#1)"
void print_item_list(const std::string& title, const char* file) {
    if (title.empty()) {
        return;
    }
    dos::StreamPtr in = open_reported(file, "r");
    if (!in) {
        return;
    }
    const bool screen = output_is_screen();
    bool first = true;
    std::string fields[2];
    static constexpr int kLimits[2] = {32, 6};
    for (;;) {
        check_page();
        if (report.quit_requested != 0 || !read_line(*in, fields, kLimits)) {
            break;
        }
        const std::string& number = fields[1];
        if (!is_selected(number)) {
            continue;
        }
        const std::string name = name_of(number);
        if (!screen) {
            show_name_number(name, number);
        }
        if (first) {
            if (report.line_count + 5 > 54) {
                end_page();
                if (report.quit_requested != 0) {
                    break;
                }
            }
            set_bold(1);
            report_printf("\n\n        %s:\n\n", title.c_str());
            set_bold(0);
            add_lines(4);
            first = false;
        }
        if (report.line_count == 0) {
            report_printf("\n        %s -continued-\n\n\n", title.c_str());
            add_lines(4);
        }
        // A birthday's month-and-day key only orders the list.
        std::string text = fields[0];
        if (title == kBirthdays) {
            text.erase(0, 4);
        }
        report_write("        " + text);
        if (text.size() < 32) {
            report_write(std::string(32 - text.size(), '.'));
        }
        report_write(" ");
        set_bold(1);
        report_printf("%s (#%s)\n", name.c_str(), number.c_str());
        set_bold(0);
        add_lines(1);
        add_index_entry(number);
    }
}

// ---------------------------------------------------------------------------
// Family time line.

const char* const kTimeLineTitle = "FAMILY TIME LINE";

struct TimeEvent {
    std::string key;
    std::string first;
    std::string second;
    std::string verb;
    std::string date;
};

bool read_event(dos::Stream& in, TimeEvent& e) {
    std::string f[5];
    static constexpr int kLimits[5] = {12, 6, 6, 10, 12};
    if (!read_line(in, f, kLimits)) {
        return false;
    }
    e = TimeEvent{f[0], f[1], f[2], f[3], f[4]};
    return true;
}

void time_line_heading_continued() {
    set_bold(1);
    report_write("\n");
    center_line(kTimeLineTitle);
    report_write("\n");
    set_bold(0);
    center_line("-continued-");
    report_write("\n\n");
    add_lines(4);
}

// One event: the date and the event mark beside the person, a marriage's
// partner under it beside the line mark, and a spacer line.
//   "            1 JUN 1924 | MARY JONES (#2) married"
//   "                       | JOHN SMITH (#1)"
//   "                       |"
void print_event(const TimeEvent& e, bool marriage, int event_mark, int line_mark) {
    report_printf("          %12s %c ", e.date.c_str(), event_mark);
    set_bold(1);
    report_printf("%s (#%s)", name_of(e.first).c_str(), e.first.c_str());
    set_bold(0);
    report_printf(" %s\n", e.verb.c_str());
    add_index_entry(e.first);
    add_lines(1);
    if (marriage) {
        report_printf("          %12s %c ", "", line_mark);
        set_bold(1);
        report_printf("%s (#%s)\n", name_of(e.second).c_str(), e.second.c_str());
        set_bold(0);
        add_index_entry(e.second);
        add_lines(1);
    }
    report_printf("          %12s %c\n", "", line_mark);
    add_lines(1);
}

} // namespace

void print_name_list(const std::string&) {
    dos::StreamPtr in = dos::open(name_list_file(), "r");
    if (!in) {
        return;
    }
    report_write("\n\n");
    set_bold(1);
    center_line(kNameListTitle);
    set_bold(0);
    report_write("\n\n");
    add_lines(4);
    const bool screen = output_is_screen();
    std::string fields[5]; // sort key, name, number, birth date, flag
    static constexpr int kLimits[5] = {31, 31, 6, 12, 2};
    for (;;) {
        if (check_page() == key::Esc || report.quit_requested != 0) {
            // Stopped: the page is left as it is.
            return;
        }
        if (report.line_count == 0) {
            name_list_heading_continued();
        }
        if (!read_line(*in, fields, kLimits)) {
            break;
        }
        const std::string& number = fields[2];
        if (!is_selected(number)) {
            continue;
        }
        if (!screen) {
            show_name_number(fields[1], number);
        }
        print_name_line(book_run.sort_order == 2 ? fields[0] : fields[1], number, fields[3]);
    }
    in.reset();
    report_write("\n");
    add_lines(1);
    if (report.output != nullptr) {
        report.output->flush();
    }
    end_page();
}

void print_misc_information(const std::string&) {
    report_write("\n\n");
    set_bold(1);
    center_line("MISCELLANEOUS INFORMATION");
    set_bold(0);
    report_write("\n\n");
    add_lines(4);
    print_item_list(kBirthdays, "EXTRA0.TMP");
    static const char* const kItemFiles[5] = {"EXTRA1.TMP", "EXTRA2.TMP", "EXTRA3.TMP",
                                              "EXTRA4.TMP", "EXTRA5.TMP"};
    for (int i = 0; i < 5; ++i) {
        print_item_list(suite_config.item_headings[i], kItemFiles[i]);
    }
    end_page();
}

void print_time_line(const std::string&) {
    report_write("\n\n");
    center_line(kTimeLineTitle);
    report_write("\n\n");
    add_lines(4);
    // Printers with the PC's line characters get double lines.
    const bool lines = suite_config.printer_type == "1" || suite_config.printer_type == "2";
    const int event_mark = lines ? 206 : '|';
    const int line_mark = lines ? 186 : '|';
    if (dos::StreamPtr in = open_reported("TIME.TMP", "r")) {
        const bool screen = output_is_screen();
        std::string couple[2]; // the marriage printed last
        TimeEvent e;
        for (;;) {
            check_page();
            if (report.quit_requested != 0 || !read_event(*in, e)) {
                break;
            }
            if (!screen) {
                dos::std_out().printf("\b\b\b\b\bYear: %.4s\b\b\b\b\b", e.key.c_str());
            }
            const bool marriage = e.verb == "married";
            // A marriage stands in the file once from each partner's record.
            if (marriage && ((e.first == couple[0] && e.second == couple[1]) ||
                             (e.first == couple[1] && e.second == couple[0]))) {
                continue;
            }
            if (!is_selected(e.first) && !(marriage && is_selected(e.second))) {
                continue;
            }
            if (report.line_count == 0) {
                time_line_heading_continued();
            }
            print_event(e, marriage, event_mark, line_mark);
            if (marriage) {
                couple[0] = e.first;
                couple[1] = e.second;
            }
        }
    }
    end_page();
}
