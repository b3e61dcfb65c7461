// The console's one screen: DOS video memory with its cursor, cursor shape
// and text attribute, the BIOS teletype, and the choice between the terminal
// and the headless backend that show it and supply its keys.
#include "platform/console.h"

#include "platform/console_backend.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace con {

namespace detail {

Video& video() {
    static Video v;
    return v;
}

void blank_video() {
    Video& v = video();
    for (Cell& c : v.cells) {
        c = {' ', 0x07};
    }
    v.col = 0;
    v.row = 0;
    v.attr = 0x07;
    v.shape_start = 6;
    v.shape_end = 7;
    v.mode = 3;
}

} // namespace detail

using detail::video;

namespace {

enum class Backend { None, Headless, Terminal };

Backend g_backend = Backend::None;
bool g_shut_down = false;
// The hand-over file this program was started with (a child program), where
// its console state goes back at exit.
std::string g_handover;
// The hand-over file of a child running now, as a plain string for a signal
// handler.
char g_pending_handover[512];

void register_shutdown() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(shutdown);
    }
}

bool env_set(const char* name) {
    return std::getenv(name) != nullptr;
}

// The teletype draws as it goes, but not more often than this, so that a
// report scrolling over the screen stays fast.
void refresh_now_and_then() {
    using Clock = std::chrono::steady_clock;
    static Clock::time_point last;
    Clock::time_point now = Clock::now();
    if (now - last > std::chrono::milliseconds(40)) {
        last = now;
        detail::terminal_refresh();
    }
}

void scroll_up() {
    Cell* c = video().cells;
    std::memmove(c, c + kCols, sizeof(Cell) * kCols * (kRows - 1));
    for (int col = 0; col < kCols; ++col) {
        c[(kRows - 1) * kCols + col] = {' ', video().attr};
    }
}

void line_feed() {
    if (video().row < kRows - 1) {
        ++video().row;
    } else {
        scroll_up();
    }
}

void put_glyph(uint8_t ch) {
    detail::Video& v = video();
    v.cells[v.row * kCols + v.col] = {ch, v.attr};
    if (++v.col == kCols) {
        v.col = 0;
        line_feed();
    }
}

} // namespace

void detail::remove_pending_handover() {
    if (g_pending_handover[0] != '\0') {
        unlink(g_pending_handover);
        g_pending_handover[0] = '\0';
    }
}

void init() {
    if (g_backend != Backend::None) {
        return;
    }
    detail::blank_video();
    const char* state = std::getenv("ORV_CONSOLE_STATE");
    bool handed_over = state != nullptr && *state != '\0' && detail::load_handover(state);
    if (handed_over) {
        g_handover = state;
    }
    bool want_headless = env_set("ORV_KEYS") || !isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO);
    if (want_headless) {
        g_backend = Backend::Headless;
        if (!handed_over) {
            detail::headless_start_from_environment();
        }
    } else if (detail::terminal_start()) {
        g_backend = Backend::Terminal;
    } else {
        const char* term = std::getenv("TERM");
        std::fprintf(stderr,
                     "ORV: cannot use the terminal type \"%s\"; set TERM, or set ORV_KEYS "
                     "for a run without a terminal\n",
                     term != nullptr ? term : "");
        std::exit(1);
    }
    register_shutdown();
}

void shutdown() {
    if (g_backend == Backend::None || g_shut_down) {
        return;
    }
    g_shut_down = true;
    if (!g_handover.empty()) {
        detail::save_handover(g_handover);
    } else if (g_backend == Backend::Headless) {
        detail::headless_final_dump();
    }
    if (g_backend == Backend::Terminal) {
        detail::terminal_stop();
    }
}

bool headless() {
    init();
    return g_backend == Backend::Headless;
}

void headless_reset() {
    if (g_backend == Backend::Terminal && !g_shut_down) {
        detail::terminal_stop();
    }
    g_backend = Backend::Headless;
    g_shut_down = false;
    g_handover.clear();
    detail::blank_video();
    detail::headless_state() = detail::Headless{};
    register_shutdown();
}

Cell* cells() {
    init();
    return video().cells;
}

void refresh() {
    init();
    if (g_backend == Backend::Terminal && !g_shut_down) {
        detail::terminal_refresh();
    }
}

void set_cursor(int col, int row) {
    init();
    video().col = col < 0 ? 0 : (col >= kCols ? kCols - 1 : col);
    video().row = row < 0 ? 0 : (row >= kRows ? kRows - 1 : row);
}

int cursor_col() {
    init();
    return video().col;
}

int cursor_row() {
    init();
    return video().row;
}

void set_cursor_shape(int start_line, int end_line) {
    init();
    video().shape_start = start_line;
    video().shape_end = end_line;
}

int cursor_shape_start() {
    init();
    return video().shape_start;
}

int cursor_shape_end() {
    init();
    return video().shape_end;
}

int video_mode() {
    init();
    return video().mode;
}

void set_video_mode(int mode) {
    init();
    video().mode = mode;
}

// The BIOS teletype as DOS standard output uses it: CR, LF, BS and BEL act;
// TAB advances to the next multiple of eight columns as the DOS console
// driver expands it; everything else is a glyph. Writing into column 80
// wraps, and a line feed on the last row scrolls the screen up, the new
// bottom row blank in the current text attribute.
void teletype(uint8_t ch) {
    init();
    detail::Video& v = video();
    switch (ch) {
    case '\r':
        v.col = 0;
        break;
    case '\n':
        line_feed();
        break;
    case '\b':
        if (v.col > 0) {
            --v.col;
        }
        break;
    case '\a':
        beep();
        break;
    case '\t':
        do {
            put_glyph(' ');
        } while (v.col % 8 != 0);
        break;
    default:
        put_glyph(ch);
        break;
    }
    if (g_backend == Backend::Terminal && !g_shut_down) {
        refresh_now_and_then();
    }
}

void set_text_attr(uint8_t attr) {
    init();
    video().attr = attr;
}

uint8_t text_attr() {
    init();
    return video().attr;
}

void beep() {
    init();
    ++detail::headless_state().beeps;
    if (g_backend == Backend::Terminal && !g_shut_down) {
        detail::terminal_beep();
    }
}

int beep_count() {
    return detail::headless_state().beeps;
}

void sleep_ms(int ms) {
    init();
    if (g_backend == Backend::Terminal && !g_shut_down) {
        detail::terminal_sleep(ms);
    } else if (detail::headless_state().on_wait) {
        detail::headless_state().on_wait();
    }
}

uint16_t read_key() {
    init();
    if (g_backend == Backend::Terminal) {
        // After the terminal is given back nothing can be typed: Esc.
        return g_shut_down ? 0x011B : detail::terminal_read_key();
    }
    return detail::headless_read_key();
}

bool key_waiting() {
    init();
    if (g_backend == Backend::Terminal) {
        return !g_shut_down && detail::terminal_key_waiting();
    }
    return detail::headless_key_waiting();
}

std::string suspend_for_child() {
    init();
    const char* dir = std::getenv("TMPDIR");
    std::string path =
        std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/orv-console-XXXXXX";
    int fd = mkstemp(path.data());
    if (fd < 0) {
        return "";
    }
    close(fd);
    if (!detail::save_handover(path)) {
        unlink(path.c_str());
        return "";
    }
    if (path.size() < sizeof g_pending_handover) {
        std::memcpy(g_pending_handover, path.c_str(), path.size() + 1);
    }
    if (g_backend == Backend::Terminal && !g_shut_down) {
        detail::terminal_leave();
    }
    return path;
}

void resume_after_child(const std::string& handover_path) {
    if (handover_path.empty()) {
        return;
    }
    detail::load_handover(handover_path);
    unlink(handover_path.c_str());
    g_pending_handover[0] = '\0';
    if (g_backend == Backend::Terminal && !g_shut_down) {
        detail::terminal_return();
    }
}

void append_utf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

std::string screen_text() {
    init();
    std::string out;
    out.reserve(kCols * kRows * 2);
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            append_utf8(out, cp437_to_unicode(cell(col, row).ch));
        }
        out += '\n';
    }
    return out;
}

} // namespace con
