// Birth-date reconciliation: the comparison pass over the record file, which
// writes the new record file and the list of name-list corrections, and the
// update pass, which rewrites the name list and puts both copies in place.
// The database files change only at the very end, and only when a date did.
#include "shared/birth_dates.h"

#include "platform/dos.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/records.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"
#include "shared/temp_files.h"

#include <string>
#include <unordered_map>

namespace {

constexpr const char* kCorrections = "NAME.TMP";
constexpr const char* kNewRecords = "GEN.TMP";
constexpr const char* kNewNames = "NAME1.TMP";

// Read limits (buffer sizes, terminator included).
constexpr int kNumberSize = width::Number + 1;
constexpr int kDateSize = width::Date + 1;

bool teletype(ReconcileScreens s) {
    return s == ReconcileScreens::Teletype;
}

dos::Stream& screen() {
    return dos::std_out();
}

void remove_working_files() {
    for (const char* name : {kCorrections, kNewRecords, kNewNames}) {
        dos::remove_file(name);
    }
}

// A working file could not be created: create_temp has said why on the
// plain screen, which ORVFIX clears when the command ends, so it waits
// until the message has been read.
void working_file_missing(ReconcileScreens s) {
    if (teletype(s)) {
        screen_pause();
    }
}

// Esc and "Y" to "QUIT PRINTING?": the run is abandoned.
bool user_quits() {
    if (poll_quit() != key::Esc) {
        return false;
    }
    report.quit_requested = 1;
    return true;
}

// Closes a working file; false, after a box naming it, when any of its
// bytes did not reach the disk (such a copy must never replace a file).
bool close_working_file(dos::StreamPtr& out, const char* name) {
    const bool written = out->flush() == 0 && !out->error();
    out.reset();
    if (!written) {
        message_box("CANNOT WRITE:", name, "", "PRESS ENTER TO CONTINUE ", 1);
    }
    return written;
}

bool put_in_place(const char* working, const std::string& database) {
    if (replace_file(working, database) == 0) {
        return true;
    }
    message_box("CANNOT REPLACE:", database, "", "PRESS ENTER TO CONTINUE ", 1);
    return false;
}

void show_progress(ReconcileScreens s, const std::string& name, const std::string& number) {
    if (teletype(s)) {
        screen().printf("\t#%-5s %-31s\r", number.c_str(), name.c_str());
    } else {
        show_name_number(name, number);
    }
}

// Both copies are filled and differ: the user corrects the record's date.
void ask_for_date(ReconcileScreens s, const std::string& listed, std::string& recorded) {
    if (teletype(s)) {
        screen().printf("\n\n\tName list (%s) and data file (%s) don't match!%c\n\n",
                        listed.c_str(), recorded.c_str(), 7);
        print_prompt("        Correct date of birth: ");
        FieldEditor(recorded, kDateSize);
        screen().write("\n\n");
        return;
    }
    const int col = where_x();
    const int row = where_y();
    input_box("Name list (" + listed + ")", "and data file (" + recorded + ") don't match!",
              "CORRECT DATE OF BIRTH", recorded, kDateSize);
    goto_xy(col, row);
}

// Copies the rest of the line up to and including its line end.
void copy_rest_of_line(dos::Stream& in, dos::Stream& out) {
    for (int c = in.get(); c != dos::kEof; c = in.get()) {
        out.put(c);
        if (c == '\n') {
            return;
        }
    }
}

enum class Comparison { Stopped, Unchanged, Changed };

// One record: its date of birth goes to the new record file, reconciled
// with the name list; a changed name-list date goes to the corrections.
// Returns the delimiter that ended the record's date, or -1 at the end.
int compare_record(ReconcileScreens s, const std::string& number, dos::Stream& in,
                   dos::Stream& records_out, dos::Stream& corrections, bool& changed) {
    std::string name;
    std::string found = number;
    find_name(name, found);
    std::string listed = found_birth_date; // empty when the number has no line
    const std::string listed_before = listed;
    show_progress(s, name, number);

    std::string recorded;
    const int delimiter = read_field(recorded, kDateSize, in);
    if (listed.empty() && !recorded.empty()) {
        listed = recorded;
        changed = true;
    }
    if (recorded.empty() && !listed.empty()) {
        recorded = listed;
        changed = true;
    }
    if (listed != recorded) {
        ask_for_date(s, listed, recorded);
        listed = recorded;
        changed = true;
    }
    records_out.printf("%s|%s", number.c_str(), recorded.c_str());
    if (delimiter == '|') {
        records_out.put('|');
        copy_rest_of_line(in, records_out);
    } else if (delimiter == '\n') {
        records_out.put('\n');
    }
    // A correction for a record without a number would date every
    // name-list line without one.
    if (listed != listed_before && !number.empty()) {
        corrections.printf("%s|%s\n", number.c_str(), listed.c_str());
    }
    return delimiter;
}

Comparison compare_dates(ReconcileScreens s) {
    dos::StreamPtr corrections = create_temp(kCorrections, base_files.names);
    if (!corrections) {
        working_file_missing(s);
        return Comparison::Stopped;
    }
    dos::StreamPtr records_out = create_temp(kNewRecords, base_files.records);
    if (!records_out) {
        corrections.reset();
        dos::remove_file(kCorrections);
        working_file_missing(s);
        return Comparison::Stopped;
    }
    if (teletype(s)) {
        screen().printf("Checking dates of birth in %s and %s\n\n", base_files.names.c_str(),
                        base_files.records.c_str());
        print_prompt("        Type ESC to abort...\n\n");
    }
    dos::StreamPtr in = dos::open(base_files.records, "r");
    if (!in) {
        corrections.reset();
        records_out.reset();
        remove_working_files();
        return Comparison::Stopped;
    }
    bool changed = false;
    for (;;) {
        if (user_quits()) {
            in.reset();
            corrections.reset();
            records_out.reset();
            remove_working_files();
            return Comparison::Stopped;
        }
        std::string number;
        const int d = read_field(number, kNumberSize, *in);
        if (d == dos::kEof) {
            records_out->write(number); // what a last line held without its fields
            break;
        }
        if (d == '\n') {
            records_out->printf("%s\n", number.c_str()); // a line without fields
            continue;
        }
        if (compare_record(s, number, *in, *records_out, *corrections, changed) == dos::kEof) {
            break;
        }
    }
    in.reset();
    const bool written = close_working_file(corrections, kCorrections) &&
                         close_working_file(records_out, kNewRecords);
    if (!changed || !written) {
        remove_working_files();
        return written ? Comparison::Unchanged : Comparison::Stopped;
    }
    return Comparison::Changed;
}

// NAME.TMP read back: number -> new date, the first line of a number
// winning. False after the "CANNOT OPEN:" box.
bool read_corrections(std::unordered_map<std::string, std::string>& dates) {
    dos::StreamPtr in = open_reported(kCorrections, "r");
    if (!in) {
        return false;
    }
    for (;;) {
        std::string number;
        std::string date;
        const int d = read_field(number, kNumberSize, *in);
        if (d == '|') {
            read_field(date, kDateSize, *in);
        }
        if (!number.empty()) {
            dates.try_emplace(number, date);
        } else if (d == dos::kEof) {
            return true;
        }
    }
}

// The name list rewritten into NAME1.TMP with the corrected dates; false
// when the user quits or a file fails (the working files are then gone).
bool write_new_names(ReconcileScreens s) {
    dos::StreamPtr names = open_reported(base_files.names, "r");
    if (!names) {
        remove_working_files();
        return false;
    }
    dos::StreamPtr out = create_temp(kNewNames, base_files.names);
    if (!out) {
        names.reset();
        remove_working_files();
        working_file_missing(s);
        return false;
    }
    if (teletype(s)) {
        print_prompt("        Type ESC to abort update...\n\n");
    } else {
        status_box("", "", "", "");
        status_box("", "UPDATING FILES", "", "");
    }
    std::unordered_map<std::string, std::string> corrections;
    if (!read_corrections(corrections)) {
        names.reset();
        out.reset();
        remove_working_files();
        return false;
    }
    for (;;) {
        if (user_quits()) {
            names.reset();
            out.reset();
            remove_working_files();
            return false;
        }
        NameEntry e;
        const int d = read_name_entry(e, *names);
        // A last line without its line end is still a person.
        if (d == dos::kEof && e.name.empty() && e.number.empty()) {
            break;
        }
        show_progress(s, e.name, e.number);
        if (auto c = corrections.find(e.number); c != corrections.end()) {
            e.birth_date = c->second;
        }
        out->printf("%s|%s|%s|%s\n", e.name.c_str(), e.number.c_str(), e.birth_date.c_str(),
                    e.flag.c_str());
        if (d == dos::kEof) {
            break;
        }
    }
    names.reset();
    if (!close_working_file(out, kNewNames)) {
        remove_working_files();
        return false;
    }
    return true;
}

void update_files(ReconcileScreens s) {
    if (teletype(s)) {
        screen().write("\n\nUpdating files...\n\n");
    } else {
        release_name_cache(); // the name list is about to change
    }
    if (!write_new_names(s)) {
        return;
    }
    // The record file first: if the name list cannot follow, a later run
    // finds the differences again.
    if (put_in_place(kNewRecords, base_files.records)) {
        put_in_place(kNewNames, base_files.names);
    }
    remove_working_files();
    free_caches(); // both copies now describe the old files
}

} // namespace

void reconcile_birth_dates(ReconcileScreens screens) {
    if (compare_dates(screens) == Comparison::Changed) {
        update_files(screens);
    }
}
