// The screen kit: key codes, cursor shapes, stored screen images with colour
// or monochrome attributes, the one-line field editor and the three pop-up
// boxes (message, input, status). Coordinates are 1-based: column 1-80,
// row 1-25. Everything the programs ask or tell the user goes through here.
#pragma once

#include <cstdint>
#include <string>

namespace key {
constexpr int Enter = 13, Esc = 27, Bksp = 8, Tab = 9, CtrlS = 19;
constexpr int Right = 28, Left = 29, Up = 30, Down = 31;
constexpr int Home = 200, End = 201, PgUp = 202, PgDn = 203, CtrlHome = 204, CtrlEnd = 205,
              Ins = 206, Del = 207, CtrlRight = 208, CtrlLeft = 209;
constexpr int F1 = 210, F2 = 211, F3 = 212, F4 = 213, F5 = 214, F6 = 215, F7 = 216, F8 = 217,
              F9 = 218, F10 = 219;
constexpr int Other = 255;
} // namespace key

// Attributes.
namespace attr {
constexpr uint8_t Editing = 0x74;
constexpr uint8_t Field = 0x47;
constexpr uint8_t Prompt = 0x0B;
constexpr uint8_t MonoPrompt = 0x07;
constexpr uint8_t Cleared = 0x07;
} // namespace attr

// Process-wide state of the kit.
extern bool insert_mode;
extern bool dialog_mode;
// Puts the kit's run state back as at program start (tests): both modes
// off, the boxes at their first positions, no status box to take away.
void reset_screen_kit();

// True when screens use monochrome attributes (the setting is not "N").
bool monochrome_screens();
// The monochrome form of an attribute: the blink bit stays; a background of
// 0x70 or 0x40 gives 0x70, any other 0x07.
uint8_t mono_attr(uint8_t a);
// The attribute to use for a colour attribute under the current setting.
uint8_t screen_attr(uint8_t colour);

// The suite's code for a BIOS key word: its character code when that is
// not 0, else its scan code looked up in the table of extended keys (first
// match), key::Other for a scan code the table lacks.
int key_code(uint16_t bios_key);
int get_key();
int poll_key();

void hide_cursor();
void block_cursor();
void half_cursor();
void underline_cursor();

void clear_screen();
void clear_to_eol();
// 1-based cursor position.
void goto_xy(int col, int row);
int where_x();
int where_y();

// Writes text at the cursor in the given attribute, moving the cursor, as
// the teletype does (CR, LF, BS and BEL act; wraps and scrolls).
void put_text(const std::string& text, uint8_t attribute);
// Writes text into the cells from the cursor on, in the given attribute,
// cut at column 80 (no wrapping, no scrolling); the cursor ends after it.
void put_cells(const std::string& text, uint8_t attribute);

// A stored screen image: rows of (character, attribute) byte pairs.
// Puts it into the rectangle (left, top, right, bottom), at most 4000 bytes,
// monochrome-mapped when the setting says so; the image's first attribute
// becomes the current text attribute.
void show_screen(const uint8_t* image, int left, int top, int right, int bottom);
// Saves a rectangle of cells as such an image, and puts a saved image back
// as it was (no mapping, the text attribute unchanged).
std::string save_area(int left, int top, int right, int bottom);
void restore_area(const std::string& image, int left, int top, int right, int bottom);

// Writes text at the cursor in the prompt colour (0x0B, monochrome 0x07),
// as the teletype does; a newline also returns to column 1. The current
// text attribute stays as it was.
void print_prompt(const std::string& text);
// Writes text in the colour of a field not being edited, then '_' up to
// size - 1 columns; the cursor ends behind the field.
void show_field(const std::string& text, int size);
struct FieldPlace {
    int col;
    int row;
    int size;
};
// Table ended by a column of 0.
void show_fields(const FieldPlace* places, const std::string* texts);
int edit_at(int col, int row, int size, std::string& text);
// Edits text (at most size - 1 characters) at the cursor; returns the ending
// key (Enter and line feed give 0). Size 0 switches insert mode off, -1 on.
// The field is left drawn with show_field, the cursor behind it.
int FieldEditor(std::string& text, int size);

// The stored 50 x 6 images of the three boxes, (character, attribute)
// pairs row by row, in colour attributes.
enum class BoxKind { Message, Input, Status };
const uint8_t* box_image(BoxKind kind);

// The alert box (beeps; blinking frame). Mode 0 shows it for three seconds
// and returns 0; mode 1 asks for one character after the fourth line and
// returns it (0 if none); the arrow keys move the box. The screen under it
// and the text attribute are put back; the cursor is left where the field
// ended.
int message_box(const std::string& l1, const std::string& l2, const std::string& l3,
                const std::string& l4, int mode);
// The question box: three lines and a field of the given size under them;
// returns the key that ended the field (0 for Enter), text updated. The
// arrow keys that end the field move the box instead.
int input_box(const std::string& l1, const std::string& l2, const std::string& l3,
              std::string& text, int size);
// The progress box at columns 16-65, rows 9-14. It stays up, its attribute
// the current text attribute and the cursor after its fourth line (column
// 41 of row 13 when that line is empty), until four empty lines take it
// away again.
void status_box(const std::string& l1, const std::string& l2, const std::string& l3,
                const std::string& l4);
// Writes "%-31s #%-5s" centred on the cursor in the current text attribute,
// leaving the cursor where it was.
void show_name_number(const std::string& name, const std::string& number);
