// Building stored screen images from readable rows of text.
#include "planner/screen_image.h"

#include "platform/console.h"
#include "shared/screen_kit.h"

namespace {

// Decodes UTF-8 into code page 437 bytes; a byte that is not UTF-8 is taken
// as a code page 437 byte itself.
std::vector<uint8_t> to_cp437(const std::string& text) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<uint8_t>(text[i]);
        // The lead byte sets the sequence length: 0xF0 and up is four bytes, 0xE0 three, 0xC0 two;
        // any lower byte, a stray continuation byte included, stands alone.
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        // A sequence that would run past the end of the text is not decoded, and its lead byte is
        // kept as it is.
        if (extra == 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(b);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For "═" (E2 95 90) u is 0x2, then 0x95,
        // then 0x2550.
        char32_t u = b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            u = (u << 6) | (static_cast<uint8_t>(text[i + static_cast<size_t>(k)]) & 0x3F);
        }
        uint8_t ch = con::unicode_to_cp437(u);
        // A code point for which the lookup gives 0 is shown as '?'.
        out.push_back(ch != 0 ? ch : '?');
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

} // namespace

void ScreenImage::show(int col, int row) const {
    // The far corner is inclusive, so an 80 by 25 image shown at (1, 1) covers columns 1 to 80 and
    // rows 1 to 25.
    show_screen(cells.data(), col, row, col + cols - 1, row + rows - 1);
}

ScreenImage make_image(const std::vector<std::string>& rows, int cols, int nrows, AttrRule rule) {
    ScreenImage image;
    image.cols = cols;
    image.rows = nrows;
    image.cells.reserve(static_cast<size_t>(2 * cols * nrows));
    for (int r = 0; r < nrows; ++r) {
        std::vector<uint8_t> line;
        if (r < static_cast<int>(rows.size())) {
            line = to_cp437(rows[static_cast<size_t>(r)]);
        }
        line.resize(static_cast<size_t>(cols), ' ');
        for (int c = 0; c < cols; ++c) {
            uint8_t ch = line[static_cast<size_t>(c)];
            image.cells.push_back(ch);
            image.cells.push_back(rule(ch, c, r));
        }
    }
    return image;
}

std::string repeat(const char* ch, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += ch;
    }
    return out;
}

std::string frame_row(const char* left, const char* fill, const char* right, int width,
                      const std::string& title) {
    int inner = width - 2;
    // An odd remainder goes after the title: " BOOK OUTLINE " in 80 leaves 78 - 14 = 64, so 32 on
    // each side.
    int before = (inner - static_cast<int>(title.size())) / 2;
    int after = inner - static_cast<int>(title.size()) - before;
    return std::string(left) + repeat(fill, before) + title + repeat(fill, after) + right;
}

std::string caption_row(const std::string& caption, int last_dot_col) {
    std::string row = "║ " + caption;
    // col counts screen columns from 1 rather than bytes, because "║" is one column but three
    // bytes. TITLE with last_dot_col 27 gets dots in columns 8 to 27, then 52 blanks, ending at
    // column 80.
    int col = 3 + static_cast<int>(caption.size());
    for (; col <= last_dot_col; ++col) {
        row += '.';
    }
    return row + std::string(static_cast<size_t>(80 - col), ' ') + "║";
}

uint8_t form_attr(uint8_t ch, int, int row) {
    if (row >= 23) {
        return kBarAttr;
    }
    // Bytes 179 to 218 are the code page 437 line-drawing characters. The key-bar test runs first,
    // so the bar keeps its own colour.
    if (ch >= 179 && ch <= 218) {
        return kFrameAttr;
    }
    if (ch == '.') {
        return kLeaderAttr;
    }
    return kCaptionAttr;
}
