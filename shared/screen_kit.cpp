// The screen kit's basic services: the suite's key codes, cursor shapes,
// clearing, text and prompts at the cursor, stored screen images with the
// monochrome mapping, and the fields shown in forms.
#include "shared/screen_kit.h"

#include "platform/console.h"
#include "shared/config.h"

#include <algorithm>

// Process-wide flags; reset_screen_kit sets both back to false, and poll_quit turns dialog_mode on
// around its input box and restores the earlier value.
bool insert_mode = false;
bool dialog_mode = false;

namespace {

// Extended keys by scan code, first match wins; any other gives key::Other.
struct ScanKey {
    uint8_t scan;
    int code;
};
// Searched in order by key_code; a scan code missing from the table gives key::Other.
constexpr ScanKey kScanKeys[] = {
    {72, key::Up},         {80, key::Down},      {75, key::Left}, {77, key::Right},
    {71, key::Home},       {79, key::End},       {73, key::PgUp}, {81, key::PgDn},
    {119, key::CtrlHome},  {117, key::CtrlEnd},  {82, key::Ins},  {83, key::Del},
    {116, key::CtrlRight}, {115, key::CtrlLeft}, {59, key::F1},   {60, key::F2},
    {61, key::F3},         {62, key::F4},        {63, key::F5},   {64, key::F6},
    {65, key::F7},         {66, key::F8},        {67, key::F9},   {68, key::F10},
};

// The BIOS sets cursor shapes in the text modes only.
void set_shape(int start_mode7, int end_mode7, int start, int end) {
    // Mode 7 uses its own scan-line numbers; in any mode other than 7 and 0 to 3 the cursor shape
    // is left unchanged.
    int mode = con::video_mode();
    if (mode == 7) {
        con::set_cursor_shape(start_mode7, end_mode7);
    } else if (mode >= 0 && mode <= 3) {
        con::set_cursor_shape(start, end);
    }
}

// Converts the kit's 1-based column and row to the 0-based cells of the console.
con::Cell* cell_at(int col, int row) {
    return &con::cell(col - 1, row - 1);
}

} // namespace

// Only the exact setting "N" gives colour; an empty or other value counts as monochrome.
bool monochrome_screens() {
    return suite_config.monochrome != "N";
}

// Keeps the blink bit and turns red or light grey backgrounds into reverse video, everything else
// into normal text: 0x4E gives 0x70, 0xCE gives 0xF0, 0x1F gives 0x07.
uint8_t mono_attr(uint8_t a) {
    uint8_t background = a & 0x70;
    uint8_t rest = (background == 0x70 || background == 0x40) ? 0x70 : 0x07;
    return static_cast<uint8_t>((a & 0x80) | rest);
}

uint8_t screen_attr(uint8_t colour) {
    return monochrome_screens() ? mono_attr(colour) : colour;
}

// A non-zero low byte is the character itself; zero marks an extended key whose scan code is the
// high byte, e.g. 0x4800 gives scan 72 and so key::Up.
int key_code(uint16_t bios) {
    uint8_t ch = bios & 0xFF;
    if (ch != 0) {
        return ch;
    }
    uint8_t scan = bios >> 8;
    for (const ScanKey& k : kScanKeys) {
        if (k.scan == scan) {
            return k.code;
        }
    }
    return key::Other;
}

int get_key() {
    return key_code(con::read_key());
}

int poll_key() {
    return con::key_waiting() ? get_key() : 0;
}

void hide_cursor() {
    set_shape(15, 0, 15, 0);
}
void block_cursor() {
    set_shape(0, 13, 0, 8);
}
void half_cursor() {
    set_shape(6, 13, 3, 7);
}
void underline_cursor() {
    set_shape(12, 13, 6, 7);
}

// Fills every cell with a blank and makes attr::Cleared the current attribute, so text written
// afterwards matches the cleared screen.
void clear_screen() {
    con::Cell* cells = con::cells();
    std::fill(cells, cells + con::kCols * con::kRows, con::Cell{' ', attr::Cleared});
    con::set_text_attr(attr::Cleared);
    con::set_cursor(0, 0);
}

void clear_to_eol() {
    int row = con::cursor_row();
    for (int col = con::cursor_col(); col < con::kCols; ++col) {
        con::cell(col, row) = {' ', attr::Cleared};
    }
}

void goto_xy(int col, int row) {
    con::set_cursor(col - 1, row - 1);
}
int where_x() {
    return con::cursor_col() + 1;
}
int where_y() {
    return con::cursor_row() + 1;
}

// Teletype output lets control characters such as CR and LF move the cursor; the caller's
// attribute is put back afterwards.
void put_text(const std::string& text, uint8_t attribute) {
    uint8_t saved = con::text_attr();
    con::set_text_attr(attribute);
    for (char c : text) {
        con::teletype(static_cast<uint8_t>(c));
    }
    con::set_text_attr(saved);
}

namespace {

// Copies an image of (character, attribute) pairs into a screen rectangle,
// row by row, at most 4000 bytes; mapped through map_attr.
template <typename Map>
void put_image(const uint8_t* image, int left, int top, int right, int bottom, Map map_attr) {
    // Image bytes are consumed in order even for cells that fall off the screen, so a box at
    // column 40 loses columns 81 to 89 without shifting its other rows.
    int width = right - left + 1;
    int height = bottom - top + 1;
    if (width <= 0 || height <= 0) {
        return;
    }
    int cells = std::min(width * height, con::kCols * con::kRows);
    for (int i = 0; i < cells; ++i) {
        int col = left + i % width;
        int row = top + i / width;
        if (col >= 1 && col <= con::kCols && row >= 1 && row <= con::kRows) {
            *cell_at(col, row) = {image[2 * i], map_attr(image[2 * i + 1])};
        }
    }
}

} // namespace

void show_screen(const uint8_t* image, int left, int top, int right, int bottom) {
    bool mono = monochrome_screens();
    put_image(image, left, top, right, bottom,
              [mono](uint8_t a) { return mono ? mono_attr(a) : a; });
    // The attribute of the image's top-left cell becomes current; in the box images that cell is a
    // blank with the text attribute, so later put_cells calls with con::text_attr() write in the
    // box's colours.
    con::set_text_attr(mono ? mono_attr(image[1]) : image[1]);
}

std::string save_area(int left, int top, int right, int bottom) {
    std::string image;
    for (int row = top; row <= bottom; ++row) {
        for (int col = left; col <= right; ++col) {
            // Cells off the screen are stored as cleared blanks, so the image always holds 2 bytes
            // per cell, which is the size restore_area requires.
            bool inside = col >= 1 && col <= con::kCols && row >= 1 && row <= con::kRows;
            con::Cell c = inside ? *cell_at(col, row) : con::Cell{' ', attr::Cleared};
            image += static_cast<char>(c.ch);
            image += static_cast<char>(c.attr);
        }
    }
    return image;
}

void restore_area(const std::string& image, int left, int top, int right, int bottom) {
    int width = right - left + 1;
    int height = bottom - top + 1;
    if (width <= 0 || height <= 0 || image.size() < static_cast<size_t>(2 * width * height)) {
        return;
    }
    // Saved cells already carry the attributes shown, so no monochrome mapping is applied again.
    put_image(reinterpret_cast<const uint8_t*>(image.data()), left, top, right, bottom,
              [](uint8_t a) { return a; });
}

// Writes cells directly, without teletype: control characters are stored as characters, nothing
// scrolls, and writing stops at the last column.
void put_cells(const std::string& text, uint8_t attribute) {
    int col = con::cursor_col();
    int row = con::cursor_row();
    for (char c : text) {
        if (col >= con::kCols) {
            break;
        }
        con::cell(col++, row) = {static_cast<uint8_t>(c), attribute};
    }
    con::set_cursor(col, row);
}

// A newline in a prompt also returns the cursor to column 1.
void print_prompt(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            // Returns the cursor to column 1 before the line feed moves it down.
            line += '\r';
        }
        line += c;
    }
    put_text(line, screen_attr(attr::Prompt));
}

// Size counts a terminator, as the record widths do: size 6 with "12" shows "12___"; a longer text
// is shown whole.
void show_field(const std::string& text, int size) {
    std::string shown = text;
    if (static_cast<int>(shown.size()) < size - 1) {
        shown.append(static_cast<size_t>(size - 1) - shown.size(), '_');
    }
    put_cells(shown, screen_attr(attr::Field));
}

void show_fields(const FieldPlace* places, const std::string* texts) {
    // The list ends at a place whose column is 0; texts[i] belongs to places[i].
    for (int i = 0; places[i].col != 0; ++i) {
        goto_xy(places[i].col, places[i].row);
        show_field(texts[i], places[i].size);
    }
}

int edit_at(int col, int row, int size, std::string& text) {
    goto_xy(col, row);
    return FieldEditor(text, size);
}

void show_name_number(const std::string& name, const std::string& number) {
    std::string text = name;
    if (text.size() < 31) {
        text.append(31 - text.size(), ' ');
    }
    text += " #" + number;
    if (number.size() < 5) {
        text.append(5 - number.size(), ' ');
    }
    int col = con::cursor_col();
    int row = con::cursor_row();
    // The 38-character text for a short name and number is centred on the cursor: column 40 starts
    // it at 21; the start is clamped to 0 and the cursor is put back afterwards.
    int start = col - static_cast<int>(text.size()) / 2;
    con::set_cursor(std::max(start, 0), row);
    put_cells(text, con::text_attr());
    con::set_cursor(col, row);
}
