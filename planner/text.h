// Small text helpers of the planner: upper-casing the way the DOS library
// does it (ASCII letters only, so code page 437 letters stay as typed) and
// numbers read from texts the way the plan and the working files need them.
#pragma once

#include <cstdint>
#include <string>

std::string upper_case(std::string text);
// Cuts a text to at most n characters.
std::string cut_to(const std::string& text, size_t n);
// The C library's decimal conversion (leading blanks, a sign, digits; 0
// when there are none) kept in a 16-bit unsigned integer, which wraps as
// the record layout's numbers do.
uint16_t number_value(const std::string& text);
// Formats like printf into a string.
[[gnu::format(printf, 1, 2)]] std::string format(const char* fmt, ...);
