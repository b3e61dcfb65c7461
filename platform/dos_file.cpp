// File streams with DOS text and binary modes over POSIX descriptors, and
// the DOS device names: CON (the console teletype), NUL, PRN and LPT1-LPT3
// (a file, a pipe to a command, or the system print spooler).
#include "platform/dos_file.h"

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/dos_faults.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dos {

namespace {

constexpr size_t kDefaultBuffer = 64 * 1024;

std::string upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

// A device name, with an optional drive prefix and trailing ':' removed
// ("LPT1:", "PRN"), or empty when the name is a plain file.
std::string device_of(const std::string& name) {
    std::string n = upper(name);
    if (!n.empty() && n.back() == ':') {
        n.pop_back();
    }
    if (n == "CON" || n == "NUL" || n == "PRN" || n == "LPT1" || n == "LPT2" || n == "LPT3") {
        return n == "PRN" ? "LPT1" : n;
    }
    return {};
}

// Starts argv with its standard input reading from the returned descriptor.
int spawn_with_pipe(char* const argv[], int& pid_out) {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (rc != 0) {
        close(fds[1]);
        return -1;
    }
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    pid_out = pid;
    return fds[1];
}

// A printer port: ORV_LPTn names a file, or "|command" run by /bin/sh (the
// user's own setting); unset, the job goes to the spooler as raw data.
StreamPtr open_printer(const std::string& port, bool text, size_t buffer_size) {
    std::string var = "ORV_" + port;
    const char* target = std::getenv(var.c_str());
    int pid = 0;
    int fd = -1;
    if (target != nullptr && target[0] == '|') {
        const char* argv[] = {"/bin/sh", "-c", target + 1, nullptr};
        fd = spawn_with_pipe(const_cast<char* const*>(argv), pid);
    } else if (target != nullptr && target[0] != '\0') {
        fd = ::open(host_path(target).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    } else {
        const char* argv[] = {"lp", "-s", "-o", "raw", nullptr};
        fd = spawn_with_pipe(const_cast<char* const*>(argv), pid);
    }
    if (fd < 0) {
        return nullptr;
    }
    auto s = std::make_unique<Stream>(fd, text, false, true, SinkKind::File, buffer_size);
    s->set_child(pid);
    return s;
}

// A file opened with "w" starts empty. An existing plain file is removed
// first rather than truncated: some file systems (ext4) start writing a
// truncated file back to disk as soon as it is closed, which makes the many
// small working files of a book a hundred times slower. Links, devices and
// pipes are left as they are and truncated. Returns the permissions the new
// file should have (those of the file it replaces).
mode_t make_way_for_new_file(const std::string& path, mode_t perms) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
        st.st_size > 0 && ::unlink(path.c_str()) == 0) {
        return st.st_mode & 07777;
    }
    return perms;
}

} // namespace

Stream::Stream(int fd, bool text, bool readable, bool writable, SinkKind kind, size_t buffer_size)
    : fd_(fd), text_(text), readable_(readable), writable_(writable), kind_(kind),
      rbuf_size_(buffer_size == 0 ? kDefaultBuffer : buffer_size),
      wbuf_size_(buffer_size == 0 ? kDefaultBuffer : buffer_size) {
    if (readable_) {
        rbuf_ = std::make_unique_for_overwrite<uint8_t[]>(rbuf_size_);
    }
    if (writable_) {
        wbuf_ = std::make_unique_for_overwrite<uint8_t[]>(wbuf_size_);
    }
}

Stream::~Stream() {
    flush();
    if (kind_ == SinkKind::File && fd_ > 2) {
        ::close(fd_);
    }
    if (child_pid_ > 0) {
        int status = 0;
        while (waitpid(child_pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

bool Stream::fill() {
    if (!readable_ || fd_ < 0) {
        return false;
    }
    if (wlen_ > 0) {
        flush();
    }
    file_pos_ += static_cast<long>(rlen_);
    rpos_ = 0;
    rlen_ = 0;
    for (;;) {
        ssize_t n = ::read(fd_, rbuf_.get(), rbuf_size_);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error_ = true;
            return false;
        }
        rlen_ = static_cast<size_t>(n);
        return n > 0;
    }
}

int Stream::get_slow() {
    if (pushback_ != kEof) {
        int c = pushback_;
        pushback_ = kEof;
        return c;
    }
    if (eof_) {
        return kEof;
    }
    if (rpos_ >= rlen_ && !fill()) {
        eof_ = true;
        return kEof;
    }
    int c = rbuf_[rpos_];
    if (text_ && c == kCtrlZ) {
        // Ctrl-Z ends a text file; the position stays on it.
        eof_ = true;
        return kEof;
    }
    ++rpos_;
    if (text_ && c == '\r') {
        if (rpos_ >= rlen_) {
            // The CR is the last byte of this buffer: look at the next one.
            if (!fill()) {
                return c;
            }
        }
        if (rbuf_[rpos_] == '\n') {
            ++rpos_;
            return '\n';
        }
    }
    return c;
}

void Stream::unget(int c) {
    if (c != kEof) {
        pushback_ = c;
        eof_ = false;
    }
}

size_t Stream::read(void* data, size_t n) {
    auto* out = static_cast<uint8_t*>(data);
    size_t done = 0;
    if (pushback_ != kEof && n > 0) {
        out[done++] = static_cast<uint8_t>(pushback_);
        pushback_ = kEof;
    }
    while (done < n) {
        if (rpos_ >= rlen_ && !fill()) {
            eof_ = true;
            break;
        }
        size_t take = std::min(n - done, rlen_ - rpos_);
        std::memcpy(out + done, rbuf_.get() + rpos_, take);
        rpos_ += take;
        done += take;
    }
    return done;
}

void Stream::write(const char* s) {
    while (*s != '\0') {
        put(static_cast<uint8_t>(*s++));
    }
}

size_t Stream::write_bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    if (kind_ != SinkKind::File) {
        for (size_t i = 0; i < n; ++i) {
            put_byte(p[i]);
        }
        return n;
    }
    // Block copies into the buffer: the same bytes as put_byte one by one.
    size_t done = 0;
    while (done < n) {
        if (wlen_ == wbuf_size_) {
            flush();
        }
        const size_t take = std::min(n - done, wbuf_size_ - wlen_);
        std::memcpy(wbuf_.get() + wlen_, p + done, take);
        wlen_ += take;
        done += take;
    }
    return n;
}

int Stream::printf(const char* fmt, ...) {
    char small[512];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    if (n < 0) {
        return n;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        write(small);
        return n;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    va_start(ap, fmt);
    std::vsnprintf(big.data(), big.size(), fmt, ap);
    va_end(ap);
    write(big.c_str());
    return n;
}

void Stream::put_raw_byte(uint8_t b) {
    // The byte joins the stream's own bytes in order, so it goes out after
    // everything written before it, as a port write would after a flush.
    put_byte(b);
}

void Stream::drop_read_buffer() {
    // Moves the disk position to the logical read position before writing.
    if (rlen_ > 0 || pushback_ != kEof) {
        long pos = file_pos_ + static_cast<long>(rpos_) - (pushback_ != kEof ? 1 : 0);
        ::lseek(fd_, pos, SEEK_SET);
        file_pos_ = pos;
        rpos_ = rlen_ = 0;
        pushback_ = kEof;
    }
}

void Stream::put_device(uint8_t b) {
    if (kind_ == SinkKind::Console) {
        con::teletype(b);
    }
}

int Stream::flush() {
    if (wlen_ == 0) {
        return error_ ? -1 : 0;
    }
    if (readable_) {
        drop_read_buffer();
    }
    size_t off = 0;
    while (off < wlen_) {
        if (fault_write()) {
            errno = ENOSPC;
            error_ = true;
            wlen_ = 0;
            return -1;
        }
        ssize_t n = ::write(fd_, wbuf_.get() + off, wlen_ - off);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error_ = true;
            wlen_ = 0;
            return -1;
        }
        off += static_cast<size_t>(n);
    }
    file_pos_ += static_cast<long>(wlen_);
    wlen_ = 0;
    return 0;
}

long Stream::tell() const {
    if (wlen_ > 0) {
        return file_pos_ + static_cast<long>(wlen_);
    }
    return file_pos_ + static_cast<long>(rpos_) - (pushback_ != kEof ? 1 : 0);
}

int Stream::seek(long offset, int whence) {
    if (kind_ != SinkKind::File) {
        return -1;
    }
    long target = offset;
    if (whence == 1) {
        target = tell() + offset;
    }
    if (flush() != 0) {
        return -1;
    }
    off_t r = ::lseek(fd_, whence == 2 ? offset : target, whence == 2 ? SEEK_END : SEEK_SET);
    if (r < 0) {
        return -1;
    }
    file_pos_ = static_cast<long>(r);
    rpos_ = rlen_ = 0;
    pushback_ = kEof;
    eof_ = false;
    return 0;
}

bool Stream::is_open_on(const std::string& name) const {
    struct stat mine {};
    struct stat named {};
    return kind_ == SinkKind::File && ::fstat(fd_, &mine) == 0 &&
           ::stat(host_path(name).c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
           mine.st_ino == named.st_ino;
}

StreamPtr open(const std::string& name, const char* mode, size_t buffer_size) {
    const bool text = std::strchr(mode, 'b') == nullptr;
    const bool update = std::strchr(mode, '+') != nullptr;
    const char kind = mode[0];
    const bool readable = kind == 'r' || update;
    const bool writable = kind != 'r' || update;

    if (fault_open()) {
        return nullptr;
    }
    std::string dev = device_of(name);
    if (dev == "CON") {
        return std::make_unique<Stream>(-1, text, false, true, SinkKind::Console, buffer_size);
    }
    if (dev == "NUL") {
        return std::make_unique<Stream>(-1, text, false, true, SinkKind::Null, buffer_size);
    }
    if (!dev.empty()) {
        return writable ? open_printer(dev, text, buffer_size) : nullptr;
    }

    int flags = O_CLOEXEC;
    if (readable && writable) {
        flags |= O_RDWR;
    } else if (readable) {
        flags |= O_RDONLY;
    } else {
        flags |= O_WRONLY;
    }
    if (kind == 'w') {
        flags |= O_CREAT | O_TRUNC;
    } else if (kind == 'a') {
        flags |= O_CREAT | O_APPEND;
    }
    std::string path = host_path(name);
    mode_t perms = 0644;
    if (kind == 'w') {
        perms = make_way_for_new_file(path, perms);
    }
    int fd = ::open(path.c_str(), flags, perms);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    auto s = std::make_unique<Stream>(fd, text, readable, writable, SinkKind::File, buffer_size);
    if (kind == 'a') {
        s->seek(0, 2);
    }
    return s;
}

Stream& std_out() {
    static Stream out(-1, true, false, true, SinkKind::Console, 512);
    return out;
}

} // namespace dos
