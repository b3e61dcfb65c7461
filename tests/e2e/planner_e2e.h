// Running ORVMENU headless in a test directory: key scripts, screen dumps,
// and a stand-in ORVBOOK that keeps what the planner left for the printer.
#pragma once

#include "tests/support/console_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace planner_e2e {

namespace fs = std::filesystem;

// Copies ORVMENU and ORVSORT into the current directory beside a stand-in
// ORVBOOK, which copies BOOK.TMP and every working file into "seen/" and
// counts its runs in "seen/RUNS" (one line per run: the argument count).
// Child programs are looked for beside the running program first.
inline void install_stand_in_printer() {
    fs::copy_file(orvtest::bin_dir() + "/ORVMENU", "ORVMENU", fs::copy_options::overwrite_existing);
    fs::copy_file(orvtest::bin_dir() + "/ORVSORT", "ORVSORT", fs::copy_options::overwrite_existing);
    orvtest::write_file("ORVBOOK", "#!/bin/sh\n"
                                   "mkdir -p seen\n"
                                   "cp *.TMP seen/ 2>/dev/null\n"
                                   "echo $# >> seen/RUNS\n");
    fs::permissions("ORVBOOK", fs::perms::owner_all, fs::perm_options::add);
}

// Runs ORVMENU (the copy in the current directory when there is one) with a
// key script; the screens go to "screen.txt". Returns the exit status.
inline int run_menu(const std::string& keys, const std::vector<std::string>& env = {}) {
    orvtest::write_file("keys.txt", keys);
    fs::remove("screen.txt");
    const std::string exe = fs::exists("ORVMENU") ? (fs::current_path() / "ORVMENU").string()
                                                  : orvtest::bin_dir() + "/ORVMENU";
    std::string cmd = "env ORV_KEYS=keys.txt ORV_SCREEN=screen.txt TERM=dumb ";
    for (const std::string& e : env) {
        cmd += "'" + e + "' ";
    }
    cmd += "'" + exe + "' </dev/null >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    return (rc >= 0 && WIFEXITED(rc)) ? WEXITSTATUS(rc) : -1;
}

// The screens dumped by <snap> and at the end, in order.
inline std::vector<std::string> screens() {
    const std::string all = orvtest::read_file("screen.txt");
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = all.find("----\n", start);
        if (end == std::string::npos) {
            break;
        }
        out.push_back(all.substr(start, end - start));
        start = end + 5;
    }
    return out;
}

using orvtest::row_of; // one row (1-based) of a dumped screen

// n cells of a dumped screen's row from column col (1-based), as UTF-8.
inline std::string text_at(const std::string& screen, int row, int col, int n) {
    const std::string line = row_of(screen, row);
    size_t at = 0;
    auto step = [&](size_t i) {
        const auto b = static_cast<unsigned char>(line[i]);
        return b >= 0xF0 ? 4u : b >= 0xE0 ? 3u : b >= 0xC0 ? 2u : 1u;
    };
    for (int c = 1; c < col && at < line.size(); ++c) {
        at += step(at);
    }
    size_t end = at;
    for (int c = 0; c < n && end < line.size(); ++c) {
        end += step(end);
    }
    return line.substr(at, end - at);
}

// Copies the files of a case folder into the current directory.
inline void copy_case(const std::string& name) {
    const fs::path from = fs::path(orvtest::source_dir()) / "tests" / "cases" / name;
    for (const auto& e : fs::directory_iterator(from)) {
        if (e.is_regular_file()) {
            fs::copy_file(e.path(), e.path().filename(), fs::copy_options::overwrite_existing);
        }
    }
}

inline std::string case_file(const std::string& name, const std::string& file) {
    return orvtest::read_file(fs::path(orvtest::source_dir()) / "tests" / "cases" / name / file);
}

// Every file of the directory with its bytes, for checking that nothing of
// the database changed.
inline std::vector<std::pair<std::string, std::string>>
snapshot(const std::vector<std::string>& files) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& f : files) {
        out.emplace_back(f, fs::exists(f) ? orvtest::read_file(f) : std::string("<missing>"));
    }
    return out;
}

} // namespace planner_e2e
