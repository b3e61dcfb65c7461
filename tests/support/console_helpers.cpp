// Test helpers for the console and the screen kit (see console_helpers.h).
#include "console_helpers.h"

#include "platform/console.h"
#include "shared/config.h"
#include "shared/screen_kit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace orvtest {

// Resets the console before the screen kit and loads the key script last. A script that fails to
// load aborts the whole test program with the parser's message, so a test never runs without the
// keys it meant to send.
void fresh_console(const std::string& keys) {
    con::headless_reset();
    reset_screen_kit();
    suite_config.monochrome = "N";
    std::string error;
    if (!con::headless_load_script(keys, &error)) {
        std::fprintf(stderr, "bad key script in test: %s\n", error.c_str());
        std::abort();
    }
}

namespace {

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx), so "é" (C3 A9) counts as 1
// and the padding below lines up with the 80 screen columns.
size_t utf8_length(const std::string& s) {
    size_t n = 0;
    for (char c : s) {
        n += (static_cast<uint8_t>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// Shell single-quoting: each embedded quote becomes '\'' (close, escaped quote, reopen), so it's
// becomes 'it'\''s'.
std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

} // namespace

std::string screen(const std::string& lines) {
    std::string out;
    size_t start = 0;
    int rows = 0;
    // Using <= lets a text ending in '\n' yield one more, empty, line: "a\n" gives row "a" and
    // then a blank row. Lines past con::kRows are dropped.
    while (rows < con::kRows && start <= lines.size()) {
        size_t end = lines.find('\n', start);
        if (end == std::string::npos) {
            end = lines.size();
        }
        std::string line = lines.substr(start, end - start);
        size_t len = utf8_length(line);
        // Lines of 80 or more code points are kept as they are, with no padding and no cut.
        out += line + std::string(len < 80 ? 80 - len : 0, ' ') + "\n";
        ++rows;
        start = end + 1;
    }
    for (; rows < con::kRows; ++rows) {
        out += std::string(80, ' ') + "\n";
    }
    return out;
}

std::string row_text(int row) {
    std::string out;
    for (int col = 0; col < con::kCols; ++col) {
        // Cells are 0-based, so row - 1. Each cell byte is mapped from code page 437 to Unicode
        // before it is encoded as UTF-8.
        con::append_utf8(out, con::cp437_to_unicode(con::cell(col, row - 1).ch));
    }
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

std::string row_of(const std::string& screen, int row) {
    size_t start = 0;
    for (int r = 1; r < row; ++r) {
        // Skips row - 1 newlines to reach the start of the wanted row.
        start = screen.find('\n', start) + 1;
    }
    return screen.substr(start, screen.find('\n', start) - start);
}

std::string row_attrs(int row, int col, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        char hex[4];
        // Two upper-case hex digits per cell; the 4-byte buffer holds them and the terminator.
        std::snprintf(hex, sizeof hex, "%02X", con::cell(col - 1 + i, row - 1).attr);
        out += (i > 0 ? " " : "") + std::string(hex);
    }
    return out;
}

void write_at(int col, int row, const std::string& text) {
    // Stops at the right edge without wrapping. Each byte of text fills one cell as it is, so
    // UTF-8 text is not decoded here.
    for (size_t i = 0; i < text.size() && col - 1 + static_cast<int>(i) < con::kCols; ++i) {
        con::cell(col - 1 + static_cast<int>(i), row - 1) = {static_cast<uint8_t>(text[i]), 0x07};
    }
}

int run_self_as(const std::string& role, const std::vector<std::string>& env,
                const std::string& stderr_file) {
    // /proc/self/exe resolves to the running test binary, so the child is the same program.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string cmd = "env ORV_TEST_ROLE=" + quote(role);
    for (const std::string& e : env) {
        cmd += " " + quote(e);
    }
    cmd += " " + quote(self) + " </dev/null >/dev/null";
    cmd += stderr_file.empty() ? " 2>/dev/null" : " 2>" + quote(stderr_file);
    int rc = std::system(cmd.c_str());
    // std::system gives a wait status: the exit status is in bits 8-15 when
    // the low bits are 0 (a normal exit).
    return (rc != -1 && (rc & 0x7F) == 0) ? (rc >> 8) & 0xFF : -1;
}

// Only an exact match with ORV_TEST_ROLE runs body. In the normal test run the variable is unset,
// and the static initializer simply receives false.
bool child_role(const char* role, int (*body)()) {
    const char* wanted = std::getenv("ORV_TEST_ROLE");
    if (wanted == nullptr || std::strcmp(wanted, role) != 0) {
        return false;
    }
    std::exit(body());
}

} // namespace orvtest
