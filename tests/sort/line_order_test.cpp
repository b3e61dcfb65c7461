// The line order of ORVSORT and the in-memory sort of one load.
#include "sort/external_sort.h"
#include "tests/sort/sort_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orvsort::LineRef;
using sorttest::signed_less;

// Reduces any int to -1, 0 or 1, so results can be compared with the expected sign whatever size
// compare_lines returns.
int sign(int v) {
    return (v > 0) - (v < 0);
}

int compare(const std::string& a, const std::string& b) {
    return sign(orvsort::compare_lines(a.data(), a.size(), b.data(), b.size()));
}

struct OrderCase {
    const char* id;
    std::string a;
    std::string b;
    int expected; // sign of compare(a, b)
};

// The order is by signed byte, then by length. Bytes 128 to 255 count as negative, so 0xC8
// precedes A and 0x80 precedes 0x01, and 0xFF (-1) falls after 0x80 (-128) but before NUL. A line
// precedes any longer line it prefixes, and NUL and CR are ordinary bytes.
TEST(LineOrder, Cases) {
    const std::string x16 = "0123456789ABCDEF";
    const OrderCase cases[] = {
        {"equal", "ABC", "ABC", 0},
        {"both-empty", "", "", 0},
        {"empty-first", "", "A", -1},
        {"prefix-first", "A", "AB", -1},
        {"prefix-first-long", x16 + x16, x16 + x16 + "!", -1},
        {"digits-before-upper", "9", "A", -1},
        {"upper-before-lower", "Z", "a", -1},
        {"space-before-digit", " 1900", "1900", -1},
        {"high-byte-first", "\xC8", "A", -1},
        {"high-byte-before-control", "\x80", "\x01", -1},
        {"255-after-128", "\xFF", "\x80", 1},
        {"255-before-0", "\xFF", std::string(1, '\0'), -1},
        {"nul-is-a-byte", std::string("A\0B", 3), std::string("A\0C", 3), -1},
        {"prefix-before-high-byte", "A", "A\xC8", -1},
        {"prefix-before-control", "A", "A\x01", -1},
        {"cr-is-a-byte", "A\rB", "A B", -1},
        // The word-at-a-time path: a difference in each place of a word,
        // in the tail and at the first byte of the second word.
        {"diff-at-0", "a234567890", "b234567890", -1},
        {"diff-at-7", "0123456a89", "0123456b89", -1},
        {"diff-at-8", "01234567a9", "01234567b9", -1},
        {"diff-at-15-high", x16.substr(0, 15) + "\x90" + "z", x16.substr(0, 15) + "\x10" + "a", -1},
        {"diff-at-9-tail", "012345678A", "012345678B", -1},
        {"later-bytes-irrelevant", "01234567B" + x16, "01234567C", -1},
    };
    // Each case is also checked reversed, which must flip the sign.
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(compare(c.a, c.b), c.expected);
        EXPECT_EQ(compare(c.b, c.a), -c.expected);
    }
}

TEST(LineOrder, AgreesWithSignedLexicographicOrderOnRandomBytes) {
    // A fixed seed keeps the 20000 pairs the same on each run. Both lines share up to 39 q bytes,
    // then each gets up to 11 random bytes, and signed_less gives the expected sign.
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        // Long common prefixes, so that the difference lands anywhere.
        std::string a(rng() % 40, 'q');
        std::string b = a;
        const size_t extra_a = rng() % 12;
        const size_t extra_b = rng() % 12;
        for (size_t k = 0; k < extra_a; ++k) {
            a += static_cast<char>(rng() % 256);
        }
        for (size_t k = 0; k < extra_b; ++k) {
            b += static_cast<char>(rng() % 256);
        }
        const int expected = signed_less(a, b) ? -1 : (signed_less(b, a) ? 1 : 0);
        ASSERT_EQ(compare(a, b), expected) << i;
    }
}

TEST(LineOrder, KeysOrderAsTheLinesDo) {
    // Bytes 0x80 (key byte 0, like a missing byte) and 0x00 near the eighth
    // place, where a key ends and a short line is padded.
    std::mt19937 rng(9);
    const char bytes[] = {'\x80', '\x00', '\x7F', '\xFF', 'a', 'b'};
    for (int i = 0; i < 50000; ++i) {
        std::string a;
        std::string b;
        const size_t la = rng() % 11;
        const size_t lb = rng() % 11;
        for (size_t k = 0; k < la; ++k) {
            a += bytes[rng() % sizeof bytes];
        }
        // b copies a's first min(la, lb) bytes, so each pair shares a prefix and differs after it,
        // or only in length.
        b = a.substr(0, std::min(la, lb));
        while (b.size() < lb) {
            b += bytes[rng() % sizeof bytes];
        }
        const uint64_t ka = orvsort::line_key(a.data(), a.size());
        const uint64_t kb = orvsort::line_key(b.data(), b.size());
        const int expected = compare(a, b);
        // Equal keys decide nothing, but different keys must order like the lines. compare_refs,
        // given both keys, must match compare_lines in every case.
        if (ka != kb) {
            ASSERT_EQ(ka < kb ? -1 : 1, expected) << i;
        }
        const std::string both = a + b;
        // Both lines sit in one buffer, b at offset a.size(), so the refs locate them by offset
        // and length.
        const LineRef ra{0, static_cast<uint32_t>(a.size()), ka};
        const LineRef rb{static_cast<uint32_t>(a.size()), static_cast<uint32_t>(b.size()), kb};
        ASSERT_EQ(sign(orvsort::compare_refs(both.data(), ra, rb)), expected) << i;
    }
}

// Sorts lines through a load-shaped buffer: each line followed by its
// newline and terminator byte, as run formation stores them.
class LoadSort : public ::testing::Test {
  protected:
    // Builds the buffer and refs, runs sort_load, and reads the lines back through the output
    // refs, so a lost or repeated ref shows up as a wrong line.
    std::vector<std::string> sort(const std::vector<std::string>& lines,
                                  const orvsort::SortLimits& limits = {}) {
        std::string buffer;
        std::vector<LineRef> refs;
        for (const std::string& l : lines) {
            refs.push_back({static_cast<uint32_t>(buffer.size()), static_cast<uint32_t>(l.size())});
            buffer += l;
            buffer += '\n';
            buffer += '\0';
        }
        std::vector<LineRef> out;
        orvsort::sort_load(buffer.data(), refs, out, limits);
        std::vector<std::string> result;
        for (const LineRef& r : out) {
            result.emplace_back(buffer.data() + r.off, r.len);
        }
        return result;
    }
};

TEST_F(LoadSort, FiveLinesOfTheWorkingFileOrder) {
    // Upper-case B, A, AB, lower-case a and a line starting with byte 200.
    const std::vector<std::string> in = {"B", "A", "AB", "a", "\xC8x"};
    // Byte 200 is negative as a signed char, so its line leads. A precedes AB as its prefix, and
    // upper case precedes lower.
    const std::vector<std::string> expected = {"\xC8x", "A", "AB", "B", "a"};
    EXPECT_EQ(sort(in), expected);
}

TEST_F(LoadSort, OneLineComesOutUnchanged) {
    EXPECT_EQ(sort({"only"}), std::vector<std::string>{"only"});
    // No lines in gives no lines out.
    EXPECT_TRUE(sort({}).empty());
}

TEST_F(LoadSort, ShapesAndSizesAroundTheGroupAndPivotLimits) {
    // Sizes around the 32 groups (fewer lines than groups leaves groups
    // empty) and around the median-of-three limit of 16 per group.
    const size_t sizes[] = {2, 3, 15, 16, 17, 31, 32, 33, 64, 511, 512, 513, 2000};
    for (size_t n : sizes) {
        struct Shape {
            const char* id;
            std::vector<std::string> lines;
        };
        std::vector<std::string> random =
            sorttest::random_lines(n, 0, 12, std::string("ABab\xC8\x01\x80 \0", 10), 11 + n);
        std::vector<std::string> few = sorttest::random_lines(n, 1, 1, "xyz", 5 + n);
        // ascending is the reference order of random, descending is its reverse, and all-equal
        // repeats one line n times.
        std::vector<std::string> ascending = sorttest::sorted_signed(random);
        std::vector<std::string> descending(ascending.rbegin(), ascending.rend());
        std::vector<std::string> same(n, "same line");
        const Shape shapes[] = {{"random", random},
                                {"three-values", few},
                                {"ascending", ascending},
                                {"descending", descending},
                                {"all-equal", same}};
        for (const Shape& s : shapes) {
            SCOPED_TRACE(std::string(s.id) + " n=" + std::to_string(n));
            EXPECT_EQ(sort(s.lines), sorttest::sorted_signed(s.lines));
        }
    }
}

TEST_F(LoadSort, GroupCountAndPivotLimitDoNotChangeTheResult) {
    const std::vector<std::string> lines = sorttest::random_lines(700, 0, 20, "abc\x90 ", 3);
    const std::vector<std::string> expected = sorttest::sorted_signed(lines);
    // Every pairing of group count and median-of-three threshold, from one group to more groups
    // than the 700 lines, must give the same order.
    for (int groups : {1, 2, 7, 32, 1000}) {
        for (int median_at : {3, 16, 1000}) {
            orvsort::SortLimits limits;
            limits.max_groups = groups;
            limits.median_of_three_at = median_at;
            SCOPED_TRACE("groups=" + std::to_string(groups) +
                         " median_at=" + std::to_string(median_at));
            EXPECT_EQ(sort(lines, limits), expected);
        }
    }
}

TEST(Quicksort, ManyDuplicatesKeepEveryElement) {
    // Three-way partitioning: equal elements are set aside, never lost or
    // repeated.
    std::string buffer = "a\nb\nc\n";
    std::vector<LineRef> refs;
    std::mt19937 rng(1);
    for (int i = 0; i < 5000; ++i) {
        // Each ref points at a, b or c (offsets 0, 2, 4, each 1 byte long), so 5000 refs hold
        // three distinct lines.
        refs.push_back({static_cast<uint32_t>(2 * (rng() % 3)), 1});
    }
    // The keys are set first, then quicksort_lines sorts the refs in place.
    orvsort::set_line_keys(buffer.data(), refs.data(), refs.size());
    orvsort::quicksort_lines(buffer.data(), refs.data(), refs.size(), 16);
    size_t counts[3] = {0, 0, 0};
    for (size_t i = 0; i < refs.size(); ++i) {
        // off / 2 turns offsets 0, 2, 4 into indices 0, 1, 2. Offset order is line order here, so
        // nondecreasing offsets mean a sorted result.
        ++counts[refs[i].off / 2];
        if (i > 0) {
            ASSERT_LE(refs[i - 1].off, refs[i].off);
        }
    }
    // The counts must total 5000, so no ref was lost or repeated.
    EXPECT_EQ(counts[0] + counts[1] + counts[2], 5000u);
    EXPECT_GT(counts[0], 0u);
    EXPECT_GT(counts[2], 0u);
}

} // namespace
