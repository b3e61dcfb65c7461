// The family database records and the field reader through which every
// text file of the suite is read.
//
// .NAM  name|number|birth date|flag CR LF          (flag optional)
//       "JOHN SMITH|12|12 JAN 1900|A"
// .GEN  number|birth date|birth place|death date|death place|father|mother|
//       (spouse|place of marriage|date of marriage) x 4|item1|..|item5|sex CR LF
//       "12|12 JAN 1900|BOSTON|||3|4|13|SALEM|1 JUN 1925||||||||||||||M"
// .BIO, .REF  "|number" CR LF, text lines (one paragraph each), "|" CR LF
// .ADR  number|label name|street|city|zip|home phone|work phone|memo CR LF
//
// Widths (characters kept; buffers hold one more): number 5, dates 11,
// places 24, names 30, items 31. Longer fields are cut silently.
#pragma once

#include "platform/dos_file.h"

#include <string>

namespace width {
constexpr int Number = 5;
constexpr int Date = 11;
constexpr int Place = 24;
constexpr int Name = 30;
constexpr int Item = 31;
constexpr int Flag = 1;
constexpr int Sex = 1;
} // namespace width

// The field reader over any character source with get() (a file stream, an
// in-memory copy): one implementation for every reader of the records.
template <class Source> int read_field_from(std::string& out, int size, Source& in) {
    out.clear();
    for (;;) {
        int c = in.get();
        if (c == -1 || c == '\n' || c == '|') {
            return c;
        }
        if (static_cast<int>(out.size()) < size - 1 && c >= 32 && c != 255) {
            out.push_back(static_cast<char>(c));
        }
    }
}

// Skips the rest of the line; returns the newline, or -1 at the end.
template <class Source> int skip_line(Source& in) {
    int c;
    do {
        c = in.get();
    } while (c != '\n' && c != -1);
    return c;
}

// Reads one field into buf (size bytes with the terminator) and returns the
// delimiter that ended it: '|', '\n', or -1 at the end of the file. Control
// characters and byte 255 are dropped; characters beyond size - 1 are read
// and dropped, so an over-long field is cut and the reader stays in step.
int read_field(char* buf, int size, dos::Stream& in);
// The same into a string of at most size - 1 characters.
int read_field(std::string& out, int size, dos::Stream& in);

struct NameEntry {
    std::string name;       // 30
    std::string number;     // 5
    std::string birth_date; // 11
    std::string flag;       // 1
};

// One spouse slot of a record.
struct Marriage {
    std::string spouse; // 5
    std::string place;  // 24
    std::string date;   // 11
};

struct PersonRecord {
    std::string number;      // 5
    std::string birth_date;  // 11
    std::string birth_place; // 24
    std::string death_date;  // 11
    std::string death_place; // 24
    std::string father;      // 5
    std::string mother;      // 5
    Marriage spouses[4];
    std::string items[5];    // 31 each
    std::string sex;         // 1: "M", "F" or empty
};

// The current record: one process-wide set of record buffers.
extern PersonRecord current_person;

// Fields 2 to 24 of a .GEN line, in file order, and their widths.
constexpr int kRecordDataFields = 23;
std::string& record_data_field(PersonRecord& p, int i);
constexpr int kRecordDataWidths[kRecordDataFields] = {
    width::Date,   width::Place,  width::Date,   width::Place, width::Number, width::Number,
    width::Number, width::Place,  width::Date,   width::Number, width::Place, width::Date,
    width::Number, width::Place,  width::Date,   width::Number, width::Place, width::Date,
    width::Item,   width::Item,   width::Item,   width::Item,   width::Item};

// Fields 2 to 25 of a .GEN line into p (the number has been read). A line
// that ends right after item 5 reads no sex and keeps the sex already in
// p, as the record layout always carries the bar. Returns the newline, or
// -1 when the source ended inside the record.
template <class Source> int read_record_fields(PersonRecord& p, Source& in) {
    int delim = 0;
    for (int i = 0; i < kRecordDataFields; ++i) {
        delim = read_field_from(record_data_field(p, i), kRecordDataWidths[i] + 1, in);
        if (delim == -1) {
            return -1;
        }
    }
    if (delim != '\n') {
        delim = read_field_from(p.sex, width::Sex + 1, in);
        if (delim == -1) {
            return -1;
        }
    }
    return delim == '\n' ? '\n' : skip_line(in);
}

// One .NAM line: name, number, birth date and, when the line goes on after
// the birth date, the flag. Returns the delimiter that ended the line, or
// -1 at the end of the source.
template <class Source> int read_name_line(NameEntry& e, Source& in) {
    e.flag.clear();
    int d = read_field_from(e.name, width::Name + 1, in);
    if (d == '\n') {
        e.number.clear();
        e.birth_date.clear();
        return d;
    }
    if (d == -1) {
        return -1;
    }
    d = read_field_from(e.number, width::Number + 1, in);
    if (d != '|') {
        e.birth_date.clear();
        return d;
    }
    d = read_field_from(e.birth_date, width::Date + 1, in);
    if (d != '|') {
        return d;
    }
    d = read_field_from(e.flag, width::Flag + 1, in);
    return d == '|' ? skip_line(in) : d;
}

// Reads fields 2 to 25 of a .GEN line into current_person (the caller has
// read the number). Returns the newline that ended the record, or -1 when
// the file ended inside it.
int read_person(dos::Stream& in);
// Writes fields 2 to 25 of current_person and the newline (the caller has
// written "number|").
void write_person(dos::Stream& out);

// Reads one .NAM line; returns the delimiter that ended the birth date or
// flag field (the newline), or -1 at the end of the file. A line that ends
// after the birth date has no flag.
int read_name_entry(NameEntry& entry, dos::Stream& in);

// Finds the entry of a number in an open .BIO or .REF file and returns its
// paragraphs, one per line; false when the number has no entry.
bool read_text_entry(dos::Stream& in, const std::string& number, std::string& paragraphs);
