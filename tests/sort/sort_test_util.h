// Helpers of the ORVSORT tests: DOS text split into lines and joined again,
// an order written independently of the sort's own comparison, generated
// inputs, and the temporary files present in the current directory.
#pragma once

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace sorttest {

// The lines of DOS text as a text stream reads them: CR LF or LF ends a
// line, Ctrl-Z ends the text; a last line without an end is dropped.
inline std::vector<std::string> dos_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == 26) {
            break;
        }
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;
        }
        if (c == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    return lines;
}

inline std::string dos_text(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

// Bytes as signed 8-bit values; a prefix first.
inline bool signed_less(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<signed char>(x) < static_cast<signed char>(y);
    });
}

inline std::vector<std::string> sorted_signed(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end(), signed_less);
    return lines;
}

// count lines of min_len..max_len bytes drawn from alphabet, repeatable.
inline std::vector<std::string> random_lines(size_t count, size_t min_len, size_t max_len,
                                             const std::string& alphabet, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::string> lines(count);
    for (std::string& l : lines) {
        const size_t len = min_len + rng() % (max_len - min_len + 1);
        for (size_t i = 0; i < len; ++i) {
            l += alphabet[rng() % alphabet.size()];
        }
    }
    return lines;
}

inline const std::string kLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 |";

// Names of the sort's temporary files ("srt...") in the current directory.
inline std::vector<std::string> temp_files() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(".")) {
        const std::string n = e.path().filename().string();
        if (n.rfind("srt", 0) == 0) {
            names.push_back(n);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace sorttest
