// The index and contents collections of the book, and the bibliography,
// index and table of contents printed at its end.
//
// "INDEX.TMP" (binary) pairs of 16-bit little-endian words: person, page.
// "TABLE.TMP" (text) one entry per call:
//   heading  "        FAMILY OF JOHN SMITH.........................1" + "\n\n"
//   person   "             JOHN SMITH (#12)...........................1" + "\n"
//   empty    "        " + "\n"
// The dots fill up to column 60 after the first eight spaces.
#include "printer/index_contents.h"

#include "platform/dos_file.h"
#include "printer/book_script.h"
#include "printer/reports.h"
#include "printer/text_printer.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/records.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"
#include "shared/temp_files.h"

#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t kDotsColumn = 60;

void put_word(dos::Stream& out, uint16_t w) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8)};
    out.write_bytes(bytes, 2);
}

// A collection file held open for appending across entries: a book records
// tens of thousands of entries, and opening the file for each one costs far
// more than the entry. Every entry is flushed at once, so readers of the
// file always see all of it; a file removed or replaced since it was
// opened is opened anew.
struct CollectionFile {
    const char* name;
    const char* mode;
    dos::StreamPtr stream;

    dos::Stream* get() {
        if (stream && !stream->is_open_on(name)) {
            stream.reset();
        }
        if (!stream) {
            stream = dos::open(name, mode);
        }
        return stream.get();
    }
};

CollectionFile index_file{"INDEX.TMP", "ab", nullptr};
CollectionFile table_file{"TABLE.TMP", "a", nullptr};

} // namespace

void close_collection_files() {
    index_file.stream.reset();
    table_file.stream.reset();
}

void add_index_entry(const std::string& number) {
    dos::Stream* out = index_file.get();
    if (out == nullptr) {
        return;
    }
    put_word(*out, static_cast<uint16_t>(decimal_value(number)));
    put_word(*out, static_cast<uint16_t>(report.page_number));
    out->flush();
}

void add_contents_entry(const std::string& text, const std::string& number) {
    if (!number.empty() && book_run.long_contents == 0) {
        return;
    }
    dos::Stream* out = table_file.get();
    if (out == nullptr) {
        return;
    }
    std::string line = "        ";
    if (!text.empty()) {
        std::string entry;
        if (!number.empty()) {
            entry += "     ";
        }
        entry += text;
        if (!number.empty()) {
            entry += " (#" + number + ")";
        }
        if (entry.size() < kDotsColumn) {
            entry.append(kDotsColumn - entry.size(), '.');
        }
        char page[8];
        std::snprintf(page, sizeof page, "%u",
                      static_cast<unsigned>(static_cast<uint16_t>(report.page_number)));
        line += entry + page;
        if (number.empty()) {
            line += '\n';
        }
    }
    line += '\n';
    out->write(line);
    out->flush();
}

// ---------------------------------------------------------------------------
// Printing the back matter.

namespace {

// A person's index entries: the pages in print order.
using IndexPages = std::unordered_map<uint16_t, std::vector<uint16_t>>;

// Reads "INDEX.TMP" once; a missing file gives no entries.
IndexPages read_index_file() {
    IndexPages pages;
    dos::StreamPtr in = dos::open("INDEX.TMP", "rb");
    if (!in) {
        return pages;
    }
    uint8_t record[4];
    while (in->read(record, 4) == 4) {
        const auto number = static_cast<uint16_t>(record[0] | (record[1] << 8));
        const auto page = static_cast<uint16_t>(record[2] | (record[3] << 8));
        pages[number].push_back(page);
    }
    return pages;
}

void index_heading_continued() {
    set_bold(1);
    report_write("\n\n\n");
    center_line("INDEX");
    report_write("\n");
    set_bold(0);
    center_line("-continued-");
    report_write("\n\n");
    add_lines(6);
}

void contents_heading_continued() {
    set_bold(1);
    report_write("\n\n\n");
    center_line("TABLE OF CONTENTS");
    report_write("\n");
    set_bold(0);
    center_line("-continued-");
    report_write("\n\n");
}

} // namespace

std::string start_index_line(IndexLine& line, const std::string& key, const std::string& number) {
    line.column = static_cast<int>(15 + key.size() + number.size());
    line.page_on_line = false;
    return "        " + key + " (#" + number + ") - ";
}

std::string add_index_page(IndexLine& line, uint16_t page, bool& wrapped) {
    wrapped = false;
    const std::string text = std::to_string(page);
    if (text == line.last_page) {
        return "";
    }
    std::string out;
    line.column += static_cast<int>(text.size()) + 1;
    if (line.page_on_line) {
        out += ',';
    }
    if (line.column >= 70) {
        out += "\n                ";
        wrapped = true;
        line.column = static_cast<int>(16 + text.size());
    }
    out += text;
    line.page_on_line = true;
    line.last_page = text;
    return out;
}

void print_bibliography() {
    const std::string file = suite_config.base_name + ".BBL";
    if (!file_exists(file)) {
        return;
    }
    add_contents_entry("BIBLIOGRAPHY", "");
    // The section before has ended its page.
    report.line_count = 0;
    report_write("\n\n\n\n");
    set_bold(1);
    center_line("BIBLIOGRAPHY");
    set_bold(0);
    report_write("\n\n");
    add_lines(6);
    print_text_file(file);
}

void print_index() {
    dos::StreamPtr names = dos::open("NAMES.TMP", "r");
    if (!names) {
        return;
    }
    add_contents_entry("INDEX", "");
    report.line_count = 0;
    set_bold(1);
    report_write("\n\n\n\n");
    center_line("INDEX");
    report_write("\n\n");
    set_bold(0);
    add_lines(6);
    // The file does not change while the index prints: it is read once
    // rather than once per person.
    const IndexPages index = read_index_file();
    const bool screen = output_is_screen();
    std::string key, name, number, birth_date, flag;
    long previous = -1;
    while (report.quit_requested == 0) {
        if (read_field(key, 35, *names) == -1 || read_field(name, 31, *names) == -1 ||
            read_field(number, 6, *names) == -1) {
            break;
        }
        const int date_end = read_field(birth_date, 12, *names);
        if (date_end == -1) {
            break;
        }
        if (date_end != '\n' && read_field(flag, 2, *names) == -1) {
            break;
        }
        const auto person = static_cast<uint16_t>(decimal_value(number));
        bool started = false;
        if (static_cast<long>(person) != previous) {
            auto it = index.find(person);
            if (it != index.end()) {
                IndexLine line;
                for (uint16_t page : it->second) {
                    check_page();
                    if (report.line_count == 0) {
                        index_heading_continued();
                        started = false;
                    }
                    if (!started) {
                        if (!screen) {
                            show_name_number(name, number);
                        }
                        set_bold(1);
                        report_write(start_index_line(line, key, number));
                        set_bold(0);
                        started = true;
                    }
                    bool wrapped = false;
                    report_write(add_index_page(line, page, wrapped));
                    if (wrapped) {
                        add_lines(1);
                    }
                    if (report.quit_requested != 0) {
                        break;
                    }
                }
            }
        }
        previous = person;
        if (started) {
            report_write("\n");
            add_lines(1);
        }
        check_page();
    }
    end_page();
}

void print_contents() {
    const int16_t page = report.page_number;
    dos::StreamPtr table = open_reported("TABLE.TMP", "r");
    if (!table) {
        return;
    }
    advance_to_odd_page();
    report.roman_pages = true;
    report.page_number = 1;
    set_bold(1);
    report_write("\n\n\n\n");
    center_line("TABLE OF CONTENTS");
    report_write("\n\n");
    set_bold(0);
    std::string line;
    bool more = true;
    while (more) {
        add_lines(6);
        print_rule();
        report_write("\n");
        add_lines(1);
        for (;;) {
            if (read_field(line, 80, *table) == -1 || report.quit_requested != 0) {
                more = false;
                break;
            }
            report_printf("%s\n", line.c_str());
            add_lines(1);
            check_page();
            if (report.line_count == 0) {
                break;
            }
        }
        if (more) {
            contents_heading_continued();
        }
    }
    table.reset();
    end_page();
    advance_to_odd_page();
    report.roman_pages = false;
    report.page_number = page;
}
