// The hand-over file through which a parent program lends its screen and
// keyboard to a child: video memory, cursor, cursor shape, text attribute
// and the unread rest of the key script, written back by the child at exit.
//
// Layout (text lines, then the cells as raw bytes):
//   ORV-CONSOLE 1
//   cursor <col> <row>
//   attr <attribute>
//   shape <start> <end>
//   mode <video mode>
//   exhausted <reads of an exhausted script>
//   keys <n>                      followed by n lines "<key word> <flags>",
//   <key word> <flags>            flags 1 = typed ahead, 2 = snap
//   cells
//   <4000 bytes: character, attribute, row by row>
#include "platform/console_backend.h"

#include <fstream>
#include <sstream>

namespace con::detail {

namespace {

constexpr const char* kMagic = "ORV-CONSOLE 1";

} // namespace

bool save_handover(const std::string& path) {
    const Video& v = video();
    const Headless& h = headless_state();
    std::ostringstream out;
    out << kMagic << '\n'
        << "cursor " << v.col << ' ' << v.row << '\n'
        << "attr " << int{v.attr} << '\n'
        << "shape " << v.shape_start << ' ' << v.shape_end << '\n'
        << "mode " << v.mode << '\n'
        << "exhausted " << h.exhausted_reads << '\n'
        << "keys " << (h.script.size() - h.pos) << '\n';
    for (size_t i = h.pos; i < h.script.size(); ++i) {
        const ScriptEntry& e = h.script[i];
        out << e.key << ' ' << ((e.typed_ahead ? 1 : 0) | (e.snap ? 2 : 0)) << '\n';
    }
    out << "cells\n";
    for (const Cell& c : v.cells) {
        out << static_cast<char>(c.ch) << static_cast<char>(c.attr);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << out.str();
    file.flush();
    return static_cast<bool>(file);
}

bool load_handover(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line != kMagic) {
        return false;
    }
    Video v = video();
    Headless loaded;
    std::string word;
    int attr = 0;
    size_t keys = 0;
    in >> word >> v.col >> v.row >> word >> attr >> word >> v.shape_start >> v.shape_end >> word >>
        v.mode >> word >> loaded.exhausted_reads >> word >> keys;
    for (size_t i = 0; in && i < keys; ++i) {
        unsigned key = 0;
        int flags = 0;
        in >> key >> flags;
        loaded.script.push_back({static_cast<uint16_t>(key), (flags & 1) != 0, (flags & 2) != 0});
    }
    in >> word;
    in.get(); // the line end after "cells"
    char bytes[2 * kCols * kRows];
    if (!in || word != "cells" || !in.read(bytes, sizeof bytes)) {
        return false;
    }
    for (int i = 0; i < kCols * kRows; ++i) {
        v.cells[i] = {static_cast<uint8_t>(bytes[2 * i]), static_cast<uint8_t>(bytes[2 * i + 1])};
    }
    if (v.col < 0 || v.col >= kCols || v.row < 0 || v.row >= kRows) {
        return false;
    }
    v.attr = static_cast<uint8_t>(attr);
    video() = v;
    Headless& h = headless_state();
    h.script = std::move(loaded.script);
    h.pos = 0;
    h.exhausted_reads = loaded.exhausted_reads;
    return true;
}

} // namespace con::detail
