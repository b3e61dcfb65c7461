// DOS services on Linux: drive letters mapped to directories, file names
// matched without regard to case, directory search, disk space reported as
// a FAT drive would, the date, free memory and synchronous child programs.
#include "platform/dos.h"

#include "platform/console.h"
#include "platform/dos_faults.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

// The running process's environment, copied entry by entry into each child's environment by
// run_program.
extern char** environ;

namespace dos {

namespace {

// ASCII only: any other byte, including each byte of a multi-byte UTF-8 name, passes through
// unchanged.
char upper_char(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Splits "X:rest" into the drive's directory and the rest.
std::string map_drive(const std::string& name, std::string& rest) {
    // A drive prefix is a letter then ':'. "c:FOO" gives rest "FOO" and looks up ORV_DRIVE_C; when
    // that is unset or empty the result is "", so the rest stays relative to the current
    // directory.
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
        rest = name.substr(2);
        std::string var = std::string("ORV_DRIVE_") + upper_char(name[0]);
        const char* dir = std::getenv(var.c_str());
        if (dir != nullptr && *dir != '\0') {
            std::string d = dir;
            // The added '/' lets the rest be appended as is: ORV_DRIVE_B=/data and "B:X.NAM" give
            // "/data/X.NAM".
            if (d.back() != '/') {
                d += '/';
            }
            return d;
        }
        return {};
    }
    rest = name;
    return {};
}

// The trailing slash is kept so that dir + entry name is a full path; a bare name gives "", which
// callers open as ".".
std::string dir_part(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string last_part(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// DOS wildcard match without regard to case: '*' any run, '?' one character.
bool wild_match(const char* pat, const char* s) {
    // Each step consumes one pattern character and one name character. A run of '*' collapses to
    // one; a trailing '*' matches the rest, otherwise the remaining pattern is tried at every
    // later position. "*.TEM" on "a.tem" fails at "a.tem" and succeeds at ".tem".
    for (; *pat != '\0'; ++pat, ++s) {
        if (*pat == '*') {
            while (*pat == '*') {
                ++pat;
            }
            if (*pat == '\0') {
                return true;
            }
            for (; *s != '\0'; ++s) {
                if (wild_match(pat, s)) {
                    return true;
                }
            }
            return false;
        }
        if (*s == '\0') {
            return false;
        }
        if (*pat != '?' && upper_char(*pat) != upper_char(*s)) {
            return false;
        }
    }
    // The name must end with the pattern, so "A?" does not match "ABC".
    return *s == '\0';
}

bool is_regular(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The executable for a child program's DOS name: "ORVSORT.EXE" -> ORVSORT.
std::string find_executable(const std::string& program) {
    std::string base = program;
    // Only a trailing ".EXE" in any case is stripped; a name holding '/' is returned without
    // checking that it exists.
    if (base.size() > 4 && strcasecmp(base.c_str() + base.size() - 4, ".EXE") == 0) {
        base.resize(base.size() - 4);
    }
    if (base.find('/') != std::string::npos) {
        return base;
    }
    std::string beside = program_directory() + "/" + base;
    if (access(beside.c_str(), X_OK) == 0) {
        return beside;
    }
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "";
    size_t start = 0;
    // Using <= tries the empty entry after a trailing ':' as "."; an unset PATH is one empty
    // entry, so the current directory is searched.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) {
            end = dirs.size();
        }
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + base;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return {};
}

} // namespace

char current_drive() {
    const char* d = std::getenv("ORV_DRIVE");
    // Only the first character counts: ORV_DRIVE="d:" gives 'D'; a value not starting with a
    // letter gives 'C'.
    if (d != nullptr && ((d[0] >= 'A' && d[0] <= 'Z') || (d[0] >= 'a' && d[0] <= 'z'))) {
        return upper_char(d[0]);
    }
    return 'C';
}

std::string host_path(const std::string& dos_name) {
    std::string rest;
    std::string path = map_drive(dos_name, rest);
    for (char c : rest) {
        path += (c == '\\') ? '/' : c;
    }
    // An empty path, such as an unmapped "C:", is returned as is. Only the last component is
    // matched without regard to case; the directories above it must match exactly.
    if (path.empty() || exists(path)) {
        return path;
    }
    // DOS names are not case-sensitive: look for the last component in its
    // directory without regard to case.
    std::string dir = dir_part(path);
    std::string want = last_part(path);
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) {
        return path;
    }
    std::string found;
    // The first match in readdir order wins, so among names differing only in case the one found
    // depends on the directory.
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, want.c_str()) == 0) {
            found = dir + e->d_name;
            break;
        }
    }
    closedir(d);
    return found.empty() ? path : found;
}

std::vector<std::string> find_files(const std::string& pattern) {
    std::string host = host_path(pattern);
    std::string dir = dir_part(host);
    std::string pat = last_part(host);
    std::vector<std::string> names;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) {
        return names;
    }
    while (dirent* e = readdir(d)) {
        // Entries starting with '.', directories and other non-regular files are left out.
        if (e->d_name[0] != '.' && wild_match(pat.c_str(), e->d_name) &&
            is_regular(dir + e->d_name)) {
            names.emplace_back(e->d_name);
        }
    }
    closedir(d);
    // A byte-wise sort: upper-case names come before lower-case ones.
    std::sort(names.begin(), names.end());
    return names;
}

bool is_file(const std::string& name) { return is_regular(host_path(name)); }

long file_length(const std::string& name) {
    struct stat st {};
    // Directories and other non-regular files report -1, as missing files do.
    if (::stat(host_path(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return -1;
    }
    return static_cast<long>(st.st_size);
}

int remove_file(const std::string& name) {
    return ::unlink(host_path(name).c_str()) == 0 ? 0 : -1;
}

int rename_file(const std::string& from, const std::string& to) {
    // A rename failure set in the test double fails before the disk is touched.
    if (fault_rename()) {
        return -1;
    }
    return ::rename(host_path(from).c_str(), host_path(to).c_str()) == 0 ? 0 : -1;
}

DiskFree disk_free() {
    // Reported as a FAT drive would: 512-byte sectors, 8 sectors a cluster,
    // and at most 2 GB free, so that the 32-bit product cannot wrap.
    constexpr uint32_t kSector = 512;
    constexpr uint32_t kPerCluster = 8;
    constexpr uint64_t kCluster = kSector * kPerCluster;
    // With 4096-byte clusters this caps the result at 524280 clusters, and 524280 × 4096 =
    // 0x7FFF8000 stays below 2^31.
    constexpr uint64_t kMaxBytes = 0x7FFF8000;
    uint64_t bytes = 0;
    // A non-negative figure from the test double replaces the file system's; a negative one means
    // ask the file system.
    const int64_t pretend = faults().disk_free_bytes;
    if (pretend >= 0) {
        bytes = static_cast<uint64_t>(pretend);
    } else {
        struct statvfs vfs {};
        if (::statvfs(".", &vfs) != 0) {
            // Zero clusters and 0xFFFF sectors per cluster mark "cannot tell".
            return {0, kSector, 0xFFFF};
        }
        // f_bavail counts blocks free to unprivileged users, in units of f_frsize.
        bytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    }
    bytes = std::min(bytes, kMaxBytes);
    // Rounded down to whole clusters: 10000 bytes give 2.
    return {static_cast<uint32_t>(bytes / kCluster), kSector, kPerCluster};
}

Date today() {
    std::time_t t = std::time(nullptr);
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (epoch != nullptr && *epoch != '\0') {
        char* end = nullptr;
        // Only a value that parses fully as decimal replaces the clock; with trailing text the
        // clock is kept, though it is still read in UTC below because the variable is set.
        long long v = std::strtoll(epoch, &end, 10);
        if (end != nullptr && *end == '\0') {
            t = static_cast<std::time_t>(v);
        }
    }
    std::tm tm {};
    if (epoch != nullptr && *epoch != '\0') {
        gmtime_r(&t, &tm);
    } else {
        localtime_r(&t, &tm);
    }
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

uint32_t free_memory() {
    const int64_t pretend = faults().free_memory_bytes;
    if (pretend >= 0) {
        // Clamped so that a test figure above 4 GB cannot wrap to a small number.
        return static_cast<uint32_t>(std::min<int64_t>(pretend, UINT32_MAX));
    }
    // Memory is plentiful; a fixed figure keeps every run reproducible.
    return 256u * 1024 * 1024;
}

std::string program_directory() {
    char buf[PATH_MAX];
    // readlink writes no terminator, so one byte is kept free for it.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) {
        return ".";
    }
    buf[n] = '\0';
    std::string path = buf;
    size_t slash = path.rfind('/');
    // Returned without a trailing slash; find_executable adds the '/'.
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

int run_program(const std::string& program, const std::vector<std::string>& args) {
    std::string exe = find_executable(program);
    if (exe.empty()) {
        return -1;
    }
    std::vector<char*> argv;
    // Argument 0 is "ORV" whatever the executable is called.
    std::string arg0 = "ORV";
    argv.push_back(arg0.data());
    // posix_spawn takes char*, so the const arguments are copied; the copies live until the spawn
    // is done.
    std::vector<std::string> copies = args;
    for (std::string& a : copies) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    // The console is handed over before the child starts and taken back after it, even when the
    // spawn fails; the handover text reaches the child through ORV_CONSOLE_STATE.
    std::string handover = con::suspend_for_child();
    std::vector<std::string> env_strings;
    for (char** e = environ; *e != nullptr; ++e) {
        // An inherited ORV_CONSOLE_STATE is dropped, so the child sees only this run's handover,
        // or none when it is empty.
        if (std::strncmp(*e, "ORV_CONSOLE_STATE=", 18) != 0) {
            env_strings.emplace_back(*e);
        }
    }
    if (!handover.empty()) {
        env_strings.push_back("ORV_CONSOLE_STATE=" + handover);
    }
    std::vector<char*> envp;
    for (std::string& s : env_strings) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);

    pid_t pid = 0;
    int rc = posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), envp.data());
    int status = -1;
    if (rc == 0) {
        int ws = 0;
        // A wait interrupted by a signal is retried rather than leaving the child running unwaited
        // for.
        while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
        }
        // A child ended by a signal reports -1, the same as one that could not be started.
        status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    }
    con::resume_after_child(handover);
    return status;
}

} // namespace dos
