// Golden cases of the book's sections: every folder under tests/cases with
// an input/ folder holds a fixture database, settings, working files and a book script in
// input/, and the printout expected from them in expected.txt, written by
// hand from the rules. Each case runs the real ORVBOOK headless in a fresh
// directory and compares the printout byte for byte.
//
// expected.txt is the printout as text: each line break stands for the
// CR LF of a printer without automatic line feeds, the file's final line
// break is not part of the printout, and
//   \e  ESC (27)    \f  form feed    \b  backspace    \xHH  any byte
//   \\  a backslash \.  nothing: marks the end of a line that ends in spaces
// A line that ends in a space without "\." is refused, so that an editor
// that strips trailing blanks cannot change a case unnoticed.
//
// Input files are copied with "\n" turned into CR LF, as DOS keeps them;
// *.PCX files are copied unchanged. Today is 9 July 2024.
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kToday = "SOURCE_DATE_EPOCH=1720526400"; // 2024-07-09 12:00 UTC

fs::path cases_dir() {
    return fs::path(orvtest::source_dir()) / "tests" / "cases";
}

std::vector<std::string> text_cases() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(cases_dir())) {
        const std::string name = e.path().filename().string();
        if (e.is_directory() && fs::exists(e.path() / "input") &&
            fs::exists(e.path() / "expected.txt")) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The printout that expected.txt describes; error tells what is wrong
// with the file when it cannot be read.
std::string decode_expected(const std::string& text, std::string& error) {
    std::string body = text;
    if (!body.empty() && body.back() == '\n') {
        body.pop_back();
    }
    std::string out;
    size_t line_no = 1;
    size_t line_start = 0;
    for (size_t i = 0; i <= body.size(); ++i) {
        if (i == body.size() || body[i] == '\n') {
            if (i > line_start && body[i - 1] == ' ') {
                error = "line " + std::to_string(line_no) + " ends in a space; end it with \\.";
                return "";
            }
            if (i < body.size()) {
                out += "\r\n";
            }
            ++line_no;
            line_start = i + 1;
            continue;
        }
        if (body[i] != '\\') {
            out += body[i];
            continue;
        }
        const char e = i + 1 < body.size() ? body[i + 1] : '\0';
        ++i;
        switch (e) {
        case 'e':
            out += '\033';
            break;
        case 'f':
            out += '\f';
            break;
        case 'b':
            out += '\b';
            break;
        case '\\':
            out += '\\';
            break;
        case '.':
            break;
        case 'x': {
            const int hi = i + 1 < body.size() ? hex_digit(body[i + 1]) : -1;
            const int lo = i + 2 < body.size() ? hex_digit(body[i + 2]) : -1;
            if (hi < 0 || lo < 0) {
                error = "line " + std::to_string(line_no) + ": \\x needs two hex digits";
                return "";
            }
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default:
            error = "line " + std::to_string(line_no) + ": unknown escape \\" + std::string(1, e);
            return "";
        }
    }
    return out;
}

// The printout in the notation of expected.txt, one printed line per line,
// so that a difference shows where it is.
std::string encode_printout(const std::string& bytes) {
    std::string out;
    char buf[8];
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            // Mark lines ending in spaces as the case files do.
            if (!out.empty() && out.back() == ' ') {
                out += "\\.";
            }
            out += '\n';
            ++i;
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == 27) {
            out += "\\e";
        } else if (c == '\f') {
            out += "\\f";
        } else if (c == '\b') {
            out += "\\b";
        } else if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

bool is_picture(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::toupper);
    return ext == ".PCX";
}

TEST(TextCaseFormat, DecodesItsNotation) {
    std::string error;
    EXPECT_EQ(decode_expected("a\n  \\.\n\\e*b3W\\xF8\\\\\\f", error),
              "a\r\n  \r\n\033*b3W\xF8\\\f");
    EXPECT_EQ(error, "");
    EXPECT_EQ(decode_expected("x\n\\f\n", error), "x\r\n\f");
    decode_expected("a \nb", error);
    EXPECT_NE(error.find("line 1 ends in a space"), std::string::npos);
    error.clear();
    decode_expected("\\q", error);
    EXPECT_NE(error.find("unknown escape"), std::string::npos);
    EXPECT_EQ(encode_printout("a  \r\n\033\xCD\\\f"), "a  \\.\n\\e\\xCD\\\\\\f");
}

TEST(TextCaseFormat, EveryCaseHasItsInput) {
    const std::vector<std::string> cases = text_cases();
    EXPECT_GE(cases.size(), 1u);
    for (const std::string& name : cases) {
        EXPECT_TRUE(fs::exists(cases_dir() / name / "input" / "BOOK.TMP")) << name;
        EXPECT_TRUE(fs::exists(cases_dir() / name / "input" / "ORVEN.DAT")) << name;
    }
}

class TextCase : public ::testing::TestWithParam<std::string> {};

TEST_P(TextCase, PrintsAsExpected) {
    const fs::path source = cases_dir() / GetParam();
    std::string error;
    const std::string expected =
        decode_expected(orvtest::read_file(source / "expected.txt"), error);
    ASSERT_EQ(error, "") << "expected.txt of " << GetParam();

    orvtest::TempDir dir;
    for (const auto& e : fs::directory_iterator(source / "input")) {
        const std::string bytes = orvtest::read_file(e.path());
        orvtest::write_file(e.path().filename(),
                            is_picture(e.path()) ? bytes : orvtest::crlf(bytes));
    }
    fs::create_directory("harness");
    orvtest::write_file("harness/keys", "");
    orvtest::run_program("ORVBOOK", {},
                         {kToday, "ORV_KEYS=harness/keys", "ORV_SCREEN=harness/screen"});
    ASSERT_TRUE(fs::exists("OUT.PRN")) << GetParam();
    const std::string printed = orvtest::read_file("OUT.PRN");
    EXPECT_EQ(encode_printout(printed), encode_printout(expected)) << GetParam();
    EXPECT_EQ(printed == expected, true) << GetParam();
    EXPECT_FALSE(fs::exists("BOOK.TMP")) << "the run's clean-up";
}

INSTANTIATE_TEST_SUITE_P(Golden, TextCase, ::testing::ValuesIn(text_cases()),
                         [](const auto& test) { return test.param; });

} // namespace
