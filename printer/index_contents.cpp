// The index and contents collections of the book.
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
#include "shared/caches.h"
#include "shared/report_writer.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr size_t kDotsColumn = 60;

void put_word(dos::Stream& out, uint16_t w) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8)};
    out.write_bytes(bytes, 2);
}

} // namespace

void add_index_entry(const std::string& number) {
    dos::StreamPtr out = dos::open("INDEX.TMP", "ab");
    if (!out) {
        return;
    }
    put_word(*out, static_cast<uint16_t>(decimal_value(number)));
    put_word(*out, static_cast<uint16_t>(report.page_number));
}

void add_contents_entry(const std::string& text, const std::string& number) {
    if (!number.empty() && book_run.long_contents == 0) {
        return;
    }
    dos::StreamPtr out = dos::open("TABLE.TMP", "a");
    if (!out) {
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
}
