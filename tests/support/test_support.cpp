// Test helpers: temporary working directories and running the programs.
#include "test_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace orvtest {

namespace fs = std::filesystem;

// previous_ is captured before entering the new directory so the destructor can return to it. The
// generator is seeded once per process and tries up to 101 names before throwing with the last
// error.
TempDir::TempDir() : previous_(fs::current_path()) {
    // Test programs run side by side: the name must differ between processes.
    static std::mt19937_64 names{std::random_device{}()};
    fs::path base = fs::temp_directory_path();
    for (int tries = 0;; ++tries) {
        dir_ = base / ("orvtest-" + std::to_string(names()));
        std::error_code ec;
        if (fs::create_directory(dir_, ec)) {
            break;
        }
        if (tries == 100) {
            throw fs::filesystem_error("cannot make a test directory", dir_, ec);
        }
    }
    // From here on, relative paths used by the test and by the programs it runs land inside this
    // directory.
    fs::current_path(dir_);
}

// Uses the error_code overloads so the destructor never throws. It leaves the directory before
// removing it.
TempDir::~TempDir() {
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(dir_, ec);
}

std::string read_file(const fs::path& p) {
    // Binary mode keeps CR bytes, so CRLF files compare byte for byte.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every '\n' gains a '\r' before it, even one already preceded by '\r': "\r\n" becomes "\r\r\n".
std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

std::string shown(const std::string& bytes) {
    std::string out;
    char buf[8];
    for (unsigned char c : bytes) {
        // Emits a visible \n followed by a real line break, so a diff shows one printed line per
        // line.
        if (c == '\n') {
            out += "\\n\n";
        } else if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            // Bytes outside 32..126 are escaped, e.g. ESC becomes \x1B. A backslash itself is kept
            // as it is.
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

// ORV_BIN_DIR and ORV_SOURCE_DIR must be defined when this file is compiled.
std::string bin_dir() { return ORV_BIN_DIR; }
std::string source_dir() { return ORV_SOURCE_DIR; }

namespace {
std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') {
            q += "'\\''";
        } else {
            q += c;
        }
    }
    return q + "'";
}
} // namespace

int run_program(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& env) {
    // ORV_KEYS is set empty first; env applies assignments in order, so an ORV_KEYS entry in env
    // overrides it.
    std::string cmd = "env ORV_KEYS= ";
    for (const std::string& e : env) {
        cmd += quote(e) + " ";
    }
    cmd += quote(bin_dir() + "/" + program);
    for (const std::string& a : args) {
        cmd += " " + quote(a);
    }
    cmd += " </dev/null >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    // Gives -1 when the shell could not be run or the program did not exit normally, for example
    // when it was killed by a signal.
    return (rc >= 0 && WIFEXITED(rc)) ? WEXITSTATUS(rc) : -1;
}

} // namespace orvtest
