// Text and picture printing for the "FILE" command, the biography and
// reference entries and the bibliography: markup, highlighted fields,
// line-drawing substitutes, citations, picture lines, frames and the rule.
#include "printer/text_printer.h"

#include "printer/reports.h"
#include "shared/config.h"
#include "shared/records.h"
#include "shared/report_writer.h"

#include <vector>

namespace {

constexpr const char* kMargin = "     ";
// Entry lines and captions are at most this wide.
constexpr size_t kMarkedLineLast = 71;
constexpr size_t kCaptionWidth = 71;
// A highlighted field keeps its first 69 characters and the last one read.
constexpr size_t kFieldWidth = 70;

bool is_letter(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

void write_repeated(int c, int n) {
    for (int i = 0; i < n; ++i) {
        report_put(c);
    }
}

// "~" and a letter: the emphasis switches shared by text files and entries.
// False for any other letter (which is then dropped with the "~").
bool switch_emphasis(int c) {
    switch (c) {
    case 'B':
        set_bold(1);
        return true;
    case 'b':
        set_bold(0);
        return true;
    case 'I':
        set_italic(1);
        return true;
    case 'i':
        set_italic(0);
        return true;
    case 'U':
        set_underline(1);
        return true;
    case 'u':
        set_underline(0);
        return true;
    default:
        return false;
    }
}

// Collects a highlighted field after "~X" up to "~x" and prints it. False
// when the file ended inside the field (nothing is printed).
bool print_highlighted_field(dos::Stream& in, bool plain) {
    std::string field;
    auto keep = [&field](int c) {
        if (field.size() < kFieldWidth) {
            field += static_cast<char>(c);
        } else {
            field[kFieldWidth - 1] = static_cast<char>(c);
        }
    };
    for (;;) {
        int c = in.get();
        if (c == dos::kEof) {
            return false;
        }
        if (c == '~') {
            c = in.get();
            if (c == dos::kEof) {
                return false;
            }
            if (c == 'x') {
                break;
            }
            if (plain) {
                c = plain_character(static_cast<uint8_t>(c));
                if (c < 0) {
                    continue;
                }
            }
        }
        keep(c);
    }
    const std::string& type = suite_config.printer_type;
    const bool screen = output_is_screen();
    if ((type == "1" || type == "2") && !screen) {
        // Shading first, then back over it, so the text prints on a grey
        // background.
        write_repeated(type == "1" ? 176 : 177, static_cast<int>(field.size()));
        write_repeated(8, static_cast<int>(field.size()));
    }
    if (type == "0" || screen) {
        // Without shading an empty field still shows as a line to fill in.
        for (size_t i = field.size(); i > 0 && static_cast<uint8_t>(field[i - 1]) <= ' '; --i) {
            field[i - 1] = '_';
        }
    }
    const bool underline = type == "3" || type == "4";
    if (underline) {
        set_underline(1);
    }
    set_bold(1);
    report_write(field);
    if (underline) {
        set_underline(0);
    }
    set_bold(0);
    return true;
}

// The whole picture file, read in binary.
bool read_whole_file(const std::string& name, std::vector<uint8_t>& bytes) {
    dos::StreamPtr in = dos::open(name, "rb");
    if (!in) {
        return false;
    }
    bytes.clear();
    uint8_t chunk[8192];
    for (;;) {
        const size_t n = in->read(chunk, sizeof chunk);
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (n < sizeof chunk) {
            break;
        }
    }
    return true;
}

// An entry file as the scan of print_entry sees it: the bytes up to the
// first Ctrl-Z, where text mode ends a file. Carriage returns can stay,
// since the field reader drops every control character. False when the
// file cannot be opened.
bool read_entry_file(const std::string& name, std::string& text) {
    dos::StreamPtr in = dos::open(name, "rb");
    if (!in) {
        return false;
    }
    long size = 0;
    if (in->seek(0, 2) == 0) {
        size = in->tell();
        in->seek(0, 0);
    }
    text.resize(size > 0 ? static_cast<size_t>(size) : 0);
    size_t got = text.empty() ? 0 : in->read(text.data(), text.size());
    text.resize(got);
    // Whatever the length said, read on to the real end.
    char chunk[4096];
    for (size_t n; (n = in->read(chunk, sizeof chunk)) > 0;) {
        text.append(chunk, n);
    }
    if (const size_t eof = text.find(static_cast<char>(dos::kCtrlZ)); eof != std::string::npos) {
        text.resize(eof);
    }
    return true;
}

// read_field over the text in memory: the field from pos up to "|", "\n"
// or the end (-1), control characters and 255 dropped, at most size - 1
// characters kept.
int read_entry_field(const std::string& text, size_t& pos, std::string& out, int size) {
    out.clear();
    while (pos < text.size()) {
        const auto c = static_cast<uint8_t>(text[pos++]);
        if (c == '|' || c == '\n') {
            return c;
        }
        if (c >= ' ' && c != 255 && out.size() + 1 < static_cast<size_t>(size)) {
            out += static_cast<char>(c);
        }
    }
    return -1;
}

} // namespace

bool plain_printer() {
    const std::string& t = suite_config.printer_type;
    return t == "0" || t == "3" || t == "4";
}

int plain_character(uint8_t c) {
    // Substitutes for 179 to 218: corners keep the shape of a box, "/" at
    // top left and bottom right, a backslash at top right and bottom left.
    static constexpr char kBoxes[] = R"(||||\\||\///\\--|-+||\/--|-+----\\//++//)";
    static_assert(sizeof kBoxes == 218 - 179 + 2);
    if (c == 8 || c == 176 || c == 177 || c == 178) {
        return -1;
    }
    if (c >= 179 && c <= 218) {
        return static_cast<unsigned char>(kBoxes[c - 179]);
    }
    return c;
}

bool print_text_file(const std::string& file_name) {
    dos::StreamPtr in = dos::open(file_name, "r");
    if (!in) {
        return false;
    }
    report_write("\n");
    report_write(kMargin);
    add_lines(1);
    const bool plain = plain_printer();
    int c = in->get();
    while (c != dos::kEof) {
        if (c == '~') {
            const int next = in->get();
            if (next == dos::kEof) {
                break;
            }
            if (next == 'X') {
                if (!print_highlighted_field(*in, plain)) {
                    break;
                }
            } else {
                switch_emphasis(next);
            }
            c = in->get();
            continue;
        }
        if (c == '@') {
            // A bibliography key: dropped with one space after it.
            do {
                c = in->get();
            } while (c != dos::kEof && c > ' ');
            if (c == dos::kEof) {
                break;
            }
            if (c == ' ') {
                c = in->get();
                continue;
            }
        }
        if (plain) {
            c = plain_character(static_cast<uint8_t>(c));
            if (c < 0) {
                c = in->get();
                continue;
            }
        }
        if (c == '\f') {
            end_page();
        } else if (c == '\r') {
            // dropped
        } else if (c == '^') {
            report_put('~');
        } else if (c == '\n') {
            report_put('\n');
            report_write(kMargin);
            add_lines(1);
            check_page();
            if (report.quit_requested != 0) {
                return true;
            }
            const int first = in->get();
            if (first == dos::kEof) {
                break;
            }
            if (first == '[') {
                std::string rest;
                const int end = read_field(rest, 255, *in);
                if (end == -1) {
                    // A picture line cut off by the end of the file is
                    // not printed.
                    break;
                }
                print_picture_line("[" + rest);
                in->unget(end);
            } else {
                in->unget(first);
            }
        } else {
            report_put(c);
        }
        c = in->get();
    }
    in.reset();
    end_page();
    if (report.output != nullptr) {
        report.output->flush();
    }
    return true;
}

void print_file_command(const std::string& file_name) {
    print_text_file(file_name);
}

void print_marked_line(const std::string& text) {
    for (size_t i = 0; i < text.size() && i <= kMarkedLineLast; ++i) {
        if (text[i] == '~') {
            ++i;
            if (i >= text.size()) {
                break;
            }
            switch_emphasis(text[i]);
            continue;
        }
        report_put(static_cast<uint8_t>(text[i]));
    }
}

bool print_entry(const std::string& number, const std::string& file_name) {
    // The whole file is scanned once per person; it is read into memory
    // first, which makes the scan a search for bars (see read_entry_file).
    // One buffer for every call: a book of biographies reads the file once
    // per person, and the buffer keeps its size from one to the next.
    static std::string text;
    if (!read_entry_file(file_name, text)) {
        return false;
    }
    bool found = false;
    size_t pos = 0;
    while ((pos = text.find('|', pos)) != std::string::npos) {
        ++pos;
        std::string entry_number;
        read_entry_field(text, pos, entry_number, 6);
        if (entry_number != number) {
            continue;
        }
        found = true;
        for (;;) {
            check_page();
            if (report.quit_requested != 0) {
                return found;
            }
            std::string line;
            const int end = read_entry_field(text, pos, line, 255);
            if (end == -1) {
                pos = std::string::npos;
                break;
            }
            if (const size_t del = line.find('\x7f'); del != std::string::npos) {
                line.resize(del);
            }
            if (end == '|') {
                // The closing bar, or a bar inside the text: the entry
                // ends here and the piece before the bar is not printed.
                break;
            }
            if (!line.empty() && line[0] == '[') {
                print_picture_line(line);
            } else if (!line.empty() && line[0] == '@') {
                print_bibliography_reference(line);
            } else {
                report_write("\n");
                report_write(kMargin);
                print_marked_line(line);
                add_lines(1);
            }
        }
        if (pos == std::string::npos) {
            break;
        }
    }
    if (found && report.line_count != 0) {
        report_write("\n");
        add_lines(1);
    }
    return found;
}

void print_bibliography_reference(const std::string& line) {
    dos::StreamPtr bib = dos::open(suite_config.base_name + ".BBL", "r");
    if (!bib) {
        return;
    }
    const size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    const std::string remarks = space == std::string::npos ? "" : line.substr(space + 1);
    check_page();
    report_write("\n    ");
    add_lines(1);
    bool cited = false;
    std::string entry;
    for (;;) {
        const int end = read_field(entry, 80, *bib);
        const size_t start = entry.find_first_not_of(' ');
        if (start != std::string::npos && entry[start] == '@' &&
            entry.compare(start, key.size(), key) == 0 && entry.size() > start + key.size() &&
            entry[start + key.size()] == ' ') {
            // The citation from the space after its key, which indents it
            // one more column.
            print_marked_line(entry.substr(start + key.size()));
            check_page();
            report_write("\n    ");
            add_lines(1);
            cited = true;
        }
        if (end == -1) {
            break;
        }
    }
    bib.reset();
    if (cited && !remarks.empty()) {
        report_write("   ");
        print_marked_line(remarks);
    }
}

PictureLine scan_picture_line(const std::string& text) {
    PictureLine p;
    // Which size the next number sets: 0 width (and height), 1 height,
    // 2 resolution mode, later ones nothing.
    int next_number = 0;
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c < ' ' || c >= 127) {
            break;
        }
        if (c == ']') {
            const size_t start = text.find_first_not_of(' ', i + 1);
            if (start != std::string::npos) {
                p.caption = text.substr(start, kCaptionWidth);
            }
            break;
        }
        if (is_digit(c)) {
            const Inches v = parse_inches(text, i);
            if (next_number == 0) {
                p.width = v;
                p.height = v;
            } else if (next_number == 1) {
                p.height = v;
            } else if (next_number == 2) {
                p.mode = v;
            }
            ++next_number;
            continue;
        }
        if (is_letter(c)) {
            if ((c == 'x' || c == 'X') && !(i + 1 < text.size() && is_letter(text[i + 1]))) {
                ++i; // "3x2", "3 x 2"
                continue;
            }
            const size_t start = i;
            while (i < text.size() && is_letter(text[i])) {
                ++i;
            }
            if (i < text.size() && text[i] == ':') {
                ++i;
                while (i < text.size() && is_letter(text[i])) {
                    ++i;
                }
            }
            if (i < text.size() && text[i] == '.') {
                ++i;
                while (i < text.size() && is_letter(text[i])) {
                    ++i;
                }
            }
            p.file_name = text.substr(start, i - start);
            next_number = 2;
            continue;
        }
        ++i;
    }
    return p;
}

void print_frame(int w, int h) {
    if (w != 0 && h != 0) {
        if (h > 52) {
            h = 52;
        }
        if (w > 68) {
            w = 69;
        }
        const bool boxes = suite_config.printer_type == "1" || suite_config.printer_type == "2";
        const int top_left = boxes ? 201 : ' ';
        const int top_right = boxes ? 187 : ' ';
        const int bottom_left = boxes ? 200 : ' ';
        const int bottom_right = boxes ? 188 : ' ';
        const int across = boxes ? 205 : '-';
        const int side = boxes ? 186 : '|';
        if (h + report.line_count > 50) {
            end_page();
        }
        const int indent = (71 - w) / 2 + 4;
        report_write("\n\n");
        write_repeated(' ', indent);
        report_put(top_left);
        write_repeated(across, w);
        report_put(top_right);
        add_lines(2);
        for (int i = 0; i < h; ++i) {
            report_write("\n");
            write_repeated(' ', indent);
            report_put(side);
            write_repeated(' ', w);
            report_put(side);
            add_lines(1);
        }
        report_write("\n");
        write_repeated(' ', indent);
        report_put(bottom_left);
        write_repeated(across, w);
        report_put(bottom_right);
        add_lines(1);
        report_write("\n");
        add_lines(1);
    } else {
        // No size: the rest of the page stays empty for a picture pasted
        // in by hand.
        if (report.line_count > 4) {
            end_page();
        }
        while (report.line_count <= 53) {
            report_write("\n");
            add_lines(1);
        }
        add_lines(1);
    }
    check_page();
}

bool print_picture(const std::string& file_name, const Inches& width, const Inches& height,
                   const Inches& mode) {
    const RasterLanguage language = raster_language(suite_config.printer_type);
    if (language == RasterLanguage::None || report.output == nullptr || output_is_screen()) {
        return false;
    }
    std::vector<uint8_t> file;
    if (!read_whole_file(file_name, file)) {
        return false;
    }
    PcxHeader header;
    if (!read_pcx_header(file.data(), file.size(), header)) {
        return false;
    }
    PicturePlan plan;
    if (!plan_picture(language, width, height, mode, header, plan)) {
        return false;
    }
    // The whole command stream is made before anything is printed, so a
    // damaged file gets its frame instead of half a picture.
    std::vector<uint8_t> raster;
    int rows_sent = 0;
    if (!encode_picture(plan, file.data() + kPcxHeaderSize, file.size() - kPcxHeaderSize, raster,
                        rows_sent)) {
        return false;
    }
    report_write("\n\n");
    add_lines(2);
    report.output->flush();
    if (plan.rows_to_print / (plan.resolution / 6) + report.line_count > 50) {
        end_page();
        report.output->flush();
    }
    for (uint8_t b : raster) {
        put_raw_byte(b);
    }
    report_write("\n\n");
    add_lines(2);
    add_lines(picture_text_lines(plan, rows_sent));
    return true;
}

void print_picture_line(const std::string& text) {
    const PictureLine p = scan_picture_line(text);
    if (p.file_name.empty() || !print_picture(p.file_name, p.width, p.height, p.mode)) {
        // Sizes are capped long before they could overflow an int.
        auto capped = [](int64_t v) { return static_cast<int>(v > 100000 ? 100000 : v); };
        const int w = capped(p.width.times(10));
        int h = capped(p.height.times(6));
        if (h == 0) {
            h = w;
        }
        print_frame(w, h);
    }
    if (!p.caption.empty()) {
        write_repeated(' ', static_cast<int>((kCaptionWidth - p.caption.size()) / 2 + 5));
        report_write(p.caption);
        report_write("\n");
        add_lines(1);
    }
}

void print_rule() {
    report_write(kMargin);
    set_bold(1);
    write_repeated(suite_config.printer_type == "1" || suite_config.printer_type == "2" ? 205 : '-',
                   70);
    set_bold(0);
    report_write("\n");
    add_lines(1);
}
