// Internals shared by the console's source files: the video memory with its
// cursor and attribute, the headless key script, and the entry points of the
// two backends that show that one screen.
#pragma once

#include "platform/console.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace con::detail {

// DOS video memory and the BIOS video state that goes with it.
struct Video {
    Cell cells[kCols * kRows];
    int col = 0;
    int row = 0;
    uint8_t attr = 0x07;
    int shape_start = 6;
    int shape_end = 7;
    int mode = 3;
};
Video& video();
void blank_video();

// One entry of a key script: a BIOS key word, or the snap marker.
struct ScriptEntry {
    uint16_t key = 0;
    bool typed_ahead = false;
    bool snap = false;
};

// The headless keyboard: the script, where it stands, and what was seen.
struct Headless {
    std::vector<ScriptEntry> script;
    size_t pos = 0;
    int exhausted_reads = 0;
    int beeps = 0;
    std::vector<std::string> snaps;
    std::function<void()> on_wait;
};
Headless& headless_state();

bool parse_key_script(const std::string& text, std::vector<ScriptEntry>& out, std::string& error);
// Reads ORV_KEYS (when it names a file); a script that cannot be read or
// parsed ends the program with status 2.
void headless_start_from_environment();
uint16_t headless_read_key();
bool headless_key_waiting();
// Appends the screen to ORV_SCREEN (when set) and keeps it in memory.
void headless_snap();
// The final screen at program end (ORV_SCREEN only).
void headless_final_dump();

// The terminal backend. terminal_start returns false when the terminal
// cannot be used (the caller falls back to headless).
bool terminal_start();
void terminal_stop();
void terminal_refresh();
uint16_t terminal_read_key();
bool terminal_key_waiting();
void terminal_beep();
void terminal_sleep(int ms);
// Leaves curses mode for a child program and comes back with a full redraw.
void terminal_leave();
void terminal_return();

// Hand-over files between a parent and its child program.
bool save_handover(const std::string& path);
bool load_handover(const std::string& path);
// Removes the hand-over file of a child still running (async-signal-safe:
// for a parent ended by a signal).
void remove_pending_handover();

} // namespace con::detail
