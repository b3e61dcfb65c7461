// The printer's working files: the start-up preparation of "GEN.TMP" and
// "GRP1.TMP", the check-list test, and the descendants files built child
// list by child list.
//
// "GEN.TMP"      record layout, birth order: "12|12 JAN 1900|BOSTON|...|M"
// "GRP1.TMP"     "%u|%u" husband, wife, each couple once: "3|4"
// "DESC.TMP"     "%05u|%s" generation, number, depth first; root "00000|%s"
// "CHILDREN.TMP" "%s|%u" parent, number of children: "12|3"; with markers
//                a line "0|%u" before each generation: "0|2"
//
// GEN.TMP and the planner's check lists do not change while the printer
// runs, so the children of every parent and the numbers of each check list
// are read once and kept; every file written is what a scan per call writes.
#include "printer/working_files.h"

#include "platform/dos.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/records.h"
#include "shared/temp_files.h"

#include <cstdio>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

uint16_t descendant_counter = 0;

namespace {

constexpr int kGenerationLimit = 32;

// The children of every parent, from the record source list_children
// reads: "GEN.TMP", or the base record file when it is missing.
struct ChildTable {
    bool built = false;
    std::vector<std::string> numbers;
    std::unordered_map<std::string, std::vector<int32_t>> children_of;
};

ChildTable child_table;
std::map<std::string, std::unordered_set<long>> check_lists;
// While collect_descendants runs, "CHILDREN.TMP" stays open for appending
// instead of being opened for every parent; the file is the same.
dos::Stream* open_counts = nullptr;

// Each record as list_children reads it: number, birth date, birth place,
// death date, death place, father, mother; the rest of the line skipped.
void build_child_table() {
    child_table = ChildTable{};
    child_table.built = true;
    dos::StreamPtr in = dos::open("GEN.TMP", "r");
    if (!in) {
        in = dos::open(base_files.records, "r");
    }
    if (!in) {
        return;
    }
    static constexpr int kSizes[7] = {6, 12, 25, 12, 25, 6, 6};
    std::string f[7];
    for (;;) {
        int d = 0;
        for (int i = 0; i < 7 && d != -1; ++i) {
            d = read_field(f[i], kSizes[i], *in);
        }
        // A record cut short by the end of the file is not used.
        if (d == -1) {
            return;
        }
        if (d == '|') {
            int c;
            do {
                c = in->get();
            } while (c != '\n' && c != dos::kEof);
        }
        const auto index = static_cast<int32_t>(child_table.numbers.size());
        child_table.numbers.push_back(f[0]);
        child_table.children_of[f[5]].push_back(index);
        if (f[6] != f[5]) {
            child_table.children_of[f[6]].push_back(index);
        }
    }
}

bool is_check_list(const std::string& file) {
    return file == "BIOCK.TMP" || file == "REFCK.TMP" || file == "GENCK.TMP" || file == "GRPCK.TMP";
}

// Calls fn with the integer value of every field of the file, until fn
// returns true; false when the file cannot be opened or nothing matched.
template <class Fn> bool scan_fields(const std::string& file, Fn fn) {
    dos::StreamPtr in = dos::open(file, "r");
    if (!in) {
        return false;
    }
    std::string field;
    while (read_field(field, 6, *in) != -1) {
        if (fn(decimal_value(field))) {
            return true;
        }
    }
    return false;
}

} // namespace

void forget_working_file_tables() {
    child_table = ChildTable{};
    check_lists.clear();
}

namespace {

// "GEN.TMP" without its key column, through "GEN1.TMP". False when
// "GEN1.TMP" could not be created (then no couple list is made either).
bool strip_record_keys() {
    dos::StreamPtr gen = dos::open("GEN.TMP", "r");
    if (!gen) {
        return true;
    }
    dos::StreamPtr out = create_temp("GEN1.TMP", "GEN.TMP");
    if (!out) {
        return false;
    }
    std::string key;
    for (;;) {
        const int d = read_field(key, 80, *gen);
        if (d == -1) {
            break;
        }
        // The rest of the line is copied byte for byte; a line without a bar
        // has nothing after its key.
        if (d == '|') {
            for (int c = gen->get(); c != '\n' && c != dos::kEof; c = gen->get()) {
                out->put(c);
            }
        }
        out->put('\n');
    }
    gen.reset();
    out.reset();
    dos::remove_file("GEN.TMP");
    dos::rename_file("GEN1.TMP", "GEN.TMP");
    return true;
}

// "GRP1.TMP" from the sorted "GRP.TMP": each couple once, as "%u|%u".
void write_couples() {
    dos::StreamPtr grp = dos::open("GRP.TMP", "r");
    if (!grp) {
        return;
    }
    dos::StreamPtr out = create_temp("GRP1.TMP", "GRP.TMP");
    if (!out) {
        return;
    }
    uint16_t last_husband = 0;
    uint16_t last_wife = 0;
    std::string husband_text;
    std::string wife_text;
    for (;;) {
        if (read_field(husband_text, 6, *grp) == -1) {
            break;
        }
        const int d = read_field(wife_text, 6, *grp);
        if (d == -1) {
            break;
        }
        if (d == '|') {
            for (int c = grp->get(); c != '\n' && c != dos::kEof; c = grp->get()) {
            }
        }
        const auto husband = static_cast<uint16_t>(decimal_value(husband_text));
        const auto wife = static_cast<uint16_t>(decimal_value(wife_text));
        if (husband != last_husband || wife != last_wife) {
            out->printf("%u|%u\n", husband, wife);
            last_husband = husband;
            last_wife = wife;
        }
    }
}

} // namespace

void prepare_printer_files() {
    forget_working_file_tables();
    if (strip_record_keys()) {
        write_couples();
    }
}

bool is_listed(const std::string& number, const std::string& file) {
    const long wanted = decimal_value(number);
    if (!is_check_list(file)) {
        return scan_fields(file, [&](long v) { return v == wanted; });
    }
    auto it = check_lists.find(file);
    if (it == check_lists.end()) {
        std::unordered_set<long> values;
        scan_fields(file, [&](long v) {
            values.insert(v);
            return false;
        });
        it = check_lists.emplace(file, std::move(values)).first;
    }
    return it->second.count(wanted) != 0;
}

int list_children(dos::Stream& out, const std::string& parent, int generation) {
    if (!child_table.built) {
        build_child_table();
    }
    int count = 0;
    auto it = child_table.children_of.find(parent);
    if (it != child_table.children_of.end()) {
        for (int32_t child : it->second) {
            out.printf("%05u|%s\n", static_cast<unsigned>(generation),
                       child_table.numbers[static_cast<size_t>(child)].c_str());
            ++count;
        }
    }
    descendant_counter = static_cast<uint16_t>(descendant_counter + count);
    if (open_counts != nullptr) {
        open_counts->printf("%s|%u\n", parent.c_str(), static_cast<unsigned>(count));
    } else if (dos::StreamPtr counts = dos::open("CHILDREN.TMP", "a")) {
        counts->printf("%s|%u\n", parent.c_str(), static_cast<unsigned>(count));
    }
    return count;
}

int extend_descendants(const std::string& input, const std::string& output, int generation) {
    dos::StreamPtr in = dos::open(input, "r");
    if (!in) {
        return 0;
    }
    dos::StreamPtr out = open_reported(output, "w");
    if (!out) {
        return 0;
    }
    int added = 0;
    std::string gen_text;
    std::string number;
    for (;;) {
        if (read_field(gen_text, 6, *in) == -1 || read_field(number, 6, *in) == -1) {
            break;
        }
        out->printf("%s|%s\n", gen_text.c_str(), number.c_str());
        if (generation == decimal_value(gen_text) + 1) {
            char parent[16];
            std::snprintf(parent, sizeof parent, "%u",
                          static_cast<unsigned>(decimal_value(number)));
            added += list_children(*out, parent, generation);
        }
    }
    return added;
}

int collect_descendants(const std::string& root, bool markers) {
    // (The name list copy stays in memory: the name list does not change
    // while the printer runs.)
    descendant_counter = 0;
    if (markers) {
        if (dos::StreamPtr counts = dos::open("CHILDREN.TMP", "w")) {
            counts->printf("0|%u\n", 1u);
        }
    }
    dos::StreamPtr desc = create_temp("DESC.TMP", base_files.names);
    if (!desc) {
        return 0;
    }
    dos::StreamPtr counts = dos::open("CHILDREN.TMP", "a");
    open_counts = counts.get();
    desc->printf("00000|%s\n", root.c_str());
    int last = list_children(*desc, root, 1);
    desc.reset();
    int g = 1;
    auto marker = [&](int generation) {
        if (markers && counts) {
            counts->printf("0|%u\n", static_cast<unsigned>(generation));
        }
    };
    while (last != 0) {
        if (++g == kGenerationLimit) {
            break;
        }
        marker(g);
        if (extend_descendants("DESC.TMP", "DESC1.TMP", g) == 0) {
            break;
        }
        marker(++g);
        last = extend_descendants("DESC1.TMP", "DESC.TMP", g);
    }
    open_counts = nullptr;
    return g;
}
