// The report output engine: the one stream through which every report
// reaches the printer port, a disk file or the screen. It counts nothing by
// itself; reports add the lines they write to line_count and call
// check_page, and the engine ends the page (padding to 58 lines, a centred
// page number on line 59, a form feed) or, on the screen, pauses every 20
// lines. It also sends the emphasis codes of the five printer types, lets
// the user stop printing from the keyboard, and routes pages to the two
// spool files of a two-sided printout by the parity of their numbers.
#pragma once

#include "platform/dos_file.h"

#include <cstdint>
#include <string>

// Process-wide output state shared by all reports of a program.
struct ReportWriter {
    // The current output stream: the opened destination, one of the two
    // spool files, or DOS standard output for the screen. Null at start.
    dos::Stream* output = nullptr;
    // Lines written on the current page or screenful; end_page sets it to 0.
    int16_t line_count = 0;
    // Number of the current page; 0 turns page numbering off.
    int16_t page_number = 0;
    // Page numbers print as lower-case roman numerals (table of contents).
    bool roman_pages = false;
    // Non-zero once the user asked to stop; the engine never clears it.
    uint16_t quit_requested = 0;
    // Vertical rule of the charts: 179 for printer types 1 and 2, else '|'.
    uint8_t rule_char = '|';

    // The destination opened by open_destination (none for the screen).
    dos::StreamPtr destination_stream;
    // Two-sided spooling: "TWOSIDE1.TMP" (odd pages) and "TWOSIDE2.TMP"
    // (even pages). The two-sided printer creates them, sets the
    // destination name to "TWOSIDE.TMP" and makes odd_stream the output;
    // from then on end_page switches output between them by page parity.
    dos::StreamPtr odd_stream;
    dos::StreamPtr even_stream;
};

extern ReportWriter report;

// The destination name that marks two-sided spooling.
inline constexpr const char* kSpoolDestination = "TWOSIDE.TMP";

// Opens the destination of the settings (printer port, file, "CON" or
// "SCREEN") and sends the printer's set-up string. 1 when output is ready,
// 0 when the destination could not be opened ("CANNOT OPEN:" box) and
// output fell back to the screen with printer type "0".
int open_destination();
// Closes the current output unless it is the screen; output becomes null.
void close_output();
// True when the output goes to DOS standard output (the screen).
bool output_is_screen();

// Adds the lines a report just wrote to line_count (16 bits, as the page
// arithmetic expects).
void add_lines(int n);

// Ends the page when line_count has reached the limit (20 on the screen,
// 56 with page numbers, 59 without). Returns 0, or what end_page returned.
int check_page();
// Finishes the current page or screenful; returns the key that ended the
// screen pause, else 0.
int end_page();
// Looks at the keyboard without waiting: Ctrl-S pauses until the next key
// and returns 19; Esc asks "QUIT PRINTING?" and returns 27 on "Y", else 0;
// any other key is returned as read; no key gives 0.
int poll_quit();
// "        Press <ENTER> to continue " on the screen; Esc adds 1 to
// quit_requested. Returns the key that ended the pause.
int screen_pause();

// 1 switches the emphasis on, 0 off, anything else sends nothing.
void set_bold(int on);
void set_underline(int on);
void set_italic(int on);

// Writes text centred in 80 columns, without a newline.
void center_line(const std::string& text);
// The lower-case roman numeral of n (empty for n <= 0).
std::string roman_numeral(int n);
// Sends one byte straight to the printer port or file under the output.
void put_raw_byte(uint8_t b);

// Writing to the current output (nothing when there is none).
void report_write(const std::string& text);
void report_put(int c);
[[gnu::format(printf, 1, 2)]] void report_printf(const char* fmt, ...);
