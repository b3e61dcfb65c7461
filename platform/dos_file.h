// Buffered file streams with DOS text and binary modes: the only way the
// suite reads and writes files, devices (CON, NUL, PRN, LPT1-LPT3) and pipes.
// In text mode "\n" goes out as CR LF, and reading drops the CR of a CR LF
// pair and stops at Ctrl-Z; binary mode passes bytes unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace dos {

constexpr int kEof = -1;
constexpr int kCtrlZ = 26;

class Stream;
using StreamPtr = std::unique_ptr<Stream>;

// Where a stream's bytes go or come from. The console sink is the teletype
// that stands for DOS standard output.
enum class SinkKind { File, Console, Null };

class Stream {
  public:
    Stream(int fd, bool text, bool readable, bool writable, SinkKind kind, size_t buffer_size);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // One character, or kEof. Text mode: CR LF reads as "\n", Ctrl-Z ends the
    // stream for good.
    int get() {
        if (rpos_ < rlen_ && pushback_ == kEof) {
            int c = rbuf_[rpos_];
            if (!text_ || (c != '\r' && c != kCtrlZ)) {
                ++rpos_;
                return c;
            }
        }
        return get_slow();
    }
    // Pushes one character back (at most one at a time).
    void unget(int c);
    // Reads raw bytes (binary streams); returns how many were read.
    size_t read(void* data, size_t n);

    void put(int c) {
        if (text_ && c == '\n') {
            put_byte('\r');
        }
        put_byte(static_cast<uint8_t>(c));
    }
    void write(const char* s);
    void write(const std::string& s) { write(s.c_str()); }
    // Writes raw bytes (no newline translation).
    size_t write_bytes(const void* data, size_t n);
    [[gnu::format(printf, 2, 3)]] int printf(const char* fmt, ...);

    // Sends one byte to the sink after everything written before it, with no
    // newline translation. It is buffered like the rest: flush() before
    // waiting for the user (for instance between the two sides of a sheet).
    void put_raw_byte(uint8_t b);

    int flush();
    // Byte offset on disk (text mode counts the CR of each CR LF).
    long tell() const;
    // whence: 0 set, 1 current, 2 end. Returns 0 or -1.
    int seek(long offset, int whence);
    bool eof() const { return eof_; }
    bool error() const { return error_; }
    bool is_console() const { return kind_ == SinkKind::Console; }
    // True when the stream is open on the file that the name finds now (not
    // on one that was removed or replaced since).
    bool is_open_on(const std::string& name) const;
    bool text() const { return text_; }

    // Set by the opener: a child process to wait for when the stream closes
    // (printer pipes).
    void set_child(int pid) { child_pid_ = pid; }

  private:
    void put_byte(uint8_t b) {
        if (kind_ != SinkKind::File) {
            put_device(b);
            return;
        }
        if (wlen_ == wbuf_size_) {
            flush();
        }
        wbuf_[wlen_++] = b;
    }
    void put_device(uint8_t b);
    int get_slow();
    bool fill();
    void drop_read_buffer();

    int fd_;
    bool text_;
    bool readable_;
    bool writable_;
    SinkKind kind_;
    bool eof_ = false;
    bool error_ = false;
    int pushback_ = kEof;
    int child_pid_ = 0;
    long file_pos_ = 0; // disk offset of rbuf_[0], or of the next write
    std::unique_ptr<uint8_t[]> rbuf_;
    size_t rbuf_size_;
    size_t rpos_ = 0;
    size_t rlen_ = 0;
    std::unique_ptr<uint8_t[]> wbuf_;
    size_t wbuf_size_;
    size_t wlen_ = 0;
};

// Opens a file or device by its DOS name. Modes as the C library's: "r",
// "w", "a", each optionally with "b" (binary) and "+" (update). Returns null
// when the file cannot be opened. buffer_size 0 takes the default.
StreamPtr open(const std::string& name, const char* mode, size_t buffer_size = 0);

// The teletype that stands for DOS standard output.
Stream& std_out();

} // namespace dos
