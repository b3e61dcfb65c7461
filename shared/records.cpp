// The field reader, and reading and writing the genealogical record and the
// name list line. Each record's field widths come from one table that the
// reader and the writer share.
#include "shared/records.h"

#include <cstdlib>

PersonRecord current_person;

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
    out.clear();
    for (;;) {
        int c = in.get();
        if (c == dos::kEof || c == '\n' || c == '|') {
            return c == dos::kEof ? -1 : c;
        }
        if (static_cast<int>(out.size()) < size - 1 && c >= 32 && c != 255) {
            out.push_back(static_cast<char>(c));
        }
    }
}

namespace {

// Fields 2 to 24 of a .GEN line, in file order.
std::string& field_ref(PersonRecord& p, int i) {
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

constexpr int kDataFields = 23;

int field_width(int i) {
    static const int widths[kDataFields] = {
        width::Date,   width::Place,  width::Date,   width::Place, width::Number, width::Number,
        width::Number, width::Place,  width::Date,   width::Number, width::Place, width::Date,
        width::Number, width::Place,  width::Date,   width::Number, width::Place, width::Date,
        width::Item,   width::Item,   width::Item,   width::Item,   width::Item};
    return widths[i];
}

int skip_line(dos::Stream& in) {
    int c;
    do {
        c = in.get();
    } while (c != '\n' && c != dos::kEof);
    return c;
}

} // namespace

int read_person(dos::Stream& in) {
    int delim = 0;
    for (int i = 0; i < kDataFields; ++i) {
        delim = read_field(field_ref(current_person, i), field_width(i) + 1, in);
        if (delim == -1) {
            return -1;
        }
    }
    if (delim != '\n') {
        // A line that ends right after item 5 reads no sex and keeps the
        // previous record's, as the record layout always carries the bar.
        delim = read_field(current_person.sex, width::Sex + 1, in);
        if (delim == -1) {
            return -1;
        }
    }
    if (delim == '\n') {
        return '\n';
    }
    return skip_line(in);
}

void write_person(dos::Stream& out) {
    for (int i = 0; i < kDataFields; ++i) {
        out.write(field_ref(current_person, i));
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

int read_name_entry(NameEntry& e, dos::Stream& in) {
    e.flag.clear();
    int d = read_field(e.name, width::Name + 1, in);
    if (d == '\n') {
        e.number.clear();
        e.birth_date.clear();
        return d;
    }
    if (d == -1) {
        return -1;
    }
    d = read_field(e.number, width::Number + 1, in);
    if (d != '|') {
        e.birth_date.clear();
        return d;
    }
    d = read_field(e.birth_date, width::Date + 1, in);
    if (d != '|') {
        return d;
    }
    d = read_field(e.flag, width::Flag + 1, in);
    if (d == '|') {
        d = skip_line(in);
    }
    return d;
}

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
        if (c == dos::kEof) {
            return false;
        }
    }
}
