// The field reader, and reading and writing the genealogical record and the
// name list line. Each record's field widths come from one table that the
// reader and the writer share.
#include "shared/records.h"

#include <cstdlib>

// The one record that read_person fills and write_person writes.
PersonRecord current_person;

// Stops at a line end, a '|' or the end of the file, and returns that character, or -1 at the end.
// Characters below 32 and the byte 255 are dropped, and anything past size - 1 is read but not
// kept. For example, "AB" Ctrl-G "C|" read with size 3 gives "AB".
int read_field(char* buf, int size, dos::Stream& in) {
    int stored = 0;
    for (;;) {
        int c = in.get();
        if (c == dos::kEof || c == '\n' || c == '|') {
            if (size > 0) {
                buf[stored] = '\0';
            }
            return c == dos::kEof ? -1 : c;
        }
        if (stored < size - 1 && c >= 32 && c != 255) {
            buf[stored++] = static_cast<char>(c);
        }
    }
}

int read_field(std::string& out, int size, dos::Stream& in) {
    return read_field_from(out, size, in);
}

// Index 0 to 5 are the dates, places and parents, and 6 to 17 are four marriages of three fields
// each. For example, i = 10 gives (10-6)/3 = 1 and (10-6)%3 = 1, so the place of the second
// marriage.
std::string& record_data_field(PersonRecord& p, int i) {
    switch (i) {
    case 0: return p.birth_date;
    case 1: return p.birth_place;
    case 2: return p.death_date;
    case 3: return p.death_place;
    case 4: return p.father;
    case 5: return p.mother;
    default: break;
    }
    if (i < 18) {
        Marriage& m = p.spouses[(i - 6) / 3];
        switch ((i - 6) % 3) {
        case 0: return m.spouse;
        case 1: return m.place;
        default: return m.date;
        }
    }
    return p.items[i - 18];
}

int read_person(dos::Stream& in) { return read_record_fields(current_person, in); }

// Writes each data field followed by '|', with the sex upper-cased last and ended by the line end.
void write_person(dos::Stream& out) {
    for (int i = 0; i < kRecordDataFields; ++i) {
        out.write(record_data_field(current_person, i));
        out.put('|');
    }
    std::string sex = current_person.sex;
    for (char& c : sex) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    out.write(sex);
    out.put('\n');
}

int read_name_entry(NameEntry& e, dos::Stream& in) { return read_name_line(e, in); }

// Skips to a '|', reads the number field, then collects everything up to the next '|', line ends
// included, as the text. Numbers are compared by atol, so "007" matches "7".
bool read_text_entry(dos::Stream& in, const std::string& number, std::string& paragraphs) {
    paragraphs.clear();
    const long wanted = std::atol(number.c_str());
    for (;;) {
        int c;
        do {
            c = in.get();
        } while (c != '|' && c != dos::kEof);
        if (c == dos::kEof) {
            return false;
        }
        std::string num;
        if (read_field(num, width::Number + 1, in) == -1) {
            return false;
        }
        // An empty number never matches, even though atol of it would equal an entry "0".
        bool match = std::atol(num.c_str()) == wanted && !number.empty();
        // The text runs up to the closing bar.
        for (;;) {
            c = in.get();
            if (c == '|' || c == dos::kEof) {
                break;
            }
            if (match) {
                paragraphs.push_back(static_cast<char>(c));
            }
        }
        if (match) {
            return true;
        }
        // If the file ends inside a text that does not match, the search is over.
        if (c == dos::kEof) {
            return false;
        }
    }
}
