// The three pop-up boxes: the blinking message box that alerts and asks for
// one key, the input box that asks for one value, and the status box that
// shows progress. Each is a stored 50 x 6 image drawn over the screen and
// taken away again by putting back the cells it covered.
//
// The images, columns and rows counted from the box's top-left corner (0, 0):
//
//   message box and status box        input box
//    ╔════...════╗                    ╔══════...══════╗
//    ║           ║                    ║               ║   rows 1-4
//    ╚════...════╝                    ╚══════...══════╝
//   frame from column 1 to 48,        frame on the outer edge:
//   blank columns 0 and 49            columns 0 and 49, rows 0 and 5
//
// All four rows 1 to 4 carry text (line k of a box on row k), so the frame
// of the message and status boxes sits one cell inside the box only at the
// sides: its horizontal lines take the top and bottom rows, and its ring of
// blanks is the blank column at either side. Their lines are centred in
// the 44 columns 3 to 46, one blank column in from the frame; the input box
// centres its lines in the 46 columns 2 to 47 inside its wider frame.
#include "platform/console.h"
#include "shared/screen_kit.h"

#include <array>

namespace {

constexpr int kBoxWidth = 50;
constexpr int kBoxHeight = 6;

using BoxImage = std::array<uint8_t, 2 * kBoxWidth * kBoxHeight>;

// Code page 437 double-line frame characters.
constexpr uint8_t kTopLeft = 0xC9, kTopRight = 0xBB, kBottomLeft = 0xC8, kBottomRight = 0xBC,
                  kHorizontal = 0xCD, kVertical = 0xBA;

constexpr uint8_t kMessageText = 0x4E;  // yellow on red
constexpr uint8_t kMessageFrame = 0xCE; // the same, blinking
constexpr uint8_t kStatusText = 0x47;   // light grey on red
constexpr uint8_t kInputText = 0x70;    // black on light grey

uint8_t frame_char(int col, int row, int left, int right) {
    bool top = row == 0;
    bool bottom = row == kBoxHeight - 1;
    if (col < left || col > right) {
        return ' ';
    }
    if (top || bottom) {
        if (col == left) {
            return top ? kTopLeft : kBottomLeft;
        }
        if (col == right) {
            return top ? kTopRight : kBottomRight;
        }
        return kHorizontal;
    }
    return (col == left || col == right) ? kVertical : ' ';
}

// A box image with its frame `inset` columns in from the sides.
BoxImage make_box(int inset, uint8_t text_attr, uint8_t frame_attr) {
    BoxImage image{};
    int left = inset;
    int right = kBoxWidth - 1 - inset;
    for (int row = 0; row < kBoxHeight; ++row) {
        for (int col = 0; col < kBoxWidth; ++col) {
            uint8_t ch = frame_char(col, row, left, right);
            size_t i = static_cast<size_t>(2 * (row * kBoxWidth + col));
            image[i] = ch;
            image[i + 1] = ch == ' ' ? text_attr : frame_attr;
        }
    }
    return image;
}

const BoxImage& message_image() {
    static const BoxImage image = make_box(1, kMessageText, kMessageFrame);
    return image;
}

const BoxImage& status_image() {
    static const BoxImage image = make_box(1, kStatusText, kStatusText);
    return image;
}

const BoxImage& input_image() {
    static const BoxImage image = make_box(0, kInputText, kInputText);
    return image;
}

// Top-left corners, 1-based; moved with the arrow keys for the whole run.
struct Corner {
    int x;
    int y;
};
Corner g_message_at{16, 17};
Corner g_input_at{16, 9};

constexpr Corner kStatusAt{16, 9};

// What the status box covered, and the text attribute before it.
std::string g_status_under;
uint8_t g_status_attr_before = attr::Cleared;
bool g_status_saved = false;

bool is_arrow(int k) {
    return k == key::Up || k == key::Down || k == key::Left || k == key::Right;
}

// One cell in the arrow's direction, the whole box staying on the screen.
void move_box(Corner& at, int k) {
    if (k == key::Up && at.y > 1) {
        --at.y;
    } else if (k == key::Down && at.y + kBoxHeight - 1 < con::kRows) {
        ++at.y;
    } else if (k == key::Left && at.x > 1) {
        --at.x;
    } else if (k == key::Right && at.x + kBoxWidth - 1 < con::kCols) {
        ++at.x;
    }
}

std::string save_box(Corner at) {
    return save_area(at.x, at.y, at.x + kBoxWidth - 1, at.y + kBoxHeight - 1);
}

void restore_box(const std::string& under, Corner at) {
    restore_area(under, at.x, at.y, at.x + kBoxWidth - 1, at.y + kBoxHeight - 1);
}

void draw_box(const BoxImage& image, Corner at) {
    show_screen(image.data(), at.x, at.y, at.x + kBoxWidth - 1, at.y + kBoxHeight - 1);
}

// Writes a line after (width - length) / 2 blanks from column `col` (none
// for a longer line), in the box's attribute; the cursor ends after it.
void write_centred(const std::string& line, int width, int col, int row) {
    int length = static_cast<int>(line.size());
    int pad = length < width ? (width - length) / 2 : 0;
    goto_xy(col + pad, row);
    put_cells(line, con::text_attr());
}

} // namespace

const uint8_t* box_image(BoxKind kind) {
    switch (kind) {
    case BoxKind::Message:
        return message_image().data();
    case BoxKind::Input:
        return input_image().data();
    case BoxKind::Status:
        break;
    }
    return status_image().data();
}

void reset_screen_kit() {
    insert_mode = false;
    dialog_mode = false;
    g_message_at = {16, 17};
    g_input_at = {16, 9};
    g_status_under.clear();
    g_status_attr_before = attr::Cleared;
    g_status_saved = false;
}

int message_box(const std::string& l1, const std::string& l2, const std::string& l3,
                const std::string& l4, int mode) {
    const std::string* lines[] = {&l1, &l2, &l3, &l4};
    uint8_t attr_before = con::text_attr();
    std::string answer;
    con::beep();
    for (;;) {
        Corner at = g_message_at;
        std::string under = save_box(at);
        draw_box(message_image(), at);
        for (int k = 0; k < 4; ++k) {
            write_centred(*lines[k], 44, at.x + 3, at.y + 1 + k);
        }
        int ending = 0;
        if (mode == 0) {
            con::sleep_ms(3000);
        } else {
            ending = FieldEditor(answer, 2); // one character, after line 4
        }
        restore_box(under, at);
        if (mode != 0 && is_arrow(ending)) {
            move_box(g_message_at, ending);
            continue;
        }
        con::set_text_attr(attr_before);
        return answer.empty() ? 0 : static_cast<uint8_t>(answer[0]);
    }
}

int input_box(const std::string& l1, const std::string& l2, const std::string& l3,
              std::string& text, int size) {
    const std::string* lines[] = {&l1, &l2, &l3};
    uint8_t attr_before = con::text_attr();
    for (;;) {
        Corner at = g_input_at;
        std::string under = save_box(at);
        draw_box(input_image(), at);
        for (int k = 0; k < 3; ++k) {
            write_centred(*lines[k], 46, at.x + 2, at.y + 1 + k);
        }
        goto_xy(at.x + 2 + (size < 46 ? (46 - size) / 2 : 0), at.y + 4);
        int ending = FieldEditor(text, size);
        restore_box(under, at);
        if (is_arrow(ending)) {
            move_box(g_input_at, ending);
            continue;
        }
        con::set_text_attr(attr_before);
        return ending;
    }
}

// A status box stays up, its attribute the current one so that
// show_name_number writes in it, until four empty lines take it away. A box
// shown over a box saves the box below it, so taking it away brings back
// the one below.
void status_box(const std::string& l1, const std::string& l2, const std::string& l3,
                const std::string& l4) {
    if (l1.empty() && l2.empty() && l3.empty() && l4.empty()) {
        if (g_status_saved) {
            restore_box(g_status_under, kStatusAt);
            con::set_text_attr(g_status_attr_before);
        }
        return;
    }
    g_status_under = save_box(kStatusAt);
    g_status_attr_before = con::text_attr();
    g_status_saved = true;
    draw_box(status_image(), kStatusAt);
    const std::string* lines[] = {&l1, &l2, &l3, &l4};
    for (int k = 0; k < 4; ++k) {
        write_centred(*lines[k], 44, kStatusAt.x + 3, kStatusAt.y + 1 + k);
    }
}
