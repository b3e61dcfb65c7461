// The book printer's run: the book script "BOOK.TMP", its interpreter, the
// run state that its option lines set, and the selection of people that
// every per-person report walks.
#pragma once

#include "platform/dos_file.h"
#include "printer/working_files.h"
#include "shared/caches.h"

#include <cstdint>
#include <string>

// Held for one run of the printer; set by the script's option lines.
struct BookRunState {
    std::string two_sided = "N"; // "Y" while a two-sided printout is spooled
    int cover_printed = 0;       // a title page was printed
    int expand = 0;              // select the people of the expand list
    std::string subgroup_letter; // select people whose flag starts with it
    int sort_order = 0;          // 0 birth date, 1 number, 2 name
    int long_contents = 1;       // person entries and separators in the contents
    int numbering_style = 0;     // 0 register, 1 NGSQ
    int blank_form = 0;          // the next data form is a blank one
};

extern BookRunState book_run;

// The whole run of ORVBOOK, from the settings to the clean-up. Returns the
// exit status.
int run_book_printer();

// Interprets an open book script until its end, a command cut short by the
// end of the file, or a request to quit.
void interpret_book_script(dos::Stream& script);

// Puts run state and page counters back to their values at start.
void reset_book_run();

// Deletes every working file of the run (the two-sided spool files stay).
void remove_working_files();

// The selection walk over "DOBS.TMP", "NUMBERS.TMP" or "NAMES.TMP" (by
// sort_order). Returns the next selected person's number, or 0 when the
// list is exhausted, missing, or printing was stopped; then the list is
// closed. Only one walk is open at a time.
enum class Walk { Start, Continue };
uint16_t next_selected(Walk mode);

// True when the person belongs to the current selection: everybody, the
// people whose subgroup flag starts with the subgroup letter, or the people
// of the expand list.
bool is_selected(const std::string& number);

// The selection part of the per-person frame: for a number that converts
// to 0, every selected person (listed in filter, when one is given) in the
// current order; for any other number, that person if selected.
template <class Fn> void for_each_selected(const std::string& number, const char* filter, Fn fn);

// "ODDPAGE": in a two-sided book with page numbers, ends the page and adds
// an empty even page when needed, so that the next output starts on an
// odd page.
void advance_to_odd_page();
// "HEAD": a section heading on a new page, with its contents entries.
void print_section_heading(const std::string& text);
// "EXPAND": the expand list "EXPAND.TMP" from the index collected so far.
void build_expand_list();

template <class Fn> void for_each_selected(const std::string& number, const char* filter, Fn fn) {
    if (decimal_value(number) != 0) {
        if (is_selected(number)) {
            fn(number);
        }
        return;
    }
    for (uint16_t n = next_selected(Walk::Start); n != 0; n = next_selected(Walk::Continue)) {
        const std::string text = std::to_string(n);
        if (filter == nullptr || is_listed(text, filter)) {
            fn(text);
        }
    }
}
