// Writing the working files of the book from the name list, the records,
// the biographies and the references, and sorting them with ORVSORT. The
// printer never sorts: every order it needs is prepared here as a sort key
// at the start of each line.
#include "planner/working_files.h"

#include "planner/database_rewrite.h"
#include "planner/text.h"
#include "platform/dos_file.h"
#include "shared/config.h"
#include "shared/dates.h"
#include "shared/records.h"
#include "shared/temp_files.h"

#include <vector>

namespace {

constexpr const char* kMonthFormats[12] = {
    "%02u%02uJanuary %u",   "%02u%02uFebruary %u", "%02u%02uMarch %u",    "%02u%02uApril %u",
    "%02u%02uMay %u",       "%02u%02uJune %u",     "%02u%02uJuly %u",     "%02u%02uAugust %u",
    "%02u%02uSeptember %u", "%02u%02uOctober %u",  "%02u%02uNovember %u", "%02u%02uDecember %u"};

bool has_any_part(const PartialDate& d) {
    return d.year != 0 || d.month != 0 || d.day != 0;
}

// Reads the next record: its number, then fields 2 to 25 into current_person.
// False at the end of the file or for a record cut short by it.
bool next_record(dos::Stream& in, std::string& number) {
    if (read_field(number, width::Number + 1, in) == -1) {
        return false;
    }
    return read_person(in) != -1;
}

// "|name|number|birth date|flag\n" after a key.
void write_name_line(dos::Stream& out, const std::string& key, const NameEntry& e) {
    out.printf("%s|%s|%s|%s|%s\n", key.c_str(), e.name.c_str(), e.number.c_str(),
               e.birth_date.c_str(), e.flag.c_str());
}

// Creates a group of working files; when one cannot be created, the ones
// already made are closed empty and the whole group is given up.
bool create_group(const std::vector<const char*>& names, std::vector<dos::StreamPtr>& streams) {
    for (const char* name : names) {
        dos::StreamPtr s = create_temp(name, base_files.names);
        if (!s) {
            streams.clear();
            return false;
        }
        streams.push_back(std::move(s));
    }
    return true;
}

void write_check_list(const char* list, const std::string& source) {
    dos::StreamPtr out = create_temp(list, base_files.names);
    if (!out) {
        return;
    }
    dos::StreamPtr in = dos::open(source, "r");
    if (!in) {
        return; // no such file: nobody has an entry
    }
    for (;;) {
        int c = in->get();
        if (c == dos::kEof) {
            return;
        }
        if (c != '|') {
            continue;
        }
        std::string number;
        if (read_field(number, width::Number + 1, *in) == -1) {
            return;
        }
        out->printf("%s\n", number.c_str());
        // The entry's text runs up to the bar that closes it.
        do {
            c = in->get();
        } while (c != '|' && c != dos::kEof);
        if (c == dos::kEof) {
            return;
        }
    }
}

} // namespace

std::string name_key(const std::string& name) {
    const int len = static_cast<int>(name.size());
    auto is_break = [&](int i) {
        return static_cast<unsigned char>(name[static_cast<size_t>(i)]) <= ' ';
    };
    // The start of the last word: the position of the blank before it.
    int s = len - 1;
    while (s >= 0 && !is_break(s)) {
        --s;
    }
    // A suffix after a comma ("JOHN SMITH, JR"): the surname is the word
    // before the comma.
    if (s >= 1 && name[static_cast<size_t>(s - 1)] == ',') {
        s -= 2;
        while (s >= 0 && !is_break(s)) {
            --s;
        }
    }
    auto keep = [](std::string& out, char c) {
        if (c != '(' && c != ')') {
            out += c;
        }
    };
    std::string key;
    int i = s + 1;
    for (; i < len && name[static_cast<size_t>(i)] != ','; ++i) {
        char c = name[static_cast<size_t>(i)];
        keep(key, c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    key += ", ";
    for (int g = 0; g < s; ++g) {
        keep(key, name[static_cast<size_t>(g)]);
    }
    for (; i < len; ++i) {
        keep(key, name[static_cast<size_t>(i)]);
    }
    return key;
}

void sort_working_file(const std::string& file) {
    run_child("ORVSORT.EXE", {file});
}

void write_selection_lists() {
    dos::StreamPtr in = dos::open(base_files.names, "r");
    if (!in) {
        return;
    }
    std::vector<dos::StreamPtr> out;
    if (!create_group({"NAMES.TMP", "DOBS.TMP", "NUMBERS.TMP"}, out)) {
        return;
    }
    NameEntry e;
    while (read_name_entry(e, *in) != -1) {
        const std::string nkey = name_key(e.name);
        const PartialDate born = parse_date_copy(e.birth_date);
        write_name_line(*out[0], nkey, e);
        write_name_line(*out[1], has_any_part(born) ? date_key(born) : nkey, e);
        write_name_line(*out[2], format("%05u", static_cast<unsigned>(number_value(e.number))), e);
    }
    in.reset();
    out.clear();
    sort_working_file("NAMES.TMP");
    sort_working_file("DOBS.TMP");
    sort_working_file("NUMBERS.TMP");
}

void write_biography_list() {
    write_check_list("BIOCK.TMP", base_files.biographies);
}

void write_reference_list() {
    write_check_list("REFCK.TMP", base_files.references);
}

void write_sorted_records() {
    dos::StreamPtr in = dos::open(base_files.records, "r");
    if (!in) {
        return;
    }
    std::vector<dos::StreamPtr> out;
    if (!create_group({"GEN.TMP", "GENCK.TMP"}, out)) {
        return;
    }
    std::string number;
    while (next_record(*in, number)) {
        out[0]->printf("%s|%s|", date_key(parse_date_copy(current_person.birth_date)).c_str(),
                       number.c_str());
        write_person(*out[0]);
        out[1]->printf("%s\n", number.c_str());
    }
    in.reset();
    out.clear();
    sort_working_file("GEN.TMP");
}

void write_couples() {
    dos::StreamPtr in = open_reported(base_files.records, "r");
    if (!in) {
        return;
    }
    std::vector<dos::StreamPtr> out;
    if (!create_group({"GRP.TMP", "GRPCK.TMP"}, out)) {
        return;
    }
    std::string number;
    while (next_record(*in, number)) {
        const PersonRecord& p = current_person;
        const unsigned own = number_value(number);
        if (!p.father.empty() && !p.mother.empty()) {
            out[0]->printf("%05u|%05u\n", static_cast<unsigned>(number_value(p.father)),
                           static_cast<unsigned>(number_value(p.mother)));
            out[1]->printf("%u\n", static_cast<unsigned>(number_value(p.father)));
        }
        for (const Marriage& m : p.spouses) {
            if (m.spouse.empty()) {
                continue;
            }
            const unsigned spouse = number_value(m.spouse);
            if (p.sex == "M") {
                out[0]->printf("%05u|%05u\n", own, spouse);
                out[1]->printf("%u\n", own);
            } else if (p.sex == "F") {
                out[0]->printf("%05u|%05u\n", spouse, own);
            }
        }
    }
    in.reset();
    out.clear();
    sort_working_file("GRP.TMP");
}

void write_item_lists() {
    dos::StreamPtr in = dos::open(base_files.records, "r");
    if (!in) {
        return;
    }
    static const char* const kNames[6] = {"EXTRA0.TMP", "EXTRA1.TMP", "EXTRA2.TMP",
                                          "EXTRA3.TMP", "EXTRA4.TMP", "EXTRA5.TMP"};
    // A list whose title is empty is not written at all.
    dos::StreamPtr lists[6];
    for (int i = 0; i < 6; ++i) {
        if (i > 0 && suite_config.item_headings[i - 1].empty()) {
            continue;
        }
        lists[i] = create_temp(kNames[i], base_files.names);
        if (!lists[i]) {
            return; // the lists made so far stay empty; the rest are not written
        }
    }
    int lines[6] = {};
    std::string number;
    while (next_record(*in, number)) {
        for (int i = 0; i < 6; ++i) {
            if (!lists[i]) {
                continue;
            }
            std::string text;
            if (i == 0) {
                const PartialDate d = parse_date_copy(current_person.birth_date);
                if (d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31) {
                    text = format(kMonthFormats[d.month - 1], static_cast<unsigned>(d.month),
                                  static_cast<unsigned>(d.day), static_cast<unsigned>(d.day));
                }
            } else {
                text = current_person.items[i - 1];
            }
            if (!text.empty()) {
                lists[i]->printf("%s|%s\n", text.c_str(), number.c_str());
                ++lines[i];
            }
        }
    }
    in.reset();
    for (int i = 0; i < 6; ++i) {
        const bool written = lists[i] != nullptr;
        lists[i].reset();
        // An empty list stays as an empty file, which the printer expects.
        if (written && lines[i] != 0) {
            sort_working_file(kNames[i]);
        }
    }
}

void write_time_line() {
    dos::StreamPtr in = dos::open(base_files.records, "r");
    if (!in) {
        return;
    }
    dos::StreamPtr out = open_reported("TIME.TMP", "w");
    if (!out) {
        return;
    }
    std::string number;
    while (next_record(*in, number)) {
        const PersonRecord& p = current_person;
        auto event = [&](const std::string& date, char order, const std::string& first,
                         const std::string& second, const char* verb) {
            if (date.empty()) {
                return;
            }
            const PartialDate d = parse_date_copy(date);
            if (d.year == 0) {
                return;
            }
            out->printf("%s%c|%s|%s|%s|%s\n", date_key(d).c_str(), order, first.c_str(),
                        second.c_str(), verb, date.c_str());
        };
        event(p.birth_date, 'A', number, "0", "was born");
        event(p.death_date, 'C', number, "0", "died");
        for (const Marriage& m : p.spouses) {
            event(m.date, 'B', m.spouse, number, "married");
        }
    }
    in.reset();
    out.reset();
    sort_working_file("TIME.TMP");
}

int write_name_sort_file(NameOrder order) {
    dos::StreamPtr in = dos::open(base_files.names, "r");
    if (!in) {
        return -1;
    }
    dos::StreamPtr out = create_temp("NAMES.TMP", base_files.names);
    if (!out) {
        return -1;
    }
    NameEntry e;
    // The list is rebuilt from this file: a last line without its line end
    // must be in it too.
    while (next_name_line(*in, e)) {
        std::string key;
        switch (order) {
        case NameOrder::Surname:
            key = name_key(e.name);
            break;
        case NameOrder::BirthDate: {
            const PartialDate born = parse_date_copy(e.birth_date);
            // The blank sorts dated people before the names of the undated.
            key = has_any_part(born) ? " " + date_key(born) : name_key(e.name);
            break;
        }
        case NameOrder::Number:
            key = format("%05u", static_cast<unsigned>(number_value(e.number)));
            break;
        }
        write_name_line(*out, key, e);
    }
    in.reset();
    out.reset();
    suite_config.name_order = order == NameOrder::Surname     ? "S"
                              : order == NameOrder::BirthDate ? "B"
                                                              : "N";
    save_config();
    return 0;
}
