// Lines of a DOS text stream read in blocks. The characters are exactly those
// the stream's get() gives one at a time (a CR LF pair reads as "\n", a lone
// CR stays, Ctrl-Z ends the input for good), found with block searches and
// copies instead of a call per character: run formation and the merges read
// every byte several times.
#pragma once

#include "platform/dos_file.h"

#include <cstddef>
#include <memory>

namespace orvsort {

class LineReader {
  public:
    // capacity: the initial block; it grows when one line needs more.
    LineReader(dos::Stream& in, size_t capacity);

    // Like the C library's line reader: at most max characters, stopping
    // after a newline, copied to dst. newline tells whether one was read.
    // Returns 0 (and no newline) at the end of the input.
    size_t read(char* dst, size_t max, bool& newline);

    enum class Next { Line, End, Unterminated };
    // The next whole line in place, without its newline; valid until the
    // next call. Unterminated: the input ended inside a line (text and len
    // hold what there was).
    Next next(const char*& text, size_t& len);

    bool error() const { return in_.error(); }

  private:
    // Reads more after what is held; false when nothing more comes.
    bool fill();

    dos::Stream& in_;
    std::unique_ptr<char[]> buf_;
    size_t capacity_;
    size_t pos_ = 0;
    size_t end_ = 0;
    bool ended_ = false;
};

} // namespace orvsort
