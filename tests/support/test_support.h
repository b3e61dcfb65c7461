// Test helpers: a fresh working directory per test, small file helpers, and
// running the real programs headless.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvtest {

// Makes a new empty directory and enters it; leaves and removes it again.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return dir_; }

  private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

// Whole-file helpers (binary, bytes as they are on disk).
std::string read_file(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& bytes);
// "a\nb\n" -> "a\r\nb\r\n".
std::string crlf(const std::string& text);

// Runs build/bin/<program> in the current directory with the given
// arguments and extra environment ("NAME=value"); headless (ORV_KEYS names
// keys_file, or is empty). Returns the exit status.
int run_program(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& env = {});

// Printer output with control and high bytes escaped ("\\x1B") and one
// printed line per line, so that a failed comparison shows where it differs.
std::string shown(const std::string& bytes);

std::string bin_dir();
std::string source_dir();

} // namespace orvtest

#define EXPECT_PRINTED(actual, expected)                                                           \
    EXPECT_EQ(orvtest::shown(actual), orvtest::shown(expected))
