// The search of the data files (F3 on the BOOK OUTLINE): asks for a text and
// lists every field of the name list, records, biographies, references and
// addresses that contains it, with the person it belongs to and the
// matching part in red, pausing every 20 lines.
#include "planner/form.h"
#include "planner/screens.h"
#include "planner/text.h"
#include "platform/console.h"
#include "platform/dos_file.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/records.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"

#include <algorithm>

namespace {

constexpr uint8_t kText = 0x70;  // black on light grey
constexpr uint8_t kMatch = 0x74; // red on light grey
constexpr int kScreenful = 20;
constexpr int kTextLineSize = 81; // biography and reference lines: 80 characters

// Read sizes of the address fields after the number, and their labels.
struct AddressField {
    int size;
    const char* label;
};
constexpr AddressField kAddressFields[] = {
    {31, " - LABEL NAME:"}, {31, " - STREET:"},     {31, " - CITY:"}, {31, " - ZIP:"},
    {25, " - HOME PHONE:"}, {25, " - WORK PHONE:"}, {71, " - MEMO:"}};

void clear_to_grey() {
    con::Cell* cells = con::cells();
    std::fill(cells, cells + con::kCols * con::kRows, con::Cell{' ', screen_attr(kText)});
    con::set_text_attr(screen_attr(kText));
    goto_xy(1, 1);
}

void write(const std::string& text) {
    put_text(text, screen_attr(kText));
}

// One search: the upper-case text, and the quit flag and line count of the
// report engine for the screenful.
class Search {
  public:
    explicit Search(std::string text) : text_(std::move(text)) {
        report.quit_requested = 0;
        report.line_count = 0;
    }
    void run();

  private:
    // Where the text occurs in the field, or npos.
    size_t find_in(const std::string& field) const { return upper_case(field).find(text_); }
    void highlighted(const std::string& field, size_t at) const;
    void name_hit(const NameEntry& e, size_t at);
    void field_hit(const std::string& number, const std::string& label, const std::string& field);
    void counted(int lines);
    void wait_for_enter();

    void search_names();
    void search_records();
    void search_texts(const std::string& file, const char* label);
    void search_addresses();

    std::string text_;
};

void Search::highlighted(const std::string& field, size_t at) const {
    write(field.substr(0, at));
    put_text(field.substr(at, text_.size()), screen_attr(kMatch));
    write(field.substr(at + text_.size()));
}

void Search::name_hit(const NameEntry& e, size_t at) {
    write("\r\n        ");
    highlighted(e.name, at);
    write(format(" (#%s)", e.number.c_str()) + "\r\n");
    counted(2);
}

// A hit in a field of a person other than the name: the person's name and
// number and the field's label, then the field on a line of its own.
void Search::field_hit(const std::string& number, const std::string& label,
                       const std::string& field) {
    const size_t at = find_in(field);
    if (at == std::string::npos || number.empty()) {
        return;
    }
    std::string name;
    std::string found = number;
    find_name(name, found);
    write(format("     %s (#%s)", name.c_str(), number.c_str()) + label + "\r\n        ");
    highlighted(field, at);
    write("\r\n\r\n");
    counted(3);
}

// After 20 lines the screen waits; Escape there ends the search after the
// record being read.
void Search::counted(int lines) {
    report.line_count = static_cast<int16_t>(report.line_count + lines);
    if (report.line_count < kScreenful) {
        return;
    }
    write("\r\n        Type <ENTER> to continue...");
    std::string answer;
    if (FieldEditor(answer, 2) == key::Esc) {
        report.quit_requested = 1;
    }
    clear_to_grey();
    report.line_count = 0;
}

void Search::wait_for_enter() {
    write("\r\n        Type <ENTER> to continue...");
    std::string answer;
    FieldEditor(answer, 2);
}

void Search::search_names() {
    dos::StreamPtr in = dos::open(base_files.names, "r");
    if (!in) {
        return;
    }
    NameEntry e;
    while (!report.quit_requested && read_name_entry(e, *in) != dos::kEof) {
        const size_t at = find_in(e.name);
        if (at != std::string::npos && !e.number.empty()) {
            name_hit(e, at);
        }
    }
}

void Search::search_records() {
    dos::StreamPtr in = dos::open(base_files.records, "r");
    if (!in) {
        return;
    }
    PersonRecord p;
    while (!report.quit_requested && read_field(p.number, width::Number + 1, *in) != dos::kEof &&
           read_record_fields(p, *in) != dos::kEof) {
        field_hit(p.number, " - DATE OF BIRTH:", p.birth_date);
        field_hit(p.number, " - PLACE OF BIRTH:", p.birth_place);
        field_hit(p.number, " - DATE OF DEATH:", p.death_date);
        field_hit(p.number, " - PLACE OF DEATH:", p.death_place);
        for (const Marriage& m : p.spouses) {
            field_hit(p.number, " - PLACE OF MARRIAGE:", m.place);
            field_hit(p.number, " - DATE OF MARRIAGE:", m.date);
        }
        for (int i = 0; i < 5; ++i) {
            const std::string& heading = suite_config.item_headings[i];
            if (!heading.empty()) {
                field_hit(p.number, " - " + heading + ":", p.items[i]);
            }
        }
    }
}

// Entries "|number", text lines, "|": each line is searched on its own.
void Search::search_texts(const std::string& file, const char* label) {
    dos::StreamPtr in = dos::open(file, "r");
    if (!in) {
        return;
    }
    while (!report.quit_requested) {
        int c = in->get();
        while (c != '|' && c != dos::kEof) {
            c = in->get();
        }
        if (c == dos::kEof) {
            return;
        }
        std::string number;
        int end = read_field(number, width::Number + 1, *in);
        std::string line;
        while (end == '\n') {
            end = read_field(line, kTextLineSize, *in);
            field_hit(number, label, line);
        }
        if (end == dos::kEof) {
            return;
        }
    }
}

void Search::search_addresses() {
    dos::StreamPtr in = dos::open(base_files.addresses, "r");
    if (!in) {
        return;
    }
    while (!report.quit_requested) {
        std::string number;
        int end = read_field(number, width::Number + 1, *in);
        if (end == dos::kEof && number.empty()) {
            return;
        }
        // The memo is optional: a line may end after any field.
        for (const AddressField& f : kAddressFields) {
            if (end != '|') {
                break;
            }
            std::string field;
            end = read_field(field, f.size, *in);
            field_hit(number, f.label, field);
        }
        if (end == '|') {
            end = skip_line(*in);
        }
        if (end == dos::kEof) {
            return;
        }
    }
}

void Search::run() {
    search_names();
    if (!report.quit_requested) {
        search_records();
    }
    if (!report.quit_requested) {
        search_texts(base_files.biographies, " - Biography:");
    }
    if (!report.quit_requested) {
        search_texts(base_files.references, " - Reference:");
    }
    if (!report.quit_requested) {
        search_addresses();
    }
    if (!report.quit_requested && report.line_count > 0) {
        wait_for_enter();
    }
}

} // namespace

void search_data_files() {
    // The search counts its lines and notes an Escape in the report engine's
    // state, which it gives back as it found it.
    const int16_t line_count = report.line_count;
    const uint16_t quit_requested = report.quit_requested;
    dialog_mode = true;
    const std::string under = save_area(1, 1, con::kCols, con::kRows);
    for (;;) {
        restore_area(under, 1, 1, con::kCols, con::kRows);
        draw_key_bar("HELP", "", "", "", "", "", "", "", "", "");
        std::string text;
        const int k = input_box("SEARCH DATA FILES FOR MATCHING INFORMATION", "",
                                "Search for:", text, width::Name + 1);
        if (k == key::F1) {
            show_help("SEARCH.HLP");
            continue;
        }
        if (k == key::Esc || (k == 0 && text.empty())) {
            break;
        }
        if (k == 0) {
            clear_to_grey();
            Search(text).run(); // typed in upper case
        }
    }
    restore_area(under, 1, 1, con::kCols, con::kRows);
    dialog_mode = false;
    report.line_count = line_count;
    report.quit_requested = quit_requested;
}
