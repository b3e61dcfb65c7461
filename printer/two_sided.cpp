// Two-sided printing ("TWOSIDE"): "SETUP" spools the book, odd pages to
// "TWOSIDE1.TMP" and even pages to "TWOSIDE2.TMP" (the output engine routes
// each ended page by its number); "PRINT" replays the first side, asks for
// the paper to be turned over, replays the second side, and offers to
// reprint a range of sheets.
//
// Pages are counted on each side by form feeds: a form feed adds 2 to the
// side's count before it is judged, so it goes with the page after it.
// Without a title page the first side counts 1, 3, 5 ... and the second
// 2, 4, 6 ...; with one, the title sheet is -1 (front) and 0 (its back).
#include "platform/console.h"
#include "printer/book_script.h"
#include "printer/reports.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"
#include "shared/temp_files.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

const char* const kOddSpool = "TWOSIDE1.TMP";
const char* const kEvenSpool = "TWOSIDE2.TMP";

// The real destination while the printout is spooled.
std::string real_destination;

// Pages to print: side counts from first to last, both included.
struct PageRange {
    int first;
    int last;
};

bool spooling() {
    return book_run.two_sided == "Y" && suite_config.destination == kSpoolDestination;
}

// The spool files get the line ends of the destination: CR LF for a
// printer that adds no line feeds of its own, a bare line feed otherwise,
// as a one-sided printout would.
const char* spool_mode() {
    return suite_config.auto_newline == "N" ? "w" : "wb";
}

// A character device takes the printout as it comes (a printer port or the
// console), as against a disk file.
bool destination_is_device() {
    if (output_is_screen()) {
        return true;
    }
    std::string name = suite_config.destination;
    if (!name.empty() && name.back() == ':') {
        name.pop_back();
    }
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    for (const char* device : {"CON", "NUL", "PRN", "LPT1", "LPT2", "LPT3"}) {
        if (name == device) {
            return true;
        }
    }
    return false;
}

void start_spooling() {
    // Spooling twice would keep the spool name as the real destination.
    if (spooling()) {
        return;
    }
    status_box("", "PLEASE WAIT WHILE PRINTOUT", "IS SPOOLED TO DISK...", "");
    // The spool files are made before the output is closed, so that a
    // failure leaves the book printing one-sided to the real destination.
    dos::StreamPtr odd = open_reported(kOddSpool, spool_mode());
    if (!odd) {
        return;
    }
    dos::StreamPtr even = open_reported(kEvenSpool, spool_mode());
    if (!even) {
        return;
    }
    close_output();
    real_destination = suite_config.destination;
    suite_config.destination = kSpoolDestination;
    report.odd_stream = std::move(odd);
    report.even_stream = std::move(even);
    report.output = report.odd_stream.get();
    book_run.two_sided = "Y";
    con::sleep_ms(2000);
}

// "Page: n" at the cursor, the cursor left where it was.
void show_page_count(int16_t count) {
    dos::std_out().printf("\b\b\b\b\b\bPage: %-6u\b\b\b\b\b\b",
                          static_cast<unsigned>(static_cast<uint16_t>(count)));
}

// Copies one spool file to the destination byte by byte, the bytes of the
// pages whose count lies in the range; the side is on its way to the
// printer before anything else is asked. Esc and "Y" at a form feed stop
// the side.
void replay_side(dos::Stream& spool, int16_t count, const PageRange& range) {
    const bool screen = output_is_screen();
    uint8_t block[16384];
    size_t n = 0;
    while (report.quit_requested == 0 && (n = spool.read(block, sizeof block)) > 0) {
        for (size_t i = 0; i < n && report.quit_requested == 0; ++i) {
            if (block[i] == '\f') {
                count = static_cast<int16_t>(count + 2);
                if (!screen) {
                    show_page_count(count);
                }
                if (poll_quit() == key::Esc) {
                    report.quit_requested = 1;
                }
            }
            if (range.first <= count && count <= range.last) {
                put_raw_byte(block[i]);
            }
        }
    }
    if (report.output != nullptr) {
        report.output->flush();
    }
}

// One side: false when its spool file cannot be opened (printing stops).
bool print_side(const char* spool_file, const char* status, int16_t start, const PageRange& range) {
    dos::StreamPtr spool = open_reported(spool_file, "rb");
    if (!spool) {
        return false;
    }
    status_box("", status, "", "");
    replay_side(*spool, start, range);
    return true;
}

// Both sides of the range; the paper is turned over in between. False
// when a spool file could not be opened.
bool print_sides(const PageRange& range) {
    const bool single = range.first == range.last;
    const int16_t start = book_run.cover_printed != 0 ? -1 : 1;
    if (!(single && range.first % 2 == 0)) {
        if (!print_side(kOddSpool, "PRINTING FIRST SIDE", start, range)) {
            return false;
        }
    }
    if (report.quit_requested != 0 || (single && range.first % 2 != 0)) {
        return true;
    }
    dos::StreamPtr spool = open_reported(kEvenSpool, "rb");
    if (!spool) {
        return false;
    }
    if (destination_is_device()) {
        std::string answer;
        input_box("", "REVERSE THE PAPER IN YOUR PRINTER", "PRESS ENTER TO CONTINUE", answer, 2);
    }
    status_box("", "PRINTING SECOND SIDE", "", "");
    replay_side(*spool, static_cast<int16_t>(start + 1), range);
    return true;
}

// Asks for a page number (five characters) in the question box; false on
// Esc.
bool ask_number(const char* question, const std::string& preset, long& value) {
    std::string answer = preset;
    if (input_box("", question, "", answer, 6) == key::Esc) {
        return false;
    }
    value = decimal_value(answer);
    return true;
}

// The reprint questions; false when the user wants no (more) reprints.
bool ask_reprint(PageRange& range) {
    std::string answer = "N";
    if (input_box("", "REPRINT (SOME OR ALL?)", "", answer, 2) == key::Esc || answer != "Y") {
        return false;
    }
    long first = 0;
    if (!ask_number("STARTING PAGE NUMBER", "1", first) || first < -1) {
        return false;
    }
    long last = 0;
    if (!ask_number("ENDING PAGE NUMBER", std::to_string(first + 1), last)) {
        return false;
    }
    if (last < first) {
        last = first;
    }
    // Whole sheets: an odd page and the even page on its back.
    if (first != last) {
        if (first % 2 == 0) {
            --first;
        }
        if (last % 2 != 0) {
            ++last;
        }
    }
    std::string go;
    if (input_box("", "PRESS ENTER TO BEGIN PRINTING", "", go, 2) == key::Esc) {
        return false;
    }
    range = {static_cast<int>(first), static_cast<int>(last)};
    return true;
}

void print_spooled_book() {
    // Without spooling there is nothing to replay, and reopening the
    // destination would lose what was printed to it.
    if (!spooling()) {
        return;
    }
    // The last page of the book is finished on its side.
    if (report.line_count != 0) {
        end_page();
    }
    close_output();
    report.odd_stream.reset();
    report.even_stream.reset();
    suite_config.destination = real_destination;
    book_run.two_sided = "N";
    if (open_destination() == 0) {
        return;
    }
    PageRange range{book_run.cover_printed != 0 ? -1 : 1, 32767};
    report.quit_requested = 0;
    do {
        if (!print_sides(range)) {
            return;
        }
        report.quit_requested = 0;
    } while (ask_reprint(range));
}

} // namespace

void two_sided_command(const std::string& what) {
    if (what == "SETUP") {
        start_spooling();
    } else if (what == "PRINT") {
        print_spooled_book();
    }
}
