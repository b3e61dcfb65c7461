// Replacing every reference to a redundant person R by the kept person K:
// each database file is copied into its working file with R's name-list
// line and record left out, R's links, biography and reference entries and
// address renumbered to K, and the merged record of K written last. Only
// when all five copies are complete do they replace the database files.
//
//   .NAM -> NAM.TMP   every line but R's, as name|number|date|flag
//   .GEN -> GEN.TMP   every record but R's and K's, R -> K; K's merged last
//   .BIO -> BIO.TMP   "|R" entries renumbered "|K" (not merged)
//   .REF -> REF.TMP   the same
//   .ADR -> ADR.TMP   "R|..." lines renumbered "K|..."
#include "fix/redundant.h"

#include "platform/dos.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"
#include "shared/temp_files.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kNumberSize = width::Number + 1;

// The working files written so far, each with the database file it is to
// replace, in the order of replacement.
using Rewrites = std::vector<std::pair<std::string, std::string>>;

enum class Step { Done, Skipped, Stopped };

// A working file could not be created: create_temp has said why on the
// screen, which is cleared after the procedure, so it waits to be read.
Step no_working_file() {
    screen_pause();
    return Step::Stopped;
}

// Closes a working file; false, after a box naming it, when any of its
// bytes did not reach the disk.
bool close_working_file(dos::StreamPtr& out, const std::string& name) {
    const bool written = out->flush() == 0 && !out->error();
    out.reset();
    if (!written) {
        message_box("CANNOT WRITE:", name, "", "PRESS ENTER TO CONTINUE ", 1);
    }
    return written;
}

// Copies the rest of the line up to and including its line end; false at
// the end of the file.
bool copy_rest_of_line(dos::Stream& in, dos::Stream& out) {
    for (int c = in.get(); c != dos::kEof; c = in.get()) {
        out.put(c);
        if (c == '\n') {
            return true;
        }
    }
    return false;
}

// --- name list ---------------------------------------------------------------

void copy_names(dos::Stream& in, dos::Stream& out, const std::string& redundant) {
    for (;;) {
        NameEntry e;
        const int d = read_name_entry(e, in);
        // A last line without its line end is still a person.
        if (d == dos::kEof && e.name.empty() && e.number.empty()) {
            return;
        }
        if (e.number != redundant) {
            out.printf("%s|%s|%s|%s\n", e.name.c_str(), e.number.c_str(), e.birth_date.c_str(),
                       e.flag.c_str());
        }
        if (d == dos::kEof) {
            return;
        }
    }
}

Step rewrite_names(const std::string& redundant, const std::string& kept, Rewrites& done) {
    dos::StreamPtr in = open_reported(base_files.names, "r");
    if (!in) {
        return Step::Stopped;
    }
    dos::StreamPtr out = create_temp("NAM.TMP", base_files.names);
    if (!out) {
        return no_working_file();
    }
    status_box("", "Replacing all references to", "#" + redundant + " with #" + kept, "");
    copy_names(*in, *out, redundant);
    done.emplace_back("NAM.TMP", base_files.names);
    return close_working_file(out, "NAM.TMP") ? Step::Done : Step::Stopped;
}

// --- records -----------------------------------------------------------------

// One record into current_person; false at the end of the file. A record
// is never dropped from a rewrite: one cut short by the end of the file
// keeps the fields it has, and a line holding only a number is a record
// with empty fields; blank lines are left out.
bool read_record(dos::Stream& in) {
    for (;;) {
        clear_person();
        const int d = read_field(current_person.number, kNumberSize, in);
        if (d == '|') {
            read_person(in);
            return true;
        }
        if (d == dos::kEof) {
            return false;
        }
        if (!current_person.number.empty()) {
            return true;
        }
    }
}

void clear_marriages_without_spouse(PersonRecord& p) {
    for (Marriage& m : p.spouses) {
        if (m.spouse.empty()) {
            m.place.clear();
            m.date.clear();
        }
    }
}

void write_record(dos::Stream& out, const std::string& number) {
    out.printf("%s|", number.c_str());
    write_person(out);
}

void copy_records(dos::Stream& in, dos::Stream& out, const std::string& redundant,
                  const std::string& kept) {
    PersonRecord& p = current_person;
    while (read_record(in)) {
        if (p.number == redundant || p.number == kept) {
            continue;
        }
        for (std::string* link : {&p.father, &p.mother, &p.spouses[0].spouse, &p.spouses[1].spouse,
                                  &p.spouses[2].spouse, &p.spouses[3].spouse}) {
            if (*link == redundant) {
                *link = kept;
            }
        }
        clear_marriages_without_spouse(p);
        write_record(out, p.number);
    }
}

Step rewrite_records(const std::string& redundant, const std::string& kept, Rewrites& done) {
    dos::StreamPtr in = dos::open(base_files.records, "r");
    if (!in) {
        return Step::Skipped;
    }
    dos::StreamPtr out = create_temp("GEN.TMP", base_files.records);
    if (!out) {
        return no_working_file();
    }
    done.emplace_back("GEN.TMP", base_files.records);
    copy_records(*in, *out, redundant, kept);
    merge_records(redundant, kept);
    write_record(*out, kept); // the kept person's record moves to the end
    return close_working_file(out, "GEN.TMP") ? Step::Done : Step::Stopped;
}

// --- biographies and references ----------------------------------------------

// Copies the text of an entry up to and including its closing bar; false
// at the end of the file.
bool copy_entry_text(dos::Stream& in, dos::Stream& out) {
    for (int c = in.get(); c != dos::kEof; c = in.get()) {
        out.put(c);
        if (c == '|') {
            return true;
        }
    }
    return false;
}

// Everything outside entries is copied as it is; a bar there opens an
// entry, whose number line is written anew. After an entry of R the line
// end behind its closing bar is left out, but a bar that follows at once
// opens the next entry.
void copy_entries(dos::Stream& in, dos::Stream& out, const std::string& redundant,
                  const std::string& kept) {
    int c = in.get();
    while (c != dos::kEof) {
        if (c != '|') {
            out.put(c);
            c = in.get();
            continue;
        }
        std::string number;
        const int d = read_field(number, kNumberSize, in);
        const bool renumbered = number == redundant;
        out.printf("|%s\n", (renumbered ? kept : number).c_str());
        if (d == dos::kEof) {
            return;
        }
        if (d == '|') {
            out.put('|'); // an entry without text, closed on its number line
        } else if (!copy_entry_text(in, out)) {
            return;
        }
        c = in.get();
        if (renumbered && c == '\n') {
            c = in.get();
        }
    }
}

Step rewrite_entries(const std::string& file, const char* working, const std::string& redundant,
                     const std::string& kept, Rewrites& done) {
    dos::StreamPtr in = dos::open(file, "r");
    if (!in) {
        return Step::Skipped;
    }
    dos::StreamPtr out = create_temp(working, file);
    if (!out) {
        return no_working_file();
    }
    done.emplace_back(working, file);
    copy_entries(*in, *out, redundant, kept);
    return close_working_file(out, working) ? Step::Done : Step::Stopped;
}

// --- addresses ---------------------------------------------------------------

void copy_addresses(dos::Stream& in, dos::Stream& out, const std::string& redundant,
                    const std::string& kept) {
    for (;;) {
        std::string number;
        const int d = read_field(number, kNumberSize, in);
        out.write(number == redundant ? kept : number);
        if (d == dos::kEof) {
            return;
        }
        out.put(d);
        if (d == '|' && !copy_rest_of_line(in, out)) {
            return;
        }
    }
}

Step rewrite_addresses(const std::string& redundant, const std::string& kept, Rewrites& done) {
    dos::StreamPtr in = dos::open(base_files.addresses, "r");
    if (!in) {
        return Step::Skipped;
    }
    dos::StreamPtr out = create_temp("ADR.TMP", base_files.addresses);
    if (!out) {
        return no_working_file();
    }
    done.emplace_back("ADR.TMP", base_files.addresses);
    copy_addresses(*in, *out, redundant, kept);
    return close_working_file(out, "ADR.TMP") ? Step::Done : Step::Stopped;
}

// --- replacing ---------------------------------------------------------------

// Every working file in its place; a file that cannot be replaced is named
// in a box and its working file, the only copy of the merge, stays.
bool replace_all(const Rewrites& done) {
    bool all = true;
    for (const auto& [working, database] : done) {
        if (replace_file(working, database) != 0) {
            message_box("CANNOT REPLACE:", database, "", "PRESS ENTER TO CONTINUE ", 1);
            all = false;
        }
    }
    free_caches(); // the copies describe the files as they were
    return all;
}

} // namespace

bool replace_references(const std::string& redundant, const std::string& kept) {
    Rewrites done;
    Step step = rewrite_names(redundant, kept, done);
    if (step != Step::Stopped) {
        step = rewrite_records(redundant, kept, done);
    }
    if (step != Step::Stopped) {
        step = rewrite_entries(base_files.biographies, "BIO.TMP", redundant, kept, done);
    }
    if (step != Step::Stopped) {
        step = rewrite_entries(base_files.references, "REF.TMP", redundant, kept, done);
    }
    if (step != Step::Stopped) {
        step = rewrite_addresses(redundant, kept, done);
    }
    bool replaced = false;
    if (step != Step::Stopped) {
        replaced = replace_all(done);
    } else if (!done.empty()) {
        // A working file cut short by a failed write is of no use.
        for (const auto& rewrite : done) {
            dos::remove_file(rewrite.first);
        }
    }
    if (!done.empty()) {
        status_box("", "", "", ""); // shown once the first working file was created
    }
    return replaced;
}
