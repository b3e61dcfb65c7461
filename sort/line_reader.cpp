// Block-wise line reading over a DOS text stream, equal in its characters to
// reading the stream with get().
#include "sort/line_reader.h"

#include <algorithm>
#include <cstring>

namespace orvsort {

namespace {

constexpr char kCtrlZ = 26;

} // namespace

LineReader::LineReader(dos::Stream& in, size_t capacity)
    : in_(in), capacity_(std::max<size_t>(capacity, 16)) {
    // Not cleared: every byte is read into before it is looked at.
    buf_.reset(new char[capacity_]);
}

bool LineReader::fill() {
    if (ended_) {
        return false;
    }
    if (pos_ > 0) {
        std::memmove(buf_.get(), buf_.get() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    if (end_ == capacity_) {
        std::unique_ptr<char[]> bigger(new char[capacity_ * 2]);
        std::memcpy(bigger.get(), buf_.get(), end_);
        buf_ = std::move(bigger);
        capacity_ *= 2;
    }
    // The raw bytes, as they are on disk; the text-mode rules are applied
    // here and in the line searches.
    size_t n = in_.read(buf_.get() + end_, capacity_ - end_);
    if (n == 0) {
        ended_ = true;
        return false;
    }
    if (const void* z = std::memchr(buf_.get() + end_, kCtrlZ, n)) {
        // Ctrl-Z ends a text file: nothing after it is read.
        n = static_cast<size_t>(static_cast<const char*>(z) - (buf_.get() + end_));
        ended_ = true;
    }
    end_ += n;
    return n > 0;
}

size_t LineReader::read(char* dst, size_t max, bool& newline) {
    newline = false;
    if (max == 0) {
        return 0;
    }
    for (;;) {
        char* p = buf_.get() + pos_;
        const size_t avail = end_ - pos_;
        // max characters and one more byte decide it: a CR in the last place
        // might be the first half of a CR LF pair.
        const size_t window = std::min(avail, max + 1);
        if (const void* hit = std::memchr(p, '\n', window)) {
            const char* nl = static_cast<const char*>(hit);
            const auto raw = static_cast<size_t>(nl - p);
            const size_t content = raw - (raw > 0 && nl[-1] == '\r' ? 1 : 0);
            if (content + 1 <= max) {
                std::memcpy(dst, p, content);
                dst[content] = '\n';
                pos_ += raw + 1;
                newline = true;
                return content + 1;
            }
            // The line goes on beyond max: max characters of it, none of
            // which can be the CR of its line end.
            std::memcpy(dst, p, max);
            pos_ += max;
            return max;
        }
        if (avail > max) {
            std::memcpy(dst, p, max);
            pos_ += max;
            return max;
        }
        if (!fill()) {
            // The end of the input: whatever is left, without a newline.
            const size_t n = std::min(end_ - pos_, max);
            std::memcpy(dst, buf_.get() + pos_, n);
            pos_ += n;
            return n;
        }
    }
}

LineReader::Next LineReader::next(const char*& text, size_t& len) {
    size_t searched = 0; // bytes from pos_ known to hold no newline
    for (;;) {
        char* p = buf_.get() + pos_;
        const size_t avail = end_ - pos_;
        if (const void* hit = std::memchr(p + searched, '\n', avail - searched)) {
            const char* nl = static_cast<const char*>(hit);
            const auto raw = static_cast<size_t>(nl - p);
            text = p;
            len = raw - (raw > 0 && nl[-1] == '\r' ? 1 : 0);
            pos_ += raw + 1;
            return Next::Line;
        }
        searched = avail;
        if (!fill()) {
            text = buf_.get() + pos_;
            len = end_ - pos_;
            pos_ = end_;
            return len > 0 ? Next::Unterminated : Next::End;
        }
    }
}

} // namespace orvsort
