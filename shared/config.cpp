// Loading and saving the settings. Both files hold one value a line, read
// with the field reader, so a value ends at the line end or a '|', control
// characters are dropped and characters beyond the width are skipped.
//
// ORVEN.DAT (11 lines)            <base>.DAT (7 lines)
//   1 base_name       31            1-5 item_headings  31 each
//   2 printer_type     1            6   name_order      1
//   3-7 item_headings 31 each       7   usa_dates       1
//   8 auto_newline     1
//   9 usa_dates        1          Example ORVEN.DAT line 1: "B:SAMPLE" CR LF
//  10 monochrome       1
//  11 destination     31
#include "shared/config.h"

#include "platform/dos.h"
#include "platform/dos_file.h"
#include "shared/records.h"

// Holds the settings for the whole program. load_config fills it; until then it has the defaults
// declared in the header ("SAMPLE" and "LPT1").
SuiteConfig suite_config;
// Holds the five database file names. They are stale until derive_base_files runs after base_name
// changes.
BaseFileSet base_files;

namespace {

// read_value passes width + 1 as the buffer size, so a value keeps at most this many characters.
constexpr int kNameWidth = 31;
constexpr int kFlagWidth = 1;

// Only the first three items have default headings; normalize_base_name leaves items 4 and 5
// empty.
const char* const kDefaultHeadings[3] = {"CAUSE OF DEATH", "OCCUPATION", "CHURCH AFFILIATION"};

// Only ASCII a to z change; other bytes, including those of 128 and above, stay as they are.
void upper(std::string& s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
}

// Reads one value; at the end of the file the value becomes empty, so a
// file that ends early empties every value it lacks.
void read_value(std::string& value, int width, dos::Stream& in) {
    read_field(value, width + 1, in);
}

// The settings file sits beside the base, so "B:SAMPLE" gives "B:SAMPLE.DAT".
std::string base_settings_name() { return suite_config.base_name + ".DAT"; }

// Reads the five headings and name_order of <base>.DAT; with_dates also
// reads usa_dates. False when the file does not open.
bool read_base_settings(bool with_dates) {
    dos::StreamPtr in = dos::open(base_settings_name(), "r");
    if (!in) {
        return false;
    }
    // The read order must match the write order in save_config: five headings, then name_order,
    // then usa_dates.
    for (std::string& h : suite_config.item_headings) {
        read_value(h, kNameWidth, *in);
    }
    read_value(suite_config.name_order, kFlagWidth, *in);
    if (with_dates) {
        read_value(suite_config.usa_dates, kFlagWidth, *in);
    }
    return true;
}

// Called after every load. An empty monochrome, such as one from a missing or short ORVEN.DAT,
// becomes "N", and so does any value other than "Y".
void finish_load() {
    for (std::string& h : suite_config.item_headings) {
        upper(h);
    }
    derive_base_files();
    if (suite_config.monochrome != "Y") {
        suite_config.monochrome = "N";
    }
}

} // namespace

std::string config_file_name() {
    switch (dos::current_drive()) {
    case 'A': return "B:ORVEN.DAT";
    case 'B': return "A:ORVEN.DAT";
    default: return "ORVEN.DAT";
    }
}

// Must run after any change to base_name. For example, "B:SAMPLE" gives "B:SAMPLE.GEN" for the
// records.
void derive_base_files() {
    const std::string& b = suite_config.base_name;
    base_files.addresses = b + ".ADR";
    base_files.biographies = b + ".BIO";
    base_files.references = b + ".REF";
    base_files.records = b + ".GEN";
    base_files.names = b + ".NAM";
}

void load_config() {
    SuiteConfig& c = suite_config;
    // name_order is cleared first, so a missing <base>.DAT leaves it empty rather than holding a
    // value from an earlier base.
    c.name_order.clear();
    // When ORVEN.DAT does not open, every value keeps what it had before, which is the defaults on
    // a first load.
    if (dos::StreamPtr in = dos::open(config_file_name(), "r")) {
        read_value(c.base_name, kNameWidth, *in);
        read_value(c.printer_type, kFlagWidth, *in);
        for (std::string& h : c.item_headings) {
            read_value(h, kNameWidth, *in);
        }
        read_value(c.auto_newline, kFlagWidth, *in);
        read_value(c.usa_dates, kFlagWidth, *in);
        read_value(c.monochrome, kFlagWidth, *in);
        read_value(c.destination, kNameWidth, *in);
    }
    // A printer_type of "Y" or "N" becomes "1" or "0". Other values stay as read, and their range
    // is checked only in save_config.
    if (c.printer_type == "Y") {
        c.printer_type = "1";
    } else if (c.printer_type == "N") {
        c.printer_type = "0";
    }
    // The result is ignored. Without <base>.DAT, the headings and usa_dates from ORVEN.DAT stay in
    // force.
    read_base_settings(true);
    finish_load();
}

// Rereads only <base>.DAT, so values that only ORVEN.DAT holds keep what is in memory.
void reload_base_settings() {
    suite_config.name_order.clear();
    read_base_settings(true);
    finish_load();
}

void save_config() {
    SuiteConfig& c = suite_config;
    // base_name is upper-cased before it names any file, so "b:sample" writes "B:SAMPLE.DAT" and
    // the derived names match.
    upper(c.base_name);
    if (dos::StreamPtr out = dos::open(base_settings_name(), "w")) {
        for (const std::string& h : c.item_headings) {
            out->printf("%s\n", h.c_str());
        }
        out->printf("%s\n", c.name_order.c_str());
        out->printf("%s\n", c.usa_dates.c_str());
    }
    if (dos::StreamPtr out = dos::open(config_file_name(), "w")) {
        out->printf("%s\n", c.base_name.c_str());
        out->printf("%s\n", c.printer_type.c_str());
        for (const std::string& h : c.item_headings) {
            out->printf("%s\n", h.c_str());
        }
        out->printf("%s\n", c.auto_newline.c_str());
        out->printf("%s\n", c.usa_dates.c_str());
        out->printf("%s\n", c.monochrome.c_str());
        out->printf("%s\n", c.destination.c_str());
    }
    derive_base_files();
    const std::string& t = c.printer_type;
    // This runs after both files are written. The value in memory becomes "0" for anything but a
    // single digit '0' to '4', such as "12" or "", while ORVEN.DAT keeps what was written.
    if (t.size() != 1 || t[0] < '0' || t[0] > '4') {
        c.printer_type = "0";
    }
}

// Keeps the prefix up to the last '/', '\\' or ':', then takes at most 8 characters up to a '.',
// with blanks, control codes and bytes of 128 and above turned into '_'. For example, "B:MY
// FAMILY.XYZ" becomes "B:MY_FAMIL".
void normalize_base_name() {
    std::string& name = suite_config.base_name;
    size_t start = name.find_last_of("/\\:");
    start = start == std::string::npos ? 0 : start + 1;
    std::string stem;
    for (size_t i = start; i < name.size() && stem.size() < 8; ++i) {
        unsigned char ch = static_cast<unsigned char>(name[i]);
        if (ch == '.') {
            break;
        }
        stem.push_back(ch <= 32 || ch >= 128 ? '_' : static_cast<char>(ch));
    }
    name = name.substr(0, start) + stem;
    // The new base's headings and name_order are loaded, but not usa_dates. When its .DAT is
    // missing, the headings reset to the three defaults and two empty ones.
    if (!read_base_settings(false)) {
        for (int i = 0; i < 5; ++i) {
            suite_config.item_headings[i] = i < 3 ? kDefaultHeadings[i] : "";
        }
    }
}

// Fills only values that are empty.
void apply_setup_defaults() {
    SuiteConfig& c = suite_config;
    if (c.printer_type.empty()) {
        c.printer_type = "0";
    }
    if (c.auto_newline.empty()) {
        c.auto_newline = "N";
    }
    if (c.usa_dates.empty()) {
        c.usa_dates = "Y";
    }
    if (c.destination.empty()) {
        c.destination = "LPT1";
    }
    // Headings get defaults only along with a default base name. Each default heading replaces
    // only an empty one.
    if (c.base_name.empty()) {
        switch (dos::current_drive()) {
        case 'A': c.base_name = "B:SAMPLE"; break;
        case 'B': c.base_name = "A:SAMPLE"; break;
        default: c.base_name = "SAMPLE"; break;
        }
        for (int i = 0; i < 3; ++i) {
            if (c.item_headings[i].empty()) {
                c.item_headings[i] = kDefaultHeadings[i];
            }
        }
    }
}
