// The console: DOS video memory (80 x 25 cells of a code page 437 character
// and an attribute byte) with a cursor, the BIOS teletype that stands for
// standard output, and the BIOS keyboard (a character code and a scan code
// per key). Two backends share this one screen: a terminal drawn with
// ncurses, and a headless screen kept in memory with keys from a script.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace con {

constexpr int kCols = 80;
constexpr int kRows = 25;

struct Cell {
    uint8_t ch;
    uint8_t attr;
};

// Starts the console on first use (called by every function below): the
// terminal backend when standard input and output are terminals and
// ORV_KEYS is unset (even set empty, it means headless), the headless
// backend otherwise. The screen starts blank (0x07) unless a parent program
// handed its screen over. A terminal that curses cannot drive ends the
// program with a message and status 1.
//
// The terminal runs raw but keeps its signals: Ctrl-S and Ctrl-Q are keys
// (19, 17); Ctrl-C ends the program (status 130, killed by SIGINT) with the
// terminal put back, as do SIGTERM, SIGHUP, SIGQUIT and the fatal signals.
// A handler installed for them before the console started is still run.
void init();
// Restores the terminal; writes the final screen dump (ORV_SCREEN), or, in
// a child program, its state back into the hand-over file. Registered with
// atexit; safe to call more than once.
void shutdown();
bool headless();

// Video memory, row-major, 0-based: cell(col, row) with col 0..79, row 0..24.
Cell* cells();
inline Cell& cell(int col, int row) {
    return cells()[row * kCols + col];
}
// Shows changed cells (the terminal backend; a no-op headless). Called by
// the key functions before waiting, so drawing code rarely needs it.
void refresh();

// Cursor, 0-based.
void set_cursor(int col, int row);
int cursor_col();
int cursor_row();
// BIOS cursor shape: start and end scan lines; start 15 end 0 hides it.
void set_cursor_shape(int start_line, int end_line);
// BIOS video mode (3, colour text 80 x 25; 7 on a monochrome adapter).
int video_mode();

// Teletype output at the cursor in the current text attribute: CR, LF,
// BS, BEL handled, TAB to the next multiple of 8 columns (as the DOS
// console expands it), wrapping after column 80, scrolling at the bottom.
void teletype(uint8_t ch);
void set_text_attr(uint8_t attr);
uint8_t text_attr();

void beep();
// Waits; headless runs do not wait.
void sleep_ms(int ms);

// Keyboard, as the BIOS gives it: (scan code << 8) | character code.
// Extended keys have character code 0.
uint16_t read_key();
bool key_waiting();

// Scan codes of the keys the suite knows.
namespace scan {
constexpr uint8_t F1 = 59; // F1..F10 = 59..68
constexpr uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                  PgDn = 81, Ins = 82, Del = 83, CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117,
                  CtrlHome = 119;
} // namespace scan

// Child programs share the screen and the keyboard, as on DOS: before
// starting one, the parent hands over its screen (and, headless, its place in
// the key script); afterwards it takes back what the child left.
// suspend_for_child() saves the console state to a hand-over file and
// returns its path, which the child finds in ORV_CONSOLE_STATE; the child
// loads it at start and saves its own state there at exit;
// resume_after_child() loads it back, removes it and redraws. The terminal
// backend leaves curses mode in between. An empty path (the file could not
// be written) lets the child start with a blank screen of its own.
std::string suspend_for_child();
void resume_after_child(const std::string& handover_path);

// Code page 437 to Unicode and back (0 when Unicode has no CP437 form).
// Byte 0 shows as a blank; ASCII, control characters included, maps to
// itself.
char32_t cp437_to_unicode(uint8_t ch);
uint8_t unicode_to_cp437(char32_t u);
// Appends the UTF-8 form of a character to out.
void append_utf8(std::string& out, char32_t u);
// The screen as 25 lines of UTF-8 text (trailing blanks kept), for dumps.
std::string screen_text();

// The headless backend, as batch runs and tests drive it.
//
// ORV_KEYS names a key script: every character is one key, except CR and LF,
// which are ignored, and names in angle brackets, each one key: <Enter>
// <Esc> <Tab> <Bksp> <Up> <Down> <Left> <Right> <Home> <End> <PgUp> <PgDn>
// <Ins> <Del> <CtrlHome> <CtrlEnd> <CtrlLeft> <CtrlRight> <F1> .. <F10>
// <CtrlA> .. <CtrlZ> (<CtrlS> pauses printing) and <lt> for '<' (names are
// not case-sensitive). UTF-8 for a CP437 character gives that character;
// other bytes that are not UTF-8 are taken as CP437 bytes.
//   <snap>  is no key: when the program next asks for a key (read_key, or
//           key_waiting), the screen is appended to the file named by
//           ORV_SCREEN as 25 lines of UTF-8 text and a line "----".
//   <poll>  marks the next key as typed ahead: only such a key is seen by
//           key_waiting(); any other key waits for read_key().
// An exhausted or absent script reads as Esc; the read after 100 of those
// ends the program with a message on standard error and exit status 124.
// At the end of a program (not of a child that hands its screen back) the
// final screen is appended to ORV_SCREEN as well. sleep_ms does not wait.
constexpr int kExhaustedReadLimit = 100;
constexpr int kExhaustedExitStatus = 124;

// A script that cannot be read or parsed ends the program with status 2.

// Replaces the key script (tests; after headless_reset): reading starts at
// its first key and the exhausted reads count from 0. False, with no keys
// and a message in error, for an unknown name in angle brackets, a '<'
// without its '>' or a character code page 437 lacks.
bool headless_load_script(const std::string& script, std::string* error = nullptr);
// Makes the console headless (tests), with a blank screen (0x07), the
// cursor home, text attribute 0x07, video mode 3, the default cursor shape,
// no keys, no snaps and no beeps.
void headless_reset();
// Tests: called whenever a headless program would wait or look for a key:
// read_key and key_waiting (after the snaps due then) and sleep_ms. An
// empty function removes it, and so does headless_reset.
void headless_on_wait(std::function<void()> hook);
// Every snap taken by this process since the last reset, in order.
const std::vector<std::string>& headless_snaps();
// Bells sounded since the last reset (beep and teletype BEL).
int beep_count();
// Reads of an exhausted script so far.
int exhausted_reads();
// Keys of the script not yet read.
size_t keys_left();

// The cursor shape last set (start and end scan lines).
int cursor_shape_start();
int cursor_shape_end();
// Pretends another video mode (tests of mode 7, the monochrome adapter).
void set_video_mode(int mode);

} // namespace con
