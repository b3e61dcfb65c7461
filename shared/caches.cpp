// The name and record caches: in-memory copies of the .NAM and .GEN files
// with their number index, and the lookups find_name, match_name,
// find_person and add_reciprocal_spouses, each answered from lookup tables
// built once with the copy, or by a scan of the file when there is no copy.
//
// Both paths read lines with the same field readers (templates over the
// file stream and the in-memory copy), so they see the same lines; the
// tables are built to give exactly what a scan from the first line gives.
#include "shared/caches.h"

#include "platform/dos.h"
#include "shared/config.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <utility>

NameCache name_cache;
GenCache gen_cache;
std::string found_birth_date;
std::string found_flag;

namespace {

// The in-memory copy as a character source: a 0 byte is the end, and the
// position stays on it.
struct CopySource {
    FileCopy& copy;
    int get() {
        unsigned char c = static_cast<unsigned char>(copy.bytes[copy.read_pos]);
        if (c == 0) {
            return -1;
        }
        ++copy.read_pos;
        return c;
    }
};

// One .GEN record (number and fields 2 to 25), read as read_person reads
// it: a line that ends right after item 5 reads no sex and keeps the sex
// of the record read before it into the same buffers. -1 when the file
// ends inside the record; such a record is not used.
template <class Source> int read_gen_record(PersonRecord& p, Source& in) {
    if (read_field_from(p.number, width::Number + 1, in) == -1) {
        return -1;
    }
    return read_record_fields(p, in);
}

} // namespace

long decimal_value(const std::string& s) {
    const char* p = s.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    long v = 0;
    while (*p >= '0' && *p <= '9') {
        if (v < 100000000L) {
            v = v * 10 + (*p - '0');
        }
        ++p;
    }
    return negative ? -v : v;
}

namespace {

// The sex that a record's references to a person give: father "M", mother
// "F", spouse the opposite of the record's own sex; the last reference in
// that order decides; 0 when the record decides nothing.
char reference_sex(const PersonRecord& r, const std::string& number) {
    char result = 0;
    if (r.father == number) {
        result = 'M';
    }
    if (r.mother == number) {
        result = 'F';
    }
    for (const Marriage& m : r.spouses) {
        if (m.spouse == number) {
            if (r.sex == "M") {
                result = 'F';
            } else if (r.sex == "F") {
                result = 'M';
            }
        }
    }
    return result;
}

// The first spouse slot of r that holds number, or -1.
int spouse_slot(const PersonRecord& r, const std::string& number) {
    for (int k = 0; k < 4; ++k) {
        if (r.spouses[k].spouse == number) {
            return k;
        }
    }
    return -1;
}

bool has_empty_spouse_slot(const PersonRecord& p) {
    for (const Marriage& m : p.spouses) {
        if (m.spouse.empty()) {
            return true;
        }
    }
    return false;
}

// Puts r (who names the person in spouse slot k) into the current
// record's first empty spouse slot unless r is already a spouse there.
// Returns 1 when it did.
int take_spouse(const PersonRecord& r, int k) {
    for (const Marriage& m : current_person.spouses) {
        if (m.spouse == r.number) {
            return 0;
        }
    }
    for (Marriage& m : current_person.spouses) {
        if (m.spouse.empty()) {
            m.spouse = r.number;
            m.place = r.spouses[k].place;
            m.date = r.spouses[k].date;
            return 1;
        }
    }
    return 0;
}

} // namespace

bool name_matches(const std::string& pattern, const std::string& name) {
    if (pattern.empty()) {
        return false;
    }
    std::string upper = name;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    size_t from = upper.find(pattern[0]);
    if (from == std::string::npos) {
        return false;
    }
    size_t start = 0;
    for (;;) {
        size_t blank = pattern.find(' ', start);
        std::string word =
            pattern.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        // An empty word (two blanks, or a blank at the end) matches nothing.
        if (word.empty()) {
            return false;
        }
        size_t at = upper.find(word, from);
        if (at == std::string::npos) {
            return false;
        }
        from = at + word.size();
        if (blank == std::string::npos) {
            return true;
        }
        start = blank + 1;
    }
}

// The lookup tables of the name list: every line in file order, and the
// first line of each number, name and (name, number) pair.
struct NameTables {
    std::vector<NameEntry> lines;
    std::unordered_map<std::string, int32_t> by_number;
    std::unordered_map<std::string, int32_t> by_name;
    std::unordered_map<std::string, int32_t> by_pair;
};

// The lookup tables of the records: every record in file order; the first
// record of each number with the sex a scan gives it; for each number, the
// sex that the last record referring to it gives (for people without a
// record of their own) and the records naming it as a spouse.
struct GenTables {
    struct Found {
        int32_t record;
        std::string sex;
    };
    struct SpouseRef {
        int32_t record;
        int8_t slot;
    };
    std::vector<PersonRecord> records;
    std::unordered_map<std::string, Found> by_number;
    std::unordered_map<std::string, char> last_reference_sex;
    std::unordered_map<std::string, std::vector<SpouseRef>> spouse_refs;
};

int read_field(std::string& out, int size, FileCopy& copy) {
    CopySource src{copy};
    return read_field_from(out, size, src);
}

namespace {

// Loads the copy of a file; false when it cannot be opened or the memory
// cannot be had (the free memory less kReservedMemory must hold it).
bool load_copy(const std::string& name, FileCopy& copy) {
    dos::StreamPtr in = dos::open(name, "r");
    if (!in) {
        return false;
    }
    const long length = dos::file_length(name);
    const int64_t needed = static_cast<int64_t>(length < 0 ? 0 : length) + 1;
    if (static_cast<int64_t>(free_far_memory()) - kReservedMemory < needed) {
        return false;
    }
    copy.bytes.clear();
    copy.bytes.reserve(static_cast<size_t>(needed));
    for (int c = in->get(); c != dos::kEof; c = in->get()) {
        // A 0 byte would end the copy early; the field reader drops it
        // from the file anyway, so it is left out.
        if (c == 0) {
            continue;
        }
        if (static_cast<int64_t>(copy.bytes.size()) + 1 >= needed) {
            // The file grew while it was read.
            copy = FileCopy{};
            return false;
        }
        copy.bytes.push_back(static_cast<char>(c));
    }
    copy.bytes.push_back('\0');
    copy.read_pos = 0;
    copy.loaded = true;
    return true;
}

// Builds the number index of a copy line by line. Each number keeps the
// offset of its first line, so that a lookup from the index finds what a
// scan from the top finds. A number of 10000 or more drops the index and
// ends the walk.
struct IndexBuilder {
    FileCopy& copy;
    std::vector<bool> taken = std::vector<bool>(kIndexSize, false);
    bool walking = true;

    explicit IndexBuilder(FileCopy& c) : copy(c) { copy.index.assign(kIndexSize, 0); }

    void add(const std::string& number, size_t offset) {
        if (!walking) {
            return;
        }
        const long n = decimal_value(number);
        if (n >= kIndexSize) {
            copy.index.clear();
            walking = false;
            return;
        }
        if (n >= 0 && !taken[static_cast<size_t>(n)]) {
            taken[static_cast<size_t>(n)] = true;
            copy.index[static_cast<size_t>(n)] = static_cast<uint32_t>(offset);
        }
    }
};

std::shared_ptr<const NameTables> build_name_tables(FileCopy& copy) {
    auto t = std::make_shared<NameTables>();
    IndexBuilder index(copy);
    const auto lines = static_cast<size_t>(std::count(copy.bytes.begin(), copy.bytes.end(), '\n'));
    t->lines.reserve(lines + 1);
    t->by_number.reserve(lines + 1);
    t->by_name.reserve(lines + 1);
    t->by_pair.reserve(lines + 1);
    copy.read_pos = 0;
    CopySource src{copy};
    NameEntry e;
    for (;;) {
        const size_t start = copy.read_pos;
        if (read_name_line(e, src) == -1) {
            break;
        }
        index.add(e.number, start);
        const auto line = static_cast<int32_t>(t->lines.size());
        t->by_number.try_emplace(e.number, line);
        t->by_name.try_emplace(e.name, line);
        t->by_pair.try_emplace(e.name + '|' + e.number, line);
        t->lines.push_back(e);
    }
    copy.read_pos = 0;
    return t;
}

std::shared_ptr<const GenTables> build_gen_tables(FileCopy& copy) {
    auto t = std::make_shared<GenTables>();
    IndexBuilder index(copy);
    const auto lines = static_cast<size_t>(std::count(copy.bytes.begin(), copy.bytes.end(), '\n'));
    t->records.reserve(lines + 1);
    t->by_number.reserve(lines + 1);
    copy.read_pos = 0;
    CopySource src{copy};
    PersonRecord r;
    for (;;) {
        const size_t start = copy.read_pos;
        if (read_gen_record(r, src) == -1) {
            break;
        }
        index.add(r.number, start);
        t->records.push_back(r);
    }
    copy.read_pos = 0;

    // Every reference that decides a sex, in file order, per number.
    std::unordered_map<std::string, std::vector<std::pair<int32_t, char>>> deciding;
    const auto count = static_cast<int32_t>(t->records.size());
    for (int32_t i = 0; i < count; ++i) {
        const PersonRecord& rec = t->records[static_cast<size_t>(i)];
        const std::string* named[6] = {&rec.father,
                                       &rec.mother,
                                       &rec.spouses[0].spouse,
                                       &rec.spouses[1].spouse,
                                       &rec.spouses[2].spouse,
                                       &rec.spouses[3].spouse};
        for (int k = 0; k < 6; ++k) {
            const std::string& n = *named[k];
            bool seen = n.empty();
            for (int j = 0; j < k && !seen; ++j) {
                seen = *named[j] == n;
            }
            if (seen) {
                continue;
            }
            if (char s = reference_sex(rec, n)) {
                deciding[n].emplace_back(i, s);
            }
            int slot = spouse_slot(rec, n);
            if (slot >= 0) {
                t->spouse_refs[n].push_back({i, static_cast<int8_t>(slot)});
            }
        }
    }
    for (const auto& [number, refs] : deciding) {
        t->last_reference_sex.emplace(number, refs.back().second);
    }
    for (int32_t i = 0; i < count; ++i) {
        const PersonRecord& rec = t->records[static_cast<size_t>(i)];
        auto [it, first] = t->by_number.try_emplace(rec.number, GenTables::Found{i, rec.sex});
        if (!first || !rec.sex.empty()) {
            continue;
        }
        // A scan keeps the last deciding record up to the person's own,
        // otherwise it reads on to the first deciding record after it.
        auto d = deciding.find(rec.number);
        if (d == deciding.end()) {
            continue;
        }
        char sex = 0;
        for (const auto& [record, s] : d->second) {
            if (record <= i) {
                sex = s;
            } else {
                if (sex == 0) {
                    sex = s;
                }
                break;
            }
        }
        if (sex != 0) {
            it->second.sex = std::string(1, sex);
        }
    }
    return t;
}

} // namespace

uint32_t free_far_memory() {
    int64_t held = 0;
    for (const FileCopy* c : {&name_cache.copy, &gen_cache.copy}) {
        if (c->loaded) {
            held += static_cast<int64_t>(c->bytes.size() + c->index.size() * sizeof(uint32_t));
        }
    }
    const int64_t left = static_cast<int64_t>(dos::free_memory()) - held;
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

int load_name_cache() {
    if (name_cache.copy.loaded) {
        return 1;
    }
    if (!load_copy(base_files.names, name_cache.copy)) {
        return 0;
    }
    name_cache.tables = build_name_tables(name_cache.copy);
    return 1;
}

int load_gen_cache() {
    if (gen_cache.copy.loaded) {
        return 1;
    }
    if (!load_copy(base_files.records, gen_cache.copy)) {
        return 0;
    }
    gen_cache.tables = build_gen_tables(gen_cache.copy);
    clear_person();
    return 1;
}

void release_name_cache() {
    name_cache = NameCache{};
}
void release_gen_cache() {
    gen_cache = GenCache{};
}

void free_caches() {
    release_name_cache();
    release_gen_cache();
}

void clear_person() {
    current_person = PersonRecord{};
}

void find_name(std::string& name, std::string& number) {
    const bool number_given = decimal_value(number) != 0;
    if (!number_given && name.empty()) {
        number.clear();
        found_birth_date.clear();
        found_flag.clear();
        return;
    }
    auto accept = [&](const NameEntry& e) {
        if (name.empty()) {
            name = e.name;
        } else if (!number_given) {
            number = e.number;
        }
        found_birth_date = e.birth_date;
        found_flag = e.flag;
    };
    if (load_name_cache()) {
        const NameTables& t = *name_cache.tables;
        const std::unordered_map<std::string, int32_t>& map = name.empty()   ? t.by_number
                                                              : number_given ? t.by_pair
                                                                             : t.by_name;
        const std::string key = name.empty() ? number : number_given ? name + '|' + number : name;
        auto it = map.find(key);
        if (it != map.end()) {
            accept(t.lines[static_cast<size_t>(it->second)]);
            return;
        }
    } else if (dos::StreamPtr in = dos::open(base_files.names, "r")) {
        NameEntry e;
        while (read_name_line(e, *in) != -1) {
            bool match = e.name == name ? (!number_given || e.number == number)
                                        : (name.empty() && e.number == number);
            if (match) {
                accept(e);
                return;
            }
        }
    }
    number.clear();
    found_birth_date.clear();
    found_flag.clear();
}

void match_name(std::string& text) {
    if (text.empty() || text[0] != '?') {
        return;
    }
    std::string pattern = text.substr(1);
    for (char& c : pattern) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    if (load_name_cache()) {
        for (const NameEntry& e : name_cache.tables->lines) {
            if (name_matches(pattern, e.name)) {
                text = e.number;
                return;
            }
        }
    } else if (dos::StreamPtr in = dos::open(base_files.names, "r")) {
        NameEntry e;
        while (read_name_line(e, *in) != -1) {
            if (name_matches(pattern, e.name)) {
                text = e.number;
                return;
            }
        }
    }
    text.assign(1, '0'); // not = "0", which GCC 12 warns about wrongly
}

namespace {

// find_person by a scan of the record file from its first record.
int find_person_by_scan(const std::string& number) {
    dos::StreamPtr in = dos::open(base_files.records, "r");
    if (!in) {
        return 0;
    }
    PersonRecord r;
    char inferred = 0;
    bool found = false;
    while (read_gen_record(r, *in) != -1) {
        const char s = reference_sex(r, number);
        if (found) {
            if (s != 0) {
                current_person.sex = std::string(1, s);
                return 1;
            }
            continue;
        }
        if (s != 0) {
            inferred = s;
        }
        if (r.number == number) {
            current_person = r;
            if (!current_person.sex.empty()) {
                return 1;
            }
            if (inferred != 0) {
                current_person.sex = std::string(1, inferred);
                return 1;
            }
            found = true;
        }
    }
    if (found) {
        return 1;
    }
    if (inferred != 0) {
        current_person.sex = std::string(1, inferred);
    }
    return 0;
}

} // namespace

int find_person(const std::string& number) {
    clear_person();
    if (number.empty()) {
        return 0;
    }
    if (!load_gen_cache()) {
        return find_person_by_scan(number);
    }
    const GenTables& t = *gen_cache.tables;
    auto it = t.by_number.find(number);
    if (it != t.by_number.end()) {
        current_person = t.records[static_cast<size_t>(it->second.record)];
        current_person.sex = it->second.sex;
        return 1;
    }
    auto s = t.last_reference_sex.find(number);
    if (s != t.last_reference_sex.end()) {
        current_person.sex = std::string(1, s->second);
    }
    return 0;
}

int add_reciprocal_spouses(const std::string& number) {
    int added = 0;
    if (number.empty()) {
        return 0;
    }
    const PersonRecord kept = current_person;
    const int loaded = load_gen_cache();
    // Loading the copy clears the current record; the caller's stays.
    current_person = kept;
    if (loaded) {
        const GenTables& t = *gen_cache.tables;
        auto refs = t.spouse_refs.find(number);
        if (refs == t.spouse_refs.end()) {
            return 0;
        }
        for (const GenTables::SpouseRef& ref : refs->second) {
            if (!has_empty_spouse_slot(current_person)) {
                break;
            }
            added += take_spouse(t.records[static_cast<size_t>(ref.record)], ref.slot);
        }
        return added;
    }
    dos::StreamPtr in = dos::open(base_files.records, "r");
    if (!in) {
        return 0;
    }
    PersonRecord r;
    while (has_empty_spouse_slot(current_person) && read_gen_record(r, *in) != -1) {
        int slot = spouse_slot(r, number);
        if (slot >= 0) {
            added += take_spouse(r, slot);
        }
    }
    return added;
}
