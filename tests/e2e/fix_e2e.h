// Running ORVFIX headless in a test directory with a key script, and the
// screens it dumped, compared row by row without trailing blanks.
#pragma once

#include "planner_e2e.h"

#include <string>
#include <vector>

namespace fix_e2e {

// Runs ORVFIX with the arguments and a key script; the screens go to
// "screen.txt". Returns the exit status.
inline int run_fix(const std::vector<std::string>& args, const std::string& keys,
                   const std::vector<std::string>& env = {}) {
    orvtest::write_file("keys.txt", keys);
    std::filesystem::remove("screen.txt");
    std::vector<std::string> all_env = {"ORV_KEYS=keys.txt", "ORV_SCREEN=screen.txt", "TERM=dumb"};
    all_env.insert(all_env.end(), env.begin(), env.end());
    return orvtest::run_program("ORVFIX", args, all_env);
}

// A dumped screen with the trailing blanks of each row removed.
inline std::string trimmed(const std::string& screen) {
    std::string out;
    size_t start = 0;
    while (start < screen.size()) {
        size_t end = screen.find('\n', start);
        if (end == std::string::npos) {
            end = screen.size();
        }
        std::string row = screen.substr(start, end - start);
        row.erase(row.find_last_not_of(' ') + 1);
        out += row + "\n";
        start = end + 1;
    }
    return out;
}

// The database files of a case, for checking what changed.
inline const std::vector<std::string>& database_files() {
    static const std::vector<std::string> files = {"SAMPLE.NAM", "SAMPLE.GEN", "SAMPLE.BIO",
                                                   "SAMPLE.REF", "SAMPLE.ADR"};
    return files;
}

} // namespace fix_e2e
