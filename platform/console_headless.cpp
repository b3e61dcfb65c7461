// The headless backend: keys from a key script (ORV_KEYS), screen dumps on
// request and at the end (ORV_SCREEN). Batch runs and every test use it, so
// a run never waits for a person and never hangs on an empty script.
#include "platform/console_backend.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <strings.h>

namespace con {

namespace detail {

namespace {

// The key word read_key returns for each read past the end of the script: scan code 1 with
// character code 27.
constexpr uint16_t kEscKey = 0x011B;

struct NamedKey {
    const char* name;
    uint16_t key; // BIOS key word: scan code << 8 | character code
};

// Matched without regard to case by named_key. "lt" has scan code 0, the same as a plain character
// typed into the script, which add() stores as the bare byte.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", 0x1C0D},    {"Esc", 0x011B},       {"Tab", 0x0F09},      {"Bksp", 0x0E08},
    {"Up", 0x4800},       {"Down", 0x5000},      {"Left", 0x4B00},     {"Right", 0x4D00},
    {"Home", 0x4700},     {"End", 0x4F00},       {"PgUp", 0x4900},     {"PgDn", 0x5100},
    {"Ins", 0x5200},      {"Del", 0x5300},       {"CtrlHome", 0x7700}, {"CtrlEnd", 0x7500},
    {"CtrlLeft", 0x7300}, {"CtrlRight", 0x7400}, {"lt", 0x003C},
};

// Scan codes of the letter keys A to Z, for the Ctrl letters.
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The key word for a name in angle brackets, or -1.
int named_key(const std::string& name) {
    for (const NamedKey& k : kNamedKeys) {
        if (strcasecmp(name.c_str(), k.name) == 0) {
            return k.key;
        }
    }
    // F keys: "F3" gives (59 + 3 - 1) << 8 = 0x3D00, with character code 0 as for any extended
    // key. Only digits may follow the F, so "F1x" is rejected, while "F01" still reads as F1.
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 10 && name.find_first_not_of("0123456789", 1) == std::string::npos) {
            return (con::scan::F1 + n - 1) << 8;
        }
    }
    // Ctrl letters: the character code is the letter's place in the alphabet and the scan code
    // comes from kLetterScan. For example, "CtrlS" gives i = 18, so 31 << 8 | 19 = 0x1F13.
    if (name.size() == 5 && strncasecmp(name.c_str(), "Ctrl", 4) == 0) {
        char letter = name[4];
        if (letter >= 'a' && letter <= 'z') {
            letter = static_cast<char>(letter - 'a' + 'A');
        }
        if (letter >= 'A' && letter <= 'Z') {
            int i = letter - 'A';
            return kLetterScan[i] << 8 | (i + 1);
        }
    }
    // -1 lets parse_key_script report the name as unknown.
    return -1;
}

// Decodes one UTF-8 character at text[i]; returns its length, 0 when the
// bytes there are not UTF-8.
size_t decode_utf8(const std::string& text, size_t i, char32_t& u) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t lead = byte(i);
    // Lead bytes C2..DF start 2 bytes, E0..EF start 3 and F0..F4 start 4. Anything below C2 gives
    // 0: continuation bytes, and C0/C1, which could only start an overlong form.
    size_t len = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // F5..FF would pass the length test as 3, so they are refused here.
    if (lead >= 0xF5 || len == 0 || i + len > text.size()) {
        return 0;
    }
    // 0x7F >> len keeps the lead's payload bits. For "é" (C3 A9), u starts as 3, then (3 << 6) |
    // 0x29 = 0xE9.
    u = lead & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        u = (u << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong two-byte forms are already excluded by the C2 floor, so only three- and four-byte
    // forms are checked by value.
    bool overlong = (len == 3 && u < 0x800) || (len == 4 && u < 0x10000);
    return overlong ? 0 : len;
}

void append_dump(const std::string& text) {
    const char* file = std::getenv("ORV_SCREEN");
    if (file == nullptr || *file == '\0') {
        return;
    }
    // Append mode lets every snap, the final dump and a child's dumps collect in one file.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << text << "----\n";
}

// Takes the snaps that stand at the reading position.
void key_requested() {
    Headless& h = headless_state();
    // Every snap at the reading position is taken, so "<snap><snap>x" dumps twice before 'x' is
    // read. The hook runs after the snaps.
    while (h.pos < h.script.size() && h.script[h.pos].snap) {
        ++h.pos;
        headless_snap();
    }
    if (h.on_wait) {
        h.on_wait();
    }
}

} // namespace

Headless& headless_state() {
    static Headless h;
    return h;
}

bool parse_key_script(const std::string& text, std::vector<ScriptEntry>& out, std::string& error) {
    out.clear();
    bool typed_ahead = false;
    // A <poll> marks only the next key added; a <snap> between the two does not use it up.
    auto add = [&](uint16_t key) {
        out.push_back({key, typed_ahead, false});
        typed_ahead = false;
    };
    for (size_t i = 0; i < text.size();) {
        uint8_t b = static_cast<uint8_t>(text[i]);
        if (b == '\r' || b == '\n') {
            ++i;
        } else if (b == '<') {
            size_t close = text.find('>', i + 1);
            if (close == std::string::npos) {
                error = "key script: '<' without '>' (write <lt> for '<')";
                // On failure out keeps the entries parsed so far; headless_load_script clears
                // them.
                return false;
            }
            std::string name = text.substr(i + 1, close - i - 1);
            i = close + 1;
            if (strcasecmp(name.c_str(), "snap") == 0) {
                out.push_back({0, false, true});
            } else if (strcasecmp(name.c_str(), "poll") == 0) {
                typed_ahead = true;
            } else if (int key = named_key(name); key >= 0) {
                add(static_cast<uint16_t>(key));
            } else {
                error = "key script: unknown key <" + name + ">";
                return false;
            }
        } else if (char32_t u = 0; b >= 0x80 && decode_utf8(text, i, u) > 0) {
            uint8_t ch = unicode_to_cp437(u);
            if (ch == 0) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(u));
                error = std::string("key script: ") + hex + " has no code page 437 form";
                return false;
            }
            add(ch);
            i += decode_utf8(text, i, u);
        } else {
            add(b); // ASCII, or a byte that is no UTF-8: taken as CP437
            ++i;
        }
    }
    return true;
}

void headless_start_from_environment() {
    const char* file = std::getenv("ORV_KEYS");
    // With ORV_KEYS unset or empty the script stays empty, so every read is Esc until the limit.
    if (file == nullptr || *file == '\0') {
        return;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "ORV_KEYS: cannot read the key script %s\n", file);
        std::exit(2);
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!parse_key_script(text.str(), headless_state().script, error)) {
        std::fprintf(stderr, "ORV_KEYS: %s: %s\n", file, error.c_str());
        std::exit(2);
    }
}

uint16_t headless_read_key() {
    key_requested();
    Headless& h = headless_state();
    // Reads 1 to 100 past the end return Esc and raise exhausted_reads to 100. The 101st read ends
    // the program with status 124.
    if (h.pos < h.script.size()) {
        return h.script[h.pos++].key;
    }
    if (h.exhausted_reads >= kExhaustedReadLimit) {
        std::fprintf(stderr,
                     "ORV_KEYS: the key script ran out and the program read %d more keys; "
                     "stopped\n",
                     kExhaustedReadLimit);
        std::exit(kExhaustedExitStatus);
    }
    ++h.exhausted_reads;
    return kEscKey;
}

bool headless_key_waiting() {
    key_requested();
    Headless& h = headless_state();
    // Peeks without advancing: a key not marked by <poll> stays invisible here until read_key
    // takes it.
    return h.pos < h.script.size() && h.script[h.pos].typed_ahead;
}

void headless_snap() {
    std::string text = screen_text();
    // Kept in memory even when ORV_SCREEN is unset, so tests can check snaps without a file.
    headless_state().snaps.push_back(text);
    append_dump(text);
}

void headless_final_dump() {
    append_dump(screen_text());
}

} // namespace detail

bool headless_load_script(const std::string& script, std::string* error) {
    std::string message;
    detail::Headless& h = detail::headless_state();
    bool ok = detail::parse_key_script(script, h.script, message);
    // The reading position and the exhausted count restart whether or not parsing succeeded. On
    // success message stays empty.
    h.pos = 0;
    h.exhausted_reads = 0;
    if (!ok) {
        h.script.clear();
    }
    if (error != nullptr) {
        *error = message;
    }
    return ok;
}

void headless_on_wait(std::function<void()> hook) {
    detail::headless_state().on_wait = std::move(hook);
}

const std::vector<std::string>& headless_snaps() {
    return detail::headless_state().snaps;
}

int exhausted_reads() {
    return detail::headless_state().exhausted_reads;
}

size_t keys_left() {
    const detail::Headless& h = detail::headless_state();
    size_t n = 0;
    for (size_t i = h.pos; i < h.script.size(); ++i) {
        // Snap markers are not keys, so they are left out of the count.
        n += h.script[i].snap ? 0 : 1;
    }
    return n;
}

} // namespace con
