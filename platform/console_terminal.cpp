// The terminal backend: ncurses (wide characters) draws the video memory in
// the 16 DOS colours with the code page 437 glyphs, turns the terminal's keys
// into BIOS key words, and gives the terminal back on every exit path.
//
// Keyboard modes: the terminal runs raw, so Ctrl-S and Ctrl-Q arrive as the
// keys 19 and 17 (Ctrl-S pauses printing) instead of stopping the output,
// but with signals kept on: Ctrl-C ends the program as Ctrl-Break did on DOS,
// at any moment, not only while a key is being read. Every ending signal
// first puts the terminal back as it was (attributes, cursor, keypad mode,
// main screen, tty modes), then runs whatever handler was there before us,
// then takes its default action; a normal exit restores through shutdown().
#define NCURSES_WIDECHAR 1
#include "platform/console_backend.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <curses.h>
#include <langinfo.h>
#include <locale.h>
#include <map>
#include <signal.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace con::detail {

namespace {

// What the decoders give besides key words: input that is no key (a
// resize, a character the screen cannot show), and no input at all.
constexpr int kNoKey = -1;
constexpr int kNoInput = -2;
constexpr uint16_t kEscKey = 0x011B;
constexpr uint16_t kBackspaceKey = 0x0E08;
constexpr uint16_t kEnterKey = 0x1C0D;

constexpr uint16_t scan_key(uint8_t scan_code) {
    return static_cast<uint16_t>(scan_code << 8);
}

struct Terminal {
    SCREEN* screen = nullptr;
    bool utf8 = false;
    bool colour = false;
    bool colour16 = false;
    int pairs = 0;
    bool too_small = false;
    bool has_pending = false;
    uint16_t pending = 0;
    int next_code = 0x7000; // key codes we give to sequences curses does not know
    std::map<int, uint16_t> bound_keys;
};

Terminal g_term;

// State the signal handlers read: plain bytes, set up before they are armed.
volatile sig_atomic_t g_curses_on = 0;
struct termios g_shell_tty;
bool g_have_shell_tty = false;
char g_restore_seq[512];
size_t g_restore_len = 0;
struct sigaction g_previous[NSIG];

constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                  SIGABRT, SIGBUS,  SIGFPE, SIGILL};

// --- giving the terminal back ------------------------------------------------

void append_cap(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) {
        return;
    }
    size_t n = std::strlen(s);
    if (g_restore_len + n < sizeof g_restore_seq) {
        std::memcpy(g_restore_seq + g_restore_len, s, n);
        g_restore_len += n;
    }
}

// Async-signal-safe: only write() and tcsetattr().
void restore_from_signal() {
    if (!g_curses_on) {
        return;
    }
    g_curses_on = 0;
    if (g_restore_len > 0) {
        ssize_t ignored = write(STDOUT_FILENO, g_restore_seq, g_restore_len);
        (void)ignored;
    }
    if (g_have_shell_tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &g_shell_tty);
    }
}

void on_ending_signal(int sig, siginfo_t* info, void* context) {
    restore_from_signal();
    remove_pending_handover();
    const struct sigaction& prev = g_previous[sig];
    if ((prev.sa_flags & SA_SIGINFO) != 0 && prev.sa_sigaction != nullptr) {
        prev.sa_sigaction(sig, info, context);
    } else if ((prev.sa_flags & SA_SIGINFO) == 0 && prev.sa_handler != SIG_DFL &&
               prev.sa_handler != SIG_IGN) {
        prev.sa_handler(sig);
    }
    signal(sig, SIG_DFL);
    raise(sig); // delivered with its default action when this handler returns
}

void arm_signal_handlers() {
    static bool armed = false;
    if (armed) {
        return;
    }
    armed = true;
    for (int sig : kEndingSignals) {
        struct sigaction prev;
        sigaction(sig, nullptr, &prev);
        if ((prev.sa_flags & SA_SIGINFO) == 0 && prev.sa_handler == SIG_IGN) {
            continue; // ignored by whoever started us (nohup, background): keep it so
        }
        g_previous[sig] = prev;
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_sigaction = on_ending_signal;
        sa.sa_flags = SA_SIGINFO;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
}

// --- colours -----------------------------------------------------------------

// DOS colour numbers 0-7 (black, blue, green, cyan, red, magenta, brown,
// light grey) as curses colours; 8-15 are their bright forms.
constexpr short kDosToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Pair numbers: one pair per foreground and background. Pair 0 would draw
// in the terminal's own default colours, so it is avoided where the
// terminal has pairs enough.
short colour_pair(int fg, int bg) {
    if (g_term.colour16) {
        return static_cast<short>(1 + bg * 16 + fg);
    }
    if (g_term.pairs > 64) {
        return static_cast<short>(1 + bg * 8 + (fg & 7));
    }
    return static_cast<short>(bg * 8 + ((fg & 7) ^ 7)); // light grey on black is pair 0
}

void set_up_colours() {
    if (!has_colors() || start_color() == ERR) {
        return;
    }
    g_term.colour = true;
    g_term.pairs = COLOR_PAIRS;
    g_term.colour16 = COLORS >= 16 && COLOR_PAIRS > 128;
    int fgs = g_term.colour16 ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < fgs; ++fg) {
            short pair = colour_pair(fg, bg);
            short fg_colour = static_cast<short>(kDosToCurses[fg & 7] + (fg & 8));
            if (pair > 0 && pair < COLOR_PAIRS) {
                init_pair(pair, fg_colour, kDosToCurses[bg]);
            }
        }
    }
}

// curses attributes and pair of a DOS attribute byte: low nibble
// foreground, bits 4-6 background, bit 7 blink.
void curses_attr(uint8_t attr, attr_t& attrs, short& pair) {
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    attrs = (attr & 0x80) != 0 ? A_BLINK : A_NORMAL;
    pair = 0;
    if (g_term.colour) {
        pair = colour_pair(fg, bg);
        if (!g_term.colour16 && (fg & 8) != 0) {
            attrs |= A_BOLD;
        }
    } else {
        if (bg != 0) {
            attrs |= A_REVERSE;
        }
        if ((fg & 8) != 0) {
            attrs |= A_BOLD;
        }
    }
}

// --- drawing -----------------------------------------------------------------

// Line-drawing characters for a terminal without UTF-8: the code page 437
// characters of each shape, and the alternate character set's letter for
// it (which has single lines only).
struct AcsShape {
    const char* cp437;
    char acs;
};
constexpr AcsShape kAcsShapes[] = {
    {"\xB3\xBA", 'x'},
    {"\xC4\xCD", 'q'},
    {"\xDA\xC9\xD5\xD6", 'l'},
    {"\xBF\xBB\xB8\xB7", 'k'},
    {"\xC0\xC8\xD4\xD3", 'm'},
    {"\xD9\xBC\xBE\xBD", 'j'},
    {"\xC3\xCC\xC6\xC7", 't'},
    {"\xB4\xB9\xB5\xB6", 'u'},
    {"\xC2\xCB\xD1\xD2", 'w'},
    {"\xC1\xCA\xCF\xD0", 'v'},
    {"\xC5\xCE\xD8\xD7", 'n'},
    {"\xB0\xB1\xB2", 'a'},
    {"\xDB\xDC\xDD\xDE\xDF", '0'},
    {"\xF8", 'f'},
    {"\xF1", 'g'},
};

chtype acs_for(uint8_t ch) {
    for (const AcsShape& shape : kAcsShapes) {
        if (std::strchr(shape.cp437, ch) != nullptr && ch != 0) {
            return NCURSES_ACS(shape.acs);
        }
    }
    if (ch >= 0x20 && ch < 0x7F) {
        return ch;
    }
    return ch == 0 ? ' ' : '?';
}

void draw_cell(int col, int row, const Cell& c) {
    attr_t attrs;
    short pair;
    curses_attr(c.attr, attrs, pair);
    if (g_term.utf8) {
        wchar_t text[2] = {static_cast<wchar_t>(cp437_to_unicode(c.ch)), L'\0'};
        cchar_t cc;
        setcchar(&cc, text, attrs, pair, nullptr);
        mvadd_wch(row, col, &cc); // the bottom-right cell reports ERR but is drawn
    } else {
        mvaddch(row, col, acs_for(c.ch) | attrs | COLOR_PAIR(pair));
    }
}

// BIOS cursor shapes as curses can show them: start above end (15, 0) hides
// the cursor, a shape from the top line is a block, anything else the
// terminal's normal cursor.
int cursor_visibility() {
    const Video& v = video();
    if (v.shape_start > v.shape_end || (v.shape_start & 0x20) != 0) {
        return 0;
    }
    return v.shape_start == 0 ? 2 : 1;
}

void draw_too_small(int width, int height) {
    const std::string lines[] = {
        "This program needs a screen of 80 columns and 25 rows.",
        "The terminal has " + std::to_string(width) + " columns and " + std::to_string(height) +
            " rows.",
        "Please enlarge the window.",
    };
    attrset(A_NORMAL);
    erase();
    int top = (height - 3) / 2;
    for (int i = 0; i < 3; ++i) {
        std::string text = lines[i].substr(0, static_cast<size_t>(width));
        int left = (width - static_cast<int>(text.size())) / 2;
        mvaddstr(top + i < 0 ? 0 : top + i, left < 0 ? 0 : left, text.c_str());
    }
    curs_set(0);
    wrefresh(stdscr);
}

bool check_size() {
    int height, width;
    getmaxyx(stdscr, height, width);
    bool small = height < kRows || width < kCols;
    if (small) {
        draw_too_small(width, height);
    } else if (g_term.too_small) {
        attrset(A_NORMAL);
        erase(); // the message goes; the screen comes back below
    }
    g_term.too_small = small;
    return !small;
}

// --- keys --------------------------------------------------------------------

// Escape sequences of xterm, rxvt, screen and tmux for the keys the suite
// needs, bound in case the terminal description lacks them.
struct Sequence {
    const char* text;
    uint16_t key;
};
constexpr Sequence kSequences[] = {
    {"\033[A", scan_key(scan::Up)},           {"\033OA", scan_key(scan::Up)},
    {"\033[B", scan_key(scan::Down)},         {"\033OB", scan_key(scan::Down)},
    {"\033[C", scan_key(scan::Right)},        {"\033OC", scan_key(scan::Right)},
    {"\033[D", scan_key(scan::Left)},         {"\033OD", scan_key(scan::Left)},
    {"\033[H", scan_key(scan::Home)},         {"\033OH", scan_key(scan::Home)},
    {"\033[1~", scan_key(scan::Home)},        {"\033[7~", scan_key(scan::Home)},
    {"\033[F", scan_key(scan::End)},          {"\033OF", scan_key(scan::End)},
    {"\033[4~", scan_key(scan::End)},         {"\033[8~", scan_key(scan::End)},
    {"\033[2~", scan_key(scan::Ins)},         {"\033[3~", scan_key(scan::Del)},
    {"\033[5~", scan_key(scan::PgUp)},        {"\033[6~", scan_key(scan::PgDn)},
    {"\033[1;5H", scan_key(scan::CtrlHome)},  {"\033[7^", scan_key(scan::CtrlHome)},
    {"\033[1;5F", scan_key(scan::CtrlEnd)},   {"\033[8^", scan_key(scan::CtrlEnd)},
    {"\033[1;5D", scan_key(scan::CtrlLeft)},  {"\033Od", scan_key(scan::CtrlLeft)},
    {"\033[1;5C", scan_key(scan::CtrlRight)}, {"\033Oc", scan_key(scan::CtrlRight)},
    {"\033OP", scan_key(scan::F1)},           {"\033[11~", scan_key(scan::F1)},
    {"\033OQ", scan_key(scan::F1 + 1)},       {"\033[12~", scan_key(scan::F1 + 1)},
    {"\033OR", scan_key(scan::F1 + 2)},       {"\033[13~", scan_key(scan::F1 + 2)},
    {"\033OS", scan_key(scan::F1 + 3)},       {"\033[14~", scan_key(scan::F1 + 3)},
    {"\033[15~", scan_key(scan::F1 + 4)},     {"\033[17~", scan_key(scan::F1 + 5)},
    {"\033[18~", scan_key(scan::F1 + 6)},     {"\033[19~", scan_key(scan::F1 + 7)},
    {"\033[20~", scan_key(scan::F1 + 8)},     {"\033[21~", scan_key(scan::F1 + 9)},
};

// Extended terminal capabilities of the Ctrl cursor keys.
constexpr Sequence kCapabilities[] = {
    {"kHOM5", scan_key(scan::CtrlHome)},
    {"kEND5", scan_key(scan::CtrlEnd)},
    {"kLFT5", scan_key(scan::CtrlLeft)},
    {"kRIT5", scan_key(scan::CtrlRight)},
};

void bind_sequence(const char* text, uint16_t key) {
    int code = key_defined(text);
    if (code > 0) {
        g_term.bound_keys[code] = key;
    } else if (code == 0 && define_key(text, g_term.next_code) == OK) {
        g_term.bound_keys[g_term.next_code++] = key;
    }
    // code < 0: the sequence begins a longer one that curses knows; leave it.
}

void bind_keys() {
    for (const Sequence& c : kCapabilities) {
        const char* text = tigetstr(c.text);
        if (text != nullptr && text != reinterpret_cast<const char*>(-1)) {
            bind_sequence(text, c.key);
        }
    }
    for (const Sequence& s : kSequences) {
        bind_sequence(s.text, s.key);
    }
}

int decode_function_key(int code) {
    if (auto it = g_term.bound_keys.find(code); it != g_term.bound_keys.end()) {
        return it->second;
    }
    if (code >= KEY_F(1) && code <= KEY_F(10)) {
        return scan_key(static_cast<uint8_t>(scan::F1 + code - KEY_F(1)));
    }
    switch (code) {
    case KEY_UP:
        return scan_key(scan::Up);
    case KEY_DOWN:
        return scan_key(scan::Down);
    case KEY_LEFT:
        return scan_key(scan::Left);
    case KEY_RIGHT:
        return scan_key(scan::Right);
    case KEY_HOME:
    case KEY_A1:
        return scan_key(scan::Home);
    case KEY_END:
    case KEY_C1:
        return scan_key(scan::End);
    case KEY_PPAGE:
    case KEY_A3:
        return scan_key(scan::PgUp);
    case KEY_NPAGE:
    case KEY_C3:
        return scan_key(scan::PgDn);
    case KEY_IC:
        return scan_key(scan::Ins);
    case KEY_DC:
        return scan_key(scan::Del);
    case KEY_BACKSPACE:
        return kBackspaceKey;
    case KEY_ENTER:
        return kEnterKey;
    case KEY_BTAB:
        return scan_key(15); // Shift-Tab
    case KEY_F(11):
        return scan_key(133);
    case KEY_F(12):
        return scan_key(134);
    case KEY_MOUSE:
    case KEY_RESIZE:
        return kNoKey;
    default:
        return 0; // an extended key the suite does not know
    }
}

// Scan codes of the letter keys A to Z, for the Ctrl letters.
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

int decode_character(wint_t wc) {
    switch (wc) {
    case 8:
    case 127:
        return kBackspaceKey;
    case '\r':
        return kEnterKey;
    case '\n':
        return 0x1C0A; // Ctrl-Enter: a line feed
    case '\t':
        return 0x0F09;
    case 27:
        return kEscKey;
    case 0:
        return scan_key(3); // Ctrl-@: character 0
    default:
        break;
    }
    if (wc >= 1 && wc <= 26) {
        return kLetterScan[wc - 1] << 8 | static_cast<int>(wc);
    }
    uint8_t ch = unicode_to_cp437(static_cast<char32_t>(wc));
    return ch == 0 ? kNoKey : ch; // a character code page 437 lacks is dropped
}

// One key from curses: a BIOS key word, kNoKey or kNoInput.
int next_key() {
    wint_t wc = 0;
    errno = 0;
    int r = get_wch(&wc);
    if (r == ERR) {
        return kNoInput;
    }
    if (r == KEY_CODE_YES) {
        if (wc == KEY_RESIZE) {
            terminal_refresh();
            return kNoKey;
        }
        return decode_function_key(static_cast<int>(wc));
    }
    return decode_character(wc);
}

// A terminal that cannot put the cursor anywhere (TERM=dumb) cannot show
// a screen of cells.
bool can_address_cursor() {
    const char* cup = tigetstr("cup");
    return cup != nullptr && cup != reinterpret_cast<const char*>(-1);
}

} // namespace

bool terminal_start() {
    setlocale(LC_ALL, "");
    g_term = Terminal{};
    g_term.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    g_have_shell_tty = tcgetattr(STDIN_FILENO, &g_shell_tty) == 0;
    // Armed before curses starts, so that curses leaves these signals to us
    // (it would otherwise install its own, which end with status 1).
    arm_signal_handlers();
    g_restore_len = 0;
    g_curses_on = 1; // from here on every ending gives the terminal back
    g_term.screen = newterm(nullptr, stdout, stdin);
    if (g_term.screen == nullptr) {
        g_curses_on = 0;
        return false;
    }
    set_term(g_term.screen);
    if (!can_address_cursor()) {
        endwin();
        delscreen(g_term.screen);
        g_curses_on = 0;
        return false;
    }
    append_cap("sgr0");
    append_cap("cnorm");
    append_cap("rmkx");
    append_cap("rmcup");
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    // raw() also turned signals off: Ctrl-C must still interrupt. Set after
    // every curses call that sets the tty modes, and recorded as the
    // program's mode, which curses puts back after a child program.
    struct termios tty;
    if (tcgetattr(STDIN_FILENO, &tty) == 0) {
        tty.c_lflag |= ISIG;
        tcsetattr(STDIN_FILENO, TCSANOW, &tty);
    }
    def_prog_mode();
    set_escdelay(25);
    set_up_colours();
    bind_keys();
    clearok(curscr, TRUE);
    terminal_refresh();
    return true;
}

void terminal_stop() {
    if (g_curses_on) {
        g_curses_on = 0;
        curs_set(1);
        endwin();
    }
}

void terminal_refresh() {
    if (!g_curses_on || !check_size()) {
        return;
    }
    const Video& v = video();
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            draw_cell(col, row, v.cells[row * kCols + col]);
        }
    }
    curs_set(cursor_visibility());
    move(v.row, v.col);
    wrefresh(stdscr); // curses, not con::refresh
}

uint16_t terminal_read_key() {
    if (g_term.has_pending) {
        g_term.has_pending = false;
        return g_term.pending;
    }
    terminal_refresh();
    int failures = 0;
    for (;;) {
        int key = next_key();
        if (key == kNoInput) {
            // Interrupted by a signal, or the terminal has gone away.
            if (errno != EINTR && ++failures > 100) {
                return kEscKey;
            }
            continue;
        }
        failures = 0;
        if (key != kNoKey && !g_term.too_small) {
            return static_cast<uint16_t>(key);
        }
    }
}

bool terminal_key_waiting() {
    if (g_term.has_pending) {
        return true;
    }
    terminal_refresh();
    nodelay(stdscr, TRUE);
    for (;;) {
        int key = next_key();
        if (key == kNoInput) {
            break;
        }
        if (key != kNoKey && !g_term.too_small) {
            g_term.pending = static_cast<uint16_t>(key);
            g_term.has_pending = true;
            break;
        }
    }
    nodelay(stdscr, FALSE);
    return g_term.has_pending;
}

void terminal_beep() {
    ::beep();
}

void terminal_sleep(int ms) {
    terminal_refresh();
    napms(ms);
}

void terminal_leave() {
    if (g_curses_on) {
        def_prog_mode();
        g_curses_on = 0;
        endwin();
    }
}

void terminal_return() {
    reset_prog_mode();
    g_curses_on = 1;
    clearok(curscr, TRUE);
    terminal_refresh();
}

} // namespace con::detail
