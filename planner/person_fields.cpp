// The linked name and number fields of a person: finding the person from a
// name, a number or a "?" search in the name list, checking that a name and
// a number belong together, and adding a new person to the name list.
#include "planner/form.h"

#include "planner/text.h"
#include "platform/dos_file.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/records.h"
#include "shared/screen_kit.h"

void resolve_person(std::string& name, std::string& number) {
    if (!name.empty() && name[0] == '?') {
        // match_name leaves "0" when nothing matches, which the lookup
        // below turns into an empty pair.
        match_name(name);
    }
    if (!name.empty() && name[0] >= '0' && name[0] <= '9') {
        number = cut_to(name, width::Number);
        name.clear();
    }
    find_name(name, number);
}

bool check_person_pair(const std::string& name, std::string& number) {
    if (name.empty() || number.empty()) {
        return false;
    }
    std::string n = name;
    std::string num = number;
    find_name(n, num);
    if (!num.empty()) {
        return false;
    }
    message_box(name, "(#" + number + ")", "DATA ERROR!", "Mis-matched name and number", 0);
    number.clear();
    n = name;
    find_name(n, number);
    return true;
}

unsigned next_free_number() {
    unsigned highest = 0;
    dos::StreamPtr in = dos::open(base_files.names, "r");
    if (in) {
        NameEntry entry;
        for (;;) {
            int end = read_name_entry(entry, *in);
            unsigned n = number_value(entry.number);
            if (n > highest) {
                highest = n;
            }
            if (end == -1) {
                break;
            }
        }
    }
    return highest + 1;
}

void append_name(const std::string& name, const std::string& birth_date, const std::string& flag,
                 std::string& number) {
    if (name.empty()) {
        return;
    }
    number = format("%u", next_free_number());
    dos::StreamPtr out = dos::open(base_files.names, "a");
    if (!out) {
        return;
    }
    out->printf("%s|%s|%s|%s\n", name.c_str(), number.c_str(), birth_date.c_str(), flag.c_str());
    // A new highest number keeps a list in number order; any other order is
    // no longer known.
    if (suite_config.name_order != "N") {
        suite_config.name_order.clear();
    }
    out.reset();
    free_caches();
    save_config();
}
