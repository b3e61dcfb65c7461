// The relationship tables and the ancestor and descendant walks of the
// subgroup-flags screen. Three tables of 32768 16-bit entries indexed by
// person number (64 KB each, as far memory counts them): fathers, mothers
// and levels. A list of each person's children, in ascending number order,
// is built with them, so that a walk visits only the people it reaches.
#include "planner/relations.h"

#include "platform/dos_file.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/records.h"
#include "shared/screen_kit.h"
#include "shared/temp_files.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kTableBytes = kRelationEntries * sizeof(uint16_t);
constexpr int kTables = 3;

struct Relations {
    std::vector<uint16_t> tables[kTables]; // empty = not allocated
    // children of p: child_list[child_start[p] .. child_start[p + 1])
    std::vector<uint32_t> child_start;
    std::vector<uint16_t> child_list;
    bool read = false;    // the records are in the tables
    unsigned records = 0; // read
    unsigned loaded = 0;  // put in the tables

    std::vector<uint16_t>& fathers() { return tables[0]; }
    std::vector<uint16_t>& mothers() { return tables[1]; }
    std::vector<uint16_t>& levels() { return tables[2]; }
};

Relations g_relations;

int tables_allocated() {
    int n = 0;
    for (const auto& t : g_relations.tables) {
        n += t.empty() ? 0 : 1;
    }
    return n;
}

// A table is had when far memory, less what the tables already hold, has
// room for it.
bool allocate_tables() {
    for (auto& t : g_relations.tables) {
        if (!t.empty()) {
            continue;
        }
        const uint64_t held = uint64_t{kTableBytes} * static_cast<unsigned>(tables_allocated());
        if (free_far_memory() < held + kTableBytes) {
            message_box("", "CANNOT ALLOCATE BUFFER", "", "PRESS ENTER TO CONTINUE ", 1);
            return false;
        }
        t.assign(kRelationEntries, 0);
    }
    return true;
}

// A number inside the tables, else 0 (which stands for nobody).
unsigned table_number(const std::string& text) {
    const long n = decimal_value(text);
    return n > 0 && n < static_cast<long>(kRelationEntries) ? static_cast<unsigned>(n) : 0;
}

// The number, father and mother of the next record; false at the end of
// the file or for a record that the end cuts short. A line that ends early
// leaves the fields after its end empty.
bool next_parents(dos::Stream& in, std::string& number, std::string& father, std::string& mother) {
    std::string skipped;
    father.clear();
    mother.clear();
    int end = read_field(number, width::Number + 1, in);
    for (int size : {width::Date + 1, width::Place + 1, width::Date + 1, width::Place + 1}) {
        if (end == '|') {
            end = read_field(skipped, size, in);
        }
    }
    if (end == '|') {
        end = read_field(father, width::Number + 1, in);
    }
    if (end == '|') {
        end = read_field(mother, width::Number + 1, in);
    }
    if (end == '|') {
        end = skip_line(in);
    }
    return end == '\n';
}

void build_children() {
    Relations& r = g_relations;
    r.child_start.assign(kRelationEntries + 1, 0);
    for (unsigned k = 0; k < kRelationEntries; ++k) {
        const unsigned f = r.fathers()[k];
        const unsigned m = r.mothers()[k];
        if (f != 0) {
            ++r.child_start[f + 1];
        }
        if (m != 0 && m != f) {
            ++r.child_start[m + 1];
        }
    }
    for (unsigned p = 0; p < kRelationEntries; ++p) {
        r.child_start[p + 1] += r.child_start[p];
    }
    r.child_list.assign(r.child_start[kRelationEntries], 0);
    std::vector<uint32_t> fill(r.child_start.begin(), r.child_start.end() - 1);
    for (unsigned k = 0; k < kRelationEntries; ++k) {
        const unsigned f = r.fathers()[k];
        const unsigned m = r.mothers()[k];
        if (f != 0) {
            r.child_list[fill[f]++] = static_cast<uint16_t>(k);
        }
        if (m != 0 && m != f) {
            r.child_list[fill[m]++] = static_cast<uint16_t>(k);
        }
    }
}

unsigned read_relations(dos::Stream& in) {
    Relations& r = g_relations;
    unsigned records = 0;
    std::string number;
    std::string father;
    std::string mother;
    while (next_parents(in, number, father, mother)) {
        ++records;
        // 0 is nobody: a record without a usable number is not loaded.
        if (const unsigned n = table_number(number)) {
            r.fathers()[n] = static_cast<uint16_t>(table_number(father));
            r.mothers()[n] = static_cast<uint16_t>(table_number(mother));
            ++r.loaded;
        }
    }
    return records;
}

} // namespace

unsigned load_relations() {
    if (free_far_memory() < kTables * kTableBytes) {
        release_name_cache();
    }
    if (!allocate_tables()) {
        return 0;
    }
    dos::StreamPtr in = open_reported(base_files.records, "r");
    if (!in) {
        return 0;
    }
    if (g_relations.read) {
        return 1; // loaded by an earlier SET of this visit
    }
    status_box("READING GENEALOGICAL INFORMATION", "INTO MEMORY", "", "");
    g_relations.records = read_relations(*in);
    g_relations.read = true;
    build_children();
    status_box("", "", "", "");
    return g_relations.records;
}

void release_relations() {
    g_relations = Relations{};
}

namespace {

// Marks the children of p not yet reached. The scan of p's children stops
// at the first one already reached: the later ones are left to be reached
// through their other parent.
unsigned mark_children(unsigned p, uint16_t level, std::vector<uint16_t>& next) {
    Relations& r = g_relations;
    unsigned marked = 0;
    for (uint32_t i = r.child_start[p]; i < r.child_start[p + 1]; ++i) {
        const uint16_t k = r.child_list[i];
        if (r.levels()[k] != 0) {
            break;
        }
        r.levels()[k] = level;
        next.push_back(k);
        ++marked;
    }
    return marked;
}

// Marks both parents of p, also one reached before: the level of an
// ancestor reached along two lines is that of the longer.
unsigned mark_parents(unsigned p, uint16_t level, std::vector<uint16_t>& next) {
    Relations& r = g_relations;
    unsigned marked = 0;
    for (const uint16_t parent : {r.fathers()[p], r.mothers()[p]}) {
        if (parent != 0) {
            r.levels()[parent] = level;
            next.push_back(parent);
            ++marked;
        }
    }
    return marked;
}

} // namespace

unsigned walk_relatives(unsigned start, Direction direction,
                        const std::function<void(unsigned)>& show_total) {
    Relations& r = g_relations;
    if (r.levels().empty()) {
        return 0;
    }
    std::fill(r.levels().begin(), r.levels().end(), 0);
    if (start == 0 || start >= kRelationEntries) {
        return 0;
    }
    r.levels()[start] = 1;
    std::vector<uint16_t> people{static_cast<uint16_t>(start)};
    // Without a loop in the parent links no line of ancestors is longer
    // than the records loaded; a longer walk goes round a loop and is
    // stopped there.
    const unsigned last_generation = std::min(r.loaded, kRelationEntries - 1) + 1;
    unsigned total = 0;
    for (unsigned g = 1; g <= last_generation; ++g) {
        std::vector<uint16_t> next;
        unsigned marked = 0;
        // In ascending number order, each person still at this level.
        for (const uint16_t p : people) {
            if (r.levels()[p] != g) {
                continue;
            }
            marked += direction == Direction::Descendants
                          ? mark_children(p, static_cast<uint16_t>(g + 1), next)
                          : mark_parents(p, static_cast<uint16_t>(g + 1), next);
        }
        total += marked;
        if (show_total) {
            show_total(total);
        }
        if (marked == 0) {
            break;
        }
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
        people = std::move(next);
    }
    return total;
}

unsigned relation_level(const std::string& number) {
    const unsigned n = table_number(number);
    return n != 0 && !g_relations.levels().empty() ? g_relations.levels()[n] : 0;
}
