// Deleting a person from the database files other than the name list: the
// record, the biography and reference entries and the address are dropped,
// and every father, mother and spouse link to the person is emptied.
//
// .GEN  fields 1 to 19 (number, dates and places, parents, the four spouse
//       slots) are copied cut to their widths, the rest of the line as it
//       stands. Deleting 2 from
//         "4|2 APR 1847|Harrowmere|11 DEC 1921|Calder Ford|1|2|5|Calder Ford|9 MAY 1872|..."
//       empties the mother:   "4|...|Calder Ford|1||5|Calder Ford|9 MAY 1872|..."
//       and deleting 5 the whole spouse slot:  "4|...|1|2||||..."
// .BIO, .REF  "|2" CR LF, text lines, "|" CR LF: person 2's entry is dropped
//       with the line end after its closing bar; other entries are copied.
// .ADR  the line whose first field is the person's number is dropped.
#include "planner/person_deletion.h"

#include "planner/database_rewrite.h"
#include "planner/form.h"
#include "platform/dos.h"
#include "shared/config.h"
#include "shared/records.h"
#include "shared/temp_files.h"

namespace {

constexpr const char* kWorking = "DELETE1.TMP";

// Fields 1 to 19 of a record and their widths.
constexpr int kCopiedFields = 19;
constexpr int kFieldWidths[kCopiedFields] = {
    width::Number, width::Date,   width::Place,  width::Date,   width::Place,
    width::Number, width::Number, width::Number, width::Place,  width::Date,
    width::Number, width::Place,  width::Date,   width::Number, width::Place,
    width::Date,   width::Number, width::Place,  width::Date};
constexpr int kFather = 5, kMother = 6, kFirstSpouse = 7, kSlotFields = 3;

// Copies one record without its links to the person, or drops it when it
// is the person's own. False at the end of the file. A line that ends
// before the spouse slots do is copied as far as it goes.
bool copy_record(dos::Stream& in, dos::Stream& out, const std::string& number) {
    std::string fields[kCopiedFields];
    int ends[kCopiedFields];
    int n = 0;
    int end = '|';
    while (n < kCopiedFields && end == '|') {
        end = read_field(fields[n], kFieldWidths[n] + 1, in);
        ends[n++] = end;
    }
    if (n == 1 && end == dos::kEof && fields[0].empty()) {
        return false;
    }
    if (fields[0] == number) {
        return end == '|' ? skip_line(in) != dos::kEof : end != dos::kEof;
    }
    for (int i : {kFather, kMother}) {
        if (i < n && fields[i] == number) {
            fields[i].clear();
        }
    }
    for (int s = kFirstSpouse; s < n; s += kSlotFields) {
        if (fields[s] == number) {
            for (int i = s; i < s + kSlotFields && i < n; ++i) {
                fields[i].clear();
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        out.write(fields[i]);
        if (ends[i] != dos::kEof) {
            out.put(ends[i]);
        }
    }
    if (end == '|') {
        return copy_rest_of_line(in, out);
    }
    return end != dos::kEof;
}

void copy_records(dos::Stream& in, dos::Stream& out, const std::string& number) {
    while (copy_record(in, out, number)) {
    }
}

// Reads up to and including the closing bar of an entry, copying it when
// out is given.
void through_closing_bar(dos::Stream& in, dos::Stream* out) {
    for (int c = in.get(); c != dos::kEof; c = in.get()) {
        if (out) {
            out->put(c);
        }
        if (c == '|') {
            return;
        }
    }
}

void copy_entries(dos::Stream& in, dos::Stream& out, const std::string& number) {
    for (int c = in.get(); c != dos::kEof; c = in.get()) {
        if (c != '|') {
            out.put(c); // line ends between entries
            continue;
        }
        std::string entry;
        const int end = read_field(entry, width::Number + 1, in);
        const bool closed = end == '|'; // an entry without text
        if (entry != number) {
            out.put('|');
            out.write(entry);
            if (end == dos::kEof) {
                return;
            }
            out.put(end);
            if (!closed) {
                through_closing_bar(in, &out);
            }
            continue;
        }
        if (end == dos::kEof) {
            return;
        }
        if (!closed) {
            through_closing_bar(in, nullptr);
        }
        // The line end after the closing bar goes with the entry; anything
        // else there belongs to what follows.
        const int after = in.get();
        if (after != '\n' && after != dos::kEof) {
            in.unget(after);
        }
    }
}

// The first field of an address line as the field reader gives it.
std::string first_field(const std::string& line) {
    std::string field;
    for (char ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '|') {
            break;
        }
        if (field.size() < static_cast<size_t>(width::Number) && c >= 32 && c != 255) {
            field.push_back(ch);
        }
    }
    return field;
}

void copy_addresses(dos::Stream& in, dos::Stream& out, const std::string& number) {
    for (;;) {
        std::string line;
        int c = in.get();
        for (; c != dos::kEof && c != '\n'; c = in.get()) {
            line.push_back(static_cast<char>(c));
        }
        if (c == dos::kEof && line.empty()) {
            return;
        }
        if (first_field(line) != number) {
            for (char ch : line) {
                out.put(static_cast<unsigned char>(ch));
            }
            if (c == '\n') {
                out.put('\n');
            }
        }
        if (c == dos::kEof) {
            return;
        }
    }
}

using Copier = void (*)(dos::Stream&, dos::Stream&, const std::string&);

// False when the working copy could not be made or put in place.
bool rewrite_without(const std::string& file, Copier copy, const std::string& number) {
    if (!file_exists(file)) {
        return true;
    }
    dos::StreamPtr out = create_temp(kWorking, file);
    if (!out) {
        return false;
    }
    dos::StreamPtr in = dos::open(file, "r");
    if (!in) {
        out.reset();
        dos::remove_file(kWorking);
        return true;
    }
    copy(*in, *out, number);
    in.reset();
    return put_in_place(out, kWorking, file);
}

} // namespace

void delete_person(const std::string& number) {
    if (flags_person.number == number) {
        flags_person = FlagsPerson{};
    }
    const std::pair<const std::string*, Copier> files[] = {
        {&base_files.records, copy_records},
        {&base_files.biographies, copy_entries},
        {&base_files.references, copy_entries},
        {&base_files.addresses, copy_addresses},
    };
    for (const auto& [file, copy] : files) {
        if (!rewrite_without(*file, copy, number)) {
            return;
        }
    }
}
