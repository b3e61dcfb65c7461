// The help-file viewer: a window that pages through a plain text file ten
// lines at a time. The file's line starts are recorded once (at most 256);
// lines beyond the 256th start are never shown.
#include "planner/form.h"

#include "planner/screen_image.h"
#include "planner/text.h"
#include "platform/dos_file.h"
#include "shared/records.h"
#include "shared/screen_kit.h"

#include <array>

namespace {

constexpr int kLeft = 9, kTop = 7, kRight = 72, kBottom = 18;
constexpr int kTextCol = 11, kFirstRow = 8, kPageRows = 10;
constexpr int kMaxStarts = 256;
constexpr int kLineLimit = 80;      // read_field size: at most 79 characters
constexpr uint8_t kHelpAttr = 0x70; // black on light grey

uint8_t help_attr(uint8_t, int, int) {
    return kHelpAttr;
}

const ScreenImage& help_window() {
    static const ScreenImage image = make_image(
        {
            repeat("█", 64),
            "█▲" + std::string(60, ' ') + "▲█",
            "█" + std::string(62, ' ') + "█",
            "█" + std::string(62, ' ') + "█",
            "█" + std::string(62, ' ') + "█",
            "█" + std::string(62, ' ') + "█",
            "█" + std::string(62, ' ') + "█",
            "█" + std::string(62, ' ') + "█",
            "█" + std::string(62, ' ') + "█",
            "█" + std::string(62, ' ') + "█",
            "█▼" + std::string(60, ' ') + "▼█",
            repeat("█", 64),
        },
        kRight - kLeft + 1, kBottom - kTop + 1, help_attr);
    return image;
}

// Line starts: entry 0 is offset 0, each newline records the offset after
// it. Entries past the table's end count as absent.
struct LineStarts {
    std::array<long, kMaxStarts> offset{};
    int count = 0;

    bool present(int i) const { return i >= 0 && i < count; }
};

LineStarts record_starts(dos::Stream& in) {
    LineStarts starts;
    starts.offset[0] = 0;
    starts.count = 1;
    while (starts.count < kMaxStarts) {
        int c = in.get();
        if (c == dos::kEof) {
            break;
        }
        if (c == '\n') {
            starts.offset[static_cast<size_t>(starts.count++)] = in.tell();
        }
    }
    return starts;
}

void show_row(int row, const std::string& text) {
    goto_xy(kTextCol, kFirstRow + row);
    put_cells(format("%-60s", text.c_str()), screen_attr(kHelpAttr));
}

// Shows ten lines from the top index; leaves the top index just past them.
void show_page(dos::Stream& in, const LineStarts& starts, int& top) {
    for (int row = 0; row < kPageRows; ++row) {
        in.seek(starts.offset[static_cast<size_t>(top)], 0);
        if (starts.present(top + 1)) {
            ++top;
        }
        std::string line;
        if (read_field(line, kLineLimit, in) == -1) {
            // A last line without its line end is not shown.
            if (row > 0) {
                for (; row < kPageRows; ++row) {
                    show_row(row, "");
                }
            }
            return;
        }
        show_row(row, line);
    }
}

} // namespace

void show_help(const std::string& file) {
    dos::StreamPtr in = dos::open(file, "r");
    if (!in) {
        return;
    }
    const LineStarts starts = record_starts(*in);
    const std::string under = save_area(kLeft, kTop, kRight, kBottom);
    help_window().show(kLeft, kTop);
    int top = 0;
    for (;;) {
        show_page(*in, starts, top);
        switch (get_key()) {
        case key::Esc:
            restore_area(under, kLeft, kTop, kRight, kBottom);
            return;
        case key::PgUp:
            top -= 20;
            break;
        case key::Up:
            top -= 11;
            break;
        case key::Home:
            top = 0;
            break;
        case key::End:
            top = starts.count - 1 - 10;
            break;
        case key::PgDn:
            break;
        default:
            if (starts.present(top + 1)) {
                top -= 9;
            }
            break;
        }
        // A page is full whenever the file allows.
        if (top < 0) {
            top = 0;
        }
        while (top != 0 && !starts.present(top + 10)) {
            --top;
        }
    }
}
