// Text helpers shared by the planner's screens and file writers.
#include "planner/text.h"

#include <cstdarg>
#include <cstdio>

// Only 'a' to 'z' change; the copy taken by value is changed and returned.
std::string upper_case(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

std::string cut_to(const std::string& text, size_t n) {
    return text.size() > n ? text.substr(0, n) : text;
}

// Conversion stops at the first non-digit; " -3" gives 0 - 3 = 65533, and "70000" wraps to 70000 -
// 65536 = 4464.
uint16_t number_value(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    uint16_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(text[i] - '0'));
    }
    return negative ? static_cast<uint16_t>(0u - value) : value;
}

// Two passes: the first only measures, the second writes into a buffer one byte longer for the
// terminator, which is then trimmed. The copied list is needed because the first pass uses up the
// arguments.
std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string out;
    // A formatting error or an empty result gives an empty string.
    if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, again);
        out.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return out;
}
