// The block line reader must give exactly the characters of the text
// stream's get(): CR LF as a newline, a lone CR kept, Ctrl-Z the end, also
// where a CR LF pair or a line straddles the blocks.
#include "platform/dos_file.h"
#include "sort/line_reader.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using orvsort::LineReader;

// The stream read with get(), the reference.
std::string by_get(const std::string& file) {
    dos::StreamPtr in = dos::open(file, "r", 7);
    std::string out;
    for (int c = in->get(); c != dos::kEof; c = in->get()) {
        out += static_cast<char>(c);
    }
    return out;
}

// The reader's read() with a given maximum per call, joined.
std::string by_read(const std::string& file, size_t stream_buffer, size_t block, size_t max) {
    dos::StreamPtr in = dos::open(file, "r", stream_buffer);
    LineReader reader(*in, block);
    std::string out;
    std::vector<char> buf(max + 1);
    for (;;) {
        bool newline = false;
        const size_t n = reader.read(buf.data(), max, newline);
        if (n == 0) {
            EXPECT_FALSE(newline);
            break;
        }
        EXPECT_LE(n, max);
        EXPECT_EQ(newline, buf[n - 1] == '\n');
        // A call stops after a newline and never holds one before its end.
        EXPECT_EQ(std::string(buf.data(), n - 1).find('\n'), std::string::npos);
        out.append(buf.data(), n);
    }
    return out;
}

// The reader's next(), lines joined with their newlines; an unterminated
// tail is added as it is.
std::string by_next(const std::string& file, size_t stream_buffer, size_t block) {
    dos::StreamPtr in = dos::open(file, "r", stream_buffer);
    LineReader reader(*in, block);
    std::string out;
    for (;;) {
        const char* text = nullptr;
        size_t len = 0;
        const LineReader::Next r = reader.next(text, len);
        if (r == LineReader::Next::End) {
            break;
        }
        out.append(text, len);
        if (r == LineReader::Next::Unterminated) {
            EXPECT_EQ(reader.next(text, len), LineReader::Next::End);
            break;
        }
        out += '\n';
    }
    return out;
}

class LineReaderTest : public ::testing::Test {
  protected:
    orvtest::TempDir dir;

    void check(const std::string& id, const std::string& bytes) {
        SCOPED_TRACE(id);
        orvtest::write_file("IN.TXT", bytes);
        const std::string expected = by_get("IN.TXT");
        for (size_t stream_buffer : {1, 2, 3, 512}) {
            for (size_t block : {16, 17, 64}) {
                SCOPED_TRACE("stream " + std::to_string(stream_buffer) + " block " +
                             std::to_string(block));
                EXPECT_EQ(by_next("IN.TXT", stream_buffer, block), expected);
                for (size_t max : {1, 2, 3, 5, 40}) {
                    EXPECT_EQ(by_read("IN.TXT", stream_buffer, block, max), expected) << max;
                }
            }
        }
    }
};

TEST_F(LineReaderTest, CraftedTexts) {
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"one-line", "abc\r\n"},
        {"lf-only", "abc\ndef\n"},
        {"lone-cr-kept", "a\rb\r\n"},
        {"cr-cr-lf", "abc\r\r\n"},
        {"empty-lines", "\r\n\r\n\n"},
        {"ctrl-z-ends", "abc\r\n\x1a"
                        "def\r\n"},
        {"ctrl-z-inside-line", "ab\x1a"
                               "cd\r\n"},
        {"ctrl-z-after-cr", "ab\r\x1a\n"},
        {"unterminated", "abc\r\ndef"},
        {"trailing-cr", "abc\r"},
        {"long-line", std::string(300, 'x') + "\r\n" + std::string(17, 'y') + "\r\n"},
        {"cr-at-every-place", std::string(15, 'a') + "\r\n" + std::string(16, 'b') + "\r\n" +
                                  std::string(14, 'c') + "\r\r\n"},
    };
    for (const auto& [id, bytes] : cases) {
        check(id, bytes);
    }
}

TEST_F(LineReaderTest, RandomTextsWithCrLfAndCtrlZ) {
    std::mt19937 rng(3);
    const char alphabet[] = {'a', 'b', '\r', '\n', '\r', '\n', ' ', '\xC8'};
    for (int t = 0; t < 60; ++t) {
        std::string bytes;
        const size_t len = rng() % 200;
        for (size_t i = 0; i < len; ++i) {
            bytes += alphabet[rng() % sizeof alphabet];
        }
        if (t % 10 == 0) {
            bytes.insert(bytes.size() / 2, 1, '\x1a');
        }
        check("random " + std::to_string(t), bytes);
    }
}

} // namespace
