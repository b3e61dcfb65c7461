// The per-person frame of the reports that give each person a page of his
// own (DESC, BOX, TRAD, TREE, GRPS).
#pragma once

#include "printer/book_script.h"
#include "printer/index_contents.h"
#include "shared/caches.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"

#include <string>

// For every selected person (listed in filter, when one is given) who is in
// the name list: the name and number in the status box (unless printing to
// the screen), a new page, the contents entry, then print(number, name).
template <class Fn>
void for_each_person_page(const std::string& number, const char* filter, Fn print) {
    for_each_selected(number, filter, [&](const std::string& person) {
        std::string name;
        std::string found = person;
        find_name(name, found);
        if (found.empty()) {
            return;
        }
        if (!output_is_screen()) {
            show_name_number(name, person);
        }
        end_page();
        add_contents_entry(name, person);
        print(person, name);
    });
}
