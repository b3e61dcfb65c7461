// Sorting whole files in process: one load, many runs and merge passes,
// long carried lines, DOS text details, every error, the temporary files
// left after each, and the progress display.
#include "platform/console.h"
#include "platform/dos_faults.h"
#include "sort/external_sort.h"
#include "tests/sort/sort_test_util.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using orvtest::read_file;
using orvtest::write_file;
using sorttest::dos_lines;
using sorttest::dos_text;
using sorttest::sorted_signed;
using sorttest::temp_files;

class SortFile : public ::testing::Test {
  protected:
    orvtest::TempDir dir;

    void SetUp() override { dos::reset_faults(); }
    void TearDown() override { dos::reset_faults(); }

    orvsort::SortResult sort(const std::string& name, uint32_t buffer = 0,
                             orvsort::SortLimits limits = {}) {
        orvsort::SortParams params;
        params.buffer_size = buffer;
        params.limits = limits;
        return orvsort::sort_file(name, params);
    }
};

TEST_F(SortFile, OneLoadIsRewrittenInPlaceWithoutTemporaryFiles) {
    write_file("GEN.TMP", "B\r\nA\r\nAB\r\na\r\n\xC8 200\r\n");
    const orvsort::SortResult r = sort("GEN.TMP");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file("GEN.TMP"), "\xC8 200\r\nA\r\nAB\r\nB\r\na\r\n");
    EXPECT_EQ(r.stats.runs, 0u);
    EXPECT_EQ(r.stats.temp_files, 0u);
    EXPECT_EQ(r.stats.buffer, 32767u);
    EXPECT_TRUE(temp_files().empty()); // the probe is gone as well
}

TEST_F(SortFile, AFullDiskNeverCutsShortAFileOfOneLoad) {
    const std::string original = "B\r\nA\r\nC\r\n";
    write_file("F.TMP", original);
    dos::faults().fail_write_at = 1;
    const orvsort::SortResult r = sort("F.TMP");
    dos::reset_faults();
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.message, "Write error while ");
    EXPECT_EQ(read_file("F.TMP"), original);
    EXPECT_TRUE(temp_files().empty());

    // When the sorted copy cannot be renamed into place, the input is
    // written in place as before.
    dos::faults().fail_rename_at = 1;
    EXPECT_EQ(sort("F.TMP").status, 0);
    dos::reset_faults();
    EXPECT_EQ(read_file("F.TMP"), "A\r\nB\r\nC\r\n");
    EXPECT_TRUE(temp_files().empty());
}

TEST_F(SortFile, DosTextDetails) {
    const std::pair<const char*, std::pair<std::string, std::string>> cases[] = {
        {"empty", {"", ""}},
        {"ctrl-z-only", {"\x1a", ""}},
        {"lf-line-ends-become-cr-lf", {"b\na\n", "a\r\nb\r\n"}},
        {"lone-cr-kept", {"b\rx\r\na\r\n", "a\r\nb\rx\r\n"}},
        {"cr-before-line-end-kept", {"b\r\r\na\r\n", "a\r\nb\r\r\n"}},
        {"ctrl-z-ends-input",
         {"b\r\na\r\n\x1a"
          "garbage",
          "a\r\nb\r\n"}},
        {"duplicates-kept", {"x\r\ny\r\nx\r\n\r\n\r\n", "\r\n\r\nx\r\nx\r\ny\r\n"}},
        {"nul-bytes-are-data", {std::string("a\0b\r\na\r\n", 8), std::string("a\r\na\0b\r\n", 8)}},
    };
    for (const auto& [id, io] : cases) {
        SCOPED_TRACE(id);
        write_file("F.TMP", io.first);
        EXPECT_EQ(sort("F.TMP").status, 0);
        EXPECT_EQ(read_file("F.TMP"), io.second);
        EXPECT_TRUE(temp_files().empty());
    }
}

struct RunsCase {
    const char* id;
    uint32_t buffer;
    std::vector<std::string> lines;
    int nway; // merge order the buffer and the longest line give
    uint32_t min_runs;
};

TEST_F(SortFile, ManyRunsAndMergePasses) {
    using sorttest::kLetters;
    using sorttest::random_lines;
    std::vector<std::string> dups(3000, "same");
    for (size_t i = 0; i < dups.size(); i += 7) {
        dups[i] = "other " + std::to_string(i % 5);
    }
    const RunsCase cases[] = {
        {"order-2", 3000, random_lines(2000, 0, 30, kLetters, 1), 2, 10},
        {"order-7", 8000, random_lines(6000, 0, 40, kLetters, 2), 7, 15},
        // Over 25 runs at order 10: a first, partial merge, then full ones.
        {"order-10", 32767, random_lines(40000, 0, 40, kLetters, 3), 10, 26},
        {"high-bytes", 3000, random_lines(2000, 0, 8, "aZ0\x80\xC8\xFF ", 4), 2, 4},
        {"duplicates", 3000, dups, 2, 8},
        // Lines of up to 6000 characters carried from load to load; L
        // lowers the merge order to 4.
        {"long-lines", 32767, random_lines(300, 0, 6000, kLetters, 5), 4, 25},
    };
    for (const RunsCase& c : cases) {
        SCOPED_TRACE(c.id);
        write_file("GEN.TMP", dos_text(c.lines));
        const orvsort::SortResult r = sort("GEN.TMP", c.buffer);
        ASSERT_EQ(r.status, 0) << r.message << r.name;
        EXPECT_EQ(read_file("GEN.TMP"), dos_text(sorted_signed(c.lines)));
        EXPECT_EQ(r.stats.nway, c.nway);
        EXPECT_GE(r.stats.runs, c.min_runs);
        EXPECT_GT(r.stats.temp_files, r.stats.runs); // merges made more
        EXPECT_TRUE(temp_files().empty());
    }
}

TEST_F(SortFile, MoreRunsThanTwoLetterNames) {
    // Lines of one or two characters take 4 or 5 bytes of a 2561-byte
    // buffer: over 676 runs, merged two at a time.
    const std::vector<std::string> lines =
        sorttest::random_lines(400000, 1, 2, "abcdefghijklmnopqrstuvwxyz", 6);
    write_file("BIG.TMP", dos_text(lines));
    const orvsort::SortResult r = sort("BIG.TMP", 2561);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_GT(r.stats.runs, 676u);
    EXPECT_EQ(r.stats.nway, 2);
    EXPECT_EQ(read_file("BIG.TMP"), dos_text(sorted_signed(lines)));
    EXPECT_TRUE(temp_files().empty());
}

TEST_F(SortFile, LongestLineTheBufferHolds) {
    // A line takes its characters, its newline, its terminator and a 2-byte
    // table entry: a 100-byte buffer holds a line of 96 characters.
    const std::string fits(96, 'x');
    const std::string too_long(97, 'x');
    const struct {
        const char* id;
        std::string text;
        int status;
        const char* message;
    } cases[] = {
        {"fits", fits + "\r\n", 0, ""},
        {"fits-after-short-lines", "b\r\na\r\n" + fits + "\r\n", 255, orvsort::kLinesTooLong},
        {"one-too-long", too_long + "\r\n", 255, "File too large"},
        {"long-line-after-others", "a\r\n" + too_long + "\r\n", 255, "File too large"},
        // Without its newline, a last line that fills the buffer is too
        // large; one with room to spare is a broken file.
        {"unterminated-filling", too_long, 255, "File too large"},
        {"unterminated-with-room", "a\r\n" + std::string(50, 'y'), 255, "Incorrect file format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        write_file("F.TMP", c.text);
        const orvsort::SortResult r = sort("F.TMP", 100);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.message, c.message);
        if (c.status != 0) {
            EXPECT_EQ(r.name, "F.TMP");
            EXPECT_EQ(read_file("F.TMP"), c.text); // untouched
        }
        EXPECT_TRUE(temp_files().empty());
    }
}

TEST_F(SortFile, ErrorsBeforeTheFinalMergeLeaveTheInputAndNoTemporaryFile) {
    using sorttest::random_lines;
    const std::string many = dos_text(random_lines(2000, 0, 30, sorttest::kLetters, 8));
    const struct {
        const char* id;
        std::string text; // empty: no file at all
        uint32_t buffer;
        long fail_open_at;
        const char* message;
        const char* name;
    } cases[] = {
        {"missing", "", 0, 0, "Can't open", "F.TMP"},
        {"unterminated-one-load", "b\r\na", 0, 0, "Incorrect file format", "F.TMP"},
        // Runs are written before the broken end shows.
        {"unterminated-after-runs", many + "tail", 3000, 0, "Incorrect file format", "F.TMP"},
        {"ctrl-z-inside-last-line", "b\r\na\x1a\r\n", 0, 0, "Incorrect file format", "F.TMP"},
        {"too-little-memory", "a\r\n", 15, 0, "Cannot allocate sort buffer", ""},
        // Lines of 1500 characters: the buffer holds one at a time, and no
        // two can be merged.
        {"lines-too-long-to-merge", dos_text(random_lines(6, 1500, 1500, sorttest::kLetters, 9)),
         3000, 0, orvsort::kLinesTooLong, "F.TMP"},
        {"probe-fails", "a\r\n", 0, 1, "Can't locate temporary file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::filesystem::remove("F.TMP");
        if (!c.text.empty()) {
            write_file("F.TMP", c.text);
        }
        dos::reset_faults();
        dos::faults().fail_open_at = c.fail_open_at;
        const orvsort::SortResult r = sort("F.TMP", c.buffer);
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.name, c.name);
        if (!c.text.empty()) {
            EXPECT_EQ(read_file("F.TMP"), c.text);
        }
        EXPECT_TRUE(temp_files().empty()) << temp_files().front();
    }
}

TEST_F(SortFile, LinesTooLongToMergeAreRefusedAtTheSecondRun) {
    // Two lines of 1500 characters fill a 3000-byte buffer: L = 1502 leaves
    // room for one merge input only. The refusal comes when the second run
    // would be written, not after the rest of the file.
    std::vector<std::string> lines(2, std::string(1500, 'q'));
    const std::vector<std::string> rest =
        sorttest::random_lines(5000, 0, 30, sorttest::kLetters, 12);
    lines.insert(lines.end(), rest.begin(), rest.end());
    write_file("F.TMP", dos_text(lines));
    const orvsort::SortResult r = sort("F.TMP", 3000);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.message, orvsort::kLinesTooLong);
    EXPECT_EQ(r.stats.temp_files, 1u);
    EXPECT_EQ(read_file("F.TMP"), dos_text(lines));
    EXPECT_TRUE(temp_files().empty());
}

// The lines of every temporary file left in the directory, sorted.
std::vector<std::string> lines_in_temp_files() {
    std::vector<std::string> all;
    for (const std::string& name : temp_files()) {
        const std::vector<std::string> l = dos_lines(read_file(name));
        all.insert(all.end(), l.begin(), l.end());
    }
    return sorted_signed(all);
}

// A full disk or a failing open at every possible moment of a sort with
// runs and three merge passes: the error is reported, and no line is ever
// lost. Either the input is untouched and no temporary file is left, or the
// final merge had begun and the temporary files left hold every line.
class FaultSweep : public SortFile, public ::testing::WithParamInterface<size_t> {};

TEST_P(FaultSweep, NoLineIsLost) {
    orvsort::SortLimits limits;
    limits.io_buffer = GetParam();
    const std::vector<std::string> lines =
        sorttest::random_lines(1500, 0, 30, sorttest::kLetters, 10);
    const std::string original = dos_text(lines);
    const std::vector<std::string> sorted = sorted_signed(lines);

    write_file("F.TMP", original);
    dos::reset_faults();
    ASSERT_EQ(sort("F.TMP", 3000, limits).status, 0);
    const long writes = dos::faults().writes;
    const long opens = dos::faults().opens;
    ASSERT_GT(writes, 10);

    int overwritten = 0;
    for (int kind = 0; kind < 2; ++kind) {
        const long total = kind == 0 ? writes : opens;
        for (long n = 1; n <= total; ++n) {
            SCOPED_TRACE((kind == 0 ? "write " : "open ") + std::to_string(n));
            write_file("F.TMP", original);
            dos::reset_faults();
            (kind == 0 ? dos::faults().fail_write_at : dos::faults().fail_open_at) = n;
            const orvsort::SortResult r = sort("F.TMP", 3000, limits);
            dos::reset_faults();
            ASSERT_EQ(r.status, 255);
            if (kind == 0) {
                EXPECT_EQ(r.message, "Write error while ");
                EXPECT_TRUE(r.name == "sorting" || r.name == "merging") << r.name;
            } else {
                EXPECT_TRUE(r.message.rfind("Can't ", 0) == 0) << r.message;
            }
            if (read_file("F.TMP") == original) {
                EXPECT_TRUE(temp_files().empty());
            } else {
                ++overwritten;
                EXPECT_EQ(r.name, "merging");
                EXPECT_EQ(lines_in_temp_files(), sorted);
                EXPECT_LE(temp_files().size(), 2u); // the runs of the final merge
            }
            for (const std::string& t : temp_files()) {
                std::filesystem::remove(t);
            }
        }
    }
    EXPECT_GT(overwritten, 0); // the final merge was reached
}

INSTANTIATE_TEST_SUITE_P(StreamBuffers, FaultSweep, ::testing::Values(512, 32768));

class Progress : public ::testing::Test {
  protected:
    void SetUp() override { con::headless_reset(); }

    // The 16 cells from col on row as '0'/'1' for the two faces, '.' else.
    static std::string cells(int col, int row, int count = 16) {
        std::string s;
        for (int c = col; c < col + count; ++c) {
            const uint8_t ch = con::cell(c, row).ch;
            s += ch == 2 ? '1' : (ch == 1 ? '0' : '.');
        }
        return s;
    }
};

TEST_F(Progress, CounterInBinaryEightColumnsLeftOfTheCursor) {
    con::set_cursor(20, 5);
    con::set_text_attr(0x1E);
    orvsort::Progress p;
    p.interval = 5;
    // (characters read, cells after the call)
    const std::pair<size_t, const char*> reads[] = {
        {5, "0000000000000001"},  // a multiple of 5: shows 1
        {3, "0000000000000001"},  // not: unchanged, counted
        {10, "0000000000000011"}, // shows 3
        {0, "0000000000000100"},  // the end of the input always shows
    };
    for (const auto& [n, expected] : reads) {
        orvsort::progress_read(p, n);
        EXPECT_EQ(cells(12, 5), expected) << n;
    }
    EXPECT_EQ(con::cell(12, 5).attr, 0x1E);
    EXPECT_EQ(cells(11, 5, 1), ".");
    EXPECT_EQ(cells(28, 5, 1), ".");
    EXPECT_EQ(con::cursor_col(), 20);
    EXPECT_EQ(con::cursor_row(), 5);
}

TEST_F(Progress, EdgesOfTheRow) {
    con::set_cursor(3, 0); // fewer than 8 columns to the left: from column 0
    orvsort::draw_counter(0x8001);
    EXPECT_EQ(cells(0, 0), "1000000000000001");
    con::set_cursor(75, 2); // cut at column 80, nothing on the next row
    orvsort::draw_counter(0xFFFF);
    EXPECT_EQ(cells(67, 2, 13), "1111111111111");
    EXPECT_EQ(cells(0, 3, 3), "...");
}

TEST_F(Progress, SortCountsEveryLineRead) {
    orvtest::TempDir dir;
    write_file("N.TMP", "c\r\nb\r\na\r\n");
    con::set_cursor(40, 10);
    orvsort::Progress p;
    p.interval = 1;
    orvsort::SortParams params;
    params.progress = &p;
    ASSERT_EQ(orvsort::sort_file("N.TMP", params).status, 0);
    // Three lines, then the final read: the counter shows 4.
    EXPECT_EQ(cells(32, 10), "0000000000000100");
}

} // namespace
