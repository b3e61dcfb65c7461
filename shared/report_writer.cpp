// The report output engine: destinations, page ends and page numbers, the
// screen pause, the keyboard poll during printing, emphasis codes of the
// printer types and two-sided page routing.
//
// A printed page: the report's lines, "\n" until 58 lines are on the page,
// then (page numbering on) the label "-%u-" or "-%s-" in roman numerals
// centred as line 59 with its "\n", then the form feed "\f".
#include "shared/report_writer.h"

#include "shared/config.h"
#include "shared/screen_kit.h"
#include "shared/temp_files.h"

#include <cstdarg>
#include <cstdio>

ReportWriter report;

namespace {

// Lines on a screenful, and on a page with and without the number line.
constexpr int kScreenLines = 20;
constexpr int kNumberedPageLines = 56;
constexpr int kPlainPageLines = 59;
// Every printed page is padded to this many lines before its number line.
constexpr int kPaddedLines = 58;

// Emphasis codes of one command language: bold, underline and italic, each
// as the code that switches it on and the code that switches it off.
enum Emphasis { kBold, kUnderline, kItalic };
using EmphasisCodes = const char* const[3][2];

constexpr EmphasisCodes kEscP = {{"\033G", "\033H"}, {"\033-1", "\033-0"}, {"\0334", "\0335"}};
constexpr EmphasisCodes kPcl = {
    {"\033(s3B", "\033(s0B"}, {"\033&d0D", "\033&d@"}, {"\033(s1S", "\033(s0S"}};

// The command language of the printer type: ESC/P for types 1 and 3, PCL
// for 2 and 4, none for 0 and any other character.
const EmphasisCodes* emphasis_codes() {
    const std::string& t = suite_config.printer_type;
    if (t == "1" || t == "3") {
        return &kEscP;
    }
    if (t == "2" || t == "4") {
        return &kPcl;
    }
    return nullptr;
}

void send_emphasis(Emphasis which, int on) {
    if (on != 0 && on != 1) {
        return;
    }
    if (suite_config.printer_type == "0" || output_is_screen() || report.output == nullptr) {
        return;
    }
    const EmphasisCodes* codes = emphasis_codes();
    if (codes == nullptr) {
        return;
    }
    report.output->write((*codes)[which][on == 1 ? 0 : 1]);
}

void fall_back_to_screen() {
    clear_screen();
    report.output = &dos::std_out();
    suite_config.printer_type = "0";
}

} // namespace

bool output_is_screen() {
    return report.output == &dos::std_out();
}

void close_output() {
    if (report.output == nullptr || output_is_screen()) {
        report.output = nullptr;
        return;
    }
    for (dos::StreamPtr* owner :
         {&report.destination_stream, &report.odd_stream, &report.even_stream}) {
        if (owner->get() == report.output) {
            owner->reset();
        }
    }
    report.output = nullptr;
}

int open_destination() {
    close_output();
    report.destination_stream.reset();
    const std::string& dest = suite_config.destination;
    if (dest == "CON" || dest == "SCREEN") {
        report.output = &dos::std_out();
        suite_config.printer_type = "0";
        return 1;
    }
    // A printer that adds its own line feeds gets a text stream (CR LF);
    // any other gets bare line feeds.
    const char* mode = suite_config.auto_newline == "N" ? "w" : "wb";
    report.destination_stream = open_reported(dest, mode);
    if (!report.destination_stream) {
        fall_back_to_screen();
        return 0;
    }
    report.output = report.destination_stream.get();
    if (suite_config.printer_type == "1") {
        // ESC/P: select the graphics character table.
        report.output->write_bytes("\033t\001", 3);
    } else if (suite_config.printer_type == "2") {
        // PCL: the PC-8 symbol set.
        report.output->write("\033(10U");
    }
    return 1;
}

void report_write(const std::string& text) {
    if (report.output != nullptr) {
        report.output->write(text);
    }
}

void report_put(int c) {
    if (report.output != nullptr) {
        report.output->put(c);
    }
}

void report_printf(const char* fmt, ...) {
    if (report.output == nullptr) {
        return;
    }
    char small[512];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    if (n < 0) {
        return;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        report.output->write(small);
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    va_start(ap, fmt);
    std::vsnprintf(big.data(), big.size(), fmt, ap);
    va_end(ap);
    report.output->write(big.c_str());
}

int poll_quit() {
    int k = poll_key();
    if (k == 0) {
        return 0;
    }
    if (k == key::CtrlS) {
        get_key();
        return key::CtrlS;
    }
    if (k == key::Esc) {
        std::string answer = "N";
        const bool was_dialog = dialog_mode;
        // The box puts back the screen under it; the cursor goes back too,
        // so that a report printing to the screen goes on where it was.
        const int col = where_x();
        const int row = where_y();
        dialog_mode = true;
        input_box("", "QUIT PRINTING?", "", answer, 2);
        dialog_mode = was_dialog;
        goto_xy(col, row);
        return answer == "Y" ? key::Esc : 0;
    }
    return k;
}

int screen_pause() {
    report_put('\n');
    clear_to_eol();
    print_prompt("        Press <ENTER> to continue ");
    std::string answer;
    int k = FieldEditor(answer, 2);
    if (k == key::Esc) {
        ++report.quit_requested;
    }
    return k;
}

void add_lines(int n) {
    report.line_count = static_cast<int16_t>(report.line_count + n);
}

int check_page() {
    if (poll_quit() == key::Esc) {
        report.quit_requested = 1;
    }
    int limit = output_is_screen()        ? kScreenLines
                : report.page_number != 0 ? kNumberedPageLines
                                          : kPlainPageLines;
    if (report.line_count < limit) {
        return 0;
    }
    return end_page();
}

int end_page() {
    if (poll_quit() == key::Esc) {
        report.quit_requested = 1;
    }
    int pause_key = 0;
    if (report.line_count != 0) {
        if (output_is_screen()) {
            pause_key = screen_pause();
            clear_screen();
        } else if (report.output != nullptr) {
            while (report.line_count < kPaddedLines) {
                report.output->put('\n');
                ++report.line_count;
            }
            if (report.page_number != 0) {
                // The number is formatted as the unsigned 16-bit value the
                // page counter holds.
                char label[32];
                if (report.roman_pages) {
                    std::snprintf(label, sizeof label, "-%s-",
                                  roman_numeral(report.page_number).c_str());
                } else {
                    std::snprintf(label, sizeof label, "-%u-",
                                  static_cast<unsigned>(static_cast<uint16_t>(report.page_number)));
                }
                center_line(label);
                report.output->put('\n');
            }
            report.output->put('\f');
            report.output->flush();
        }
        report.line_count = 0;
        if (report.page_number != 0) {
            report.page_number = static_cast<int16_t>(report.page_number + 1);
        }
    }
    if (report.output != nullptr) {
        report.output->flush();
    }
    if (suite_config.destination == kSpoolDestination) {
        dos::StreamPtr& next = (report.page_number & 1) ? report.odd_stream : report.even_stream;
        if (next) {
            report.output = next.get();
        }
    }
    return pause_key;
}

void set_bold(int on) {
    send_emphasis(kBold, on);
}
void set_underline(int on) {
    send_emphasis(kUnderline, on);
}
void set_italic(int on) {
    send_emphasis(kItalic, on);
}

void center_line(const std::string& text) {
    if (report.output == nullptr) {
        return;
    }
    for (size_t n = text.size() < 80 ? (80 - text.size()) / 2 : 0; n > 0; --n) {
        report.output->put(' ');
    }
    report.output->write(text);
}

std::string roman_numeral(int n) {
    struct Step {
        int value;
        const char* text;
        bool repeat;
    };
    static const Step steps[] = {{1000, "m", true},  {900, "cm", false}, {500, "d", true},
                                 {400, "cd", false}, {100, "c", true},   {90, "xc", false},
                                 {50, "l", true},    {40, "xl", false},  {10, "x", true},
                                 {9, "ix", false},   {5, "v", true},     {4, "iv", false},
                                 {1, "i", true}};
    std::string out;
    for (const Step& s : steps) {
        if (s.repeat) {
            while (n >= s.value) {
                out += s.text;
                n -= s.value;
            }
        } else if (n >= s.value) {
            out += s.text;
            n -= s.value;
        }
    }
    return out;
}

void put_raw_byte(uint8_t b) {
    // A printer port takes the byte when it is ready; the platform's port
    // sink never reports busy, so ports and files are written alike.
    if (report.output != nullptr) {
        report.output->put_raw_byte(b);
    }
}
