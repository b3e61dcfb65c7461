// The run bookkeeping of ORVSORT: merge order, temporary file names and the
// sequence of merges.
#include "sort/external_sort.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using orvsort::MergeStep;

// Each case gives the buffer and slot sizes passed to merge_order and the order it must return;
// the needs listed below grow by the slot plus 512 for each extra input (1024 per order for a slot
// of 512, 3512 for a slot of 3000).
struct OrderCase {
    const char* id;
    uint32_t buffer;
    uint32_t slot;
    int nway;
};

// The order is the highest from 10 down whose need is strictly below the buffer, so a buffer equal
// to the need of 10 gets 9; a result of 1 means not even two inputs fit.
TEST(MergeOrder, Cases) {
    const OrderCase cases[] = {
        // need 10752 < 30000: the order stays 10.
        {"short-lines", 30000, 512, 10},
        // L = 3000: need 38120, 34608, 31096, 27584.
        {"lines-of-2998", 30000, 3000, 7},
        // need 10752, 9728, 8704, 7680.
        {"8000-bytes", 8000, 512, 7},
        {"full-buffer", 32767, 512, 10},
        // need for 2 is 3 * 512 + 1024 = 2560: the buffer must be larger.
        {"just-two", 2561, 512, 2},
        {"not-two", 2560, 512, 1},
        {"buffer-equal-to-need-10", 10752, 512, 9},
        {"buffer-above-need-10", 10753, 512, 10},
        // No overflow, however long the lines.
        {"huge-slot", 32767, 40000, 1},
        {"largest-slot", 32767, 0xFFFFFFFFu, 1},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(orvsort::merge_order(c.buffer, c.slot, orvsort::SortLimits{}), c.nway);
    }
}

// Names are "srt" plus letters counting from index 1: 676 two-letter names, then three letters
// starting again at "aaa", so 703 is 26 past 677 and reads "aba".
TEST(TempName, FirstTwoLettersThenLongerNames) {
    const std::pair<uint32_t, const char*> cases[] = {
        {1, "srtaa"},    {2, "srtab"},      {26, "srtaz"},      {27, "srtba"},
        {52, "srtbz"},   {676, "srtzz"},    {677, "srtaaa"},    {678, "srtaab"},
        {703, "srtaba"}, {18252, "srtzzz"}, {18253, "srtaaaa"},
    };
    for (const auto& [index, name] : cases) {
        EXPECT_EQ(orvsort::temp_name(index), name) << index;
    }
}

// Checks the first 40000 indices for uniqueness, a length of at most eight characters and
// lowercase letters only after the "srt" prefix.
TEST(TempName, DistinctAndDosSizedForManyRuns) {
    std::set<std::string> seen;
    for (uint32_t i = 1; i <= 40000; ++i) {
        const std::string n = orvsort::temp_name(i);
        ASSERT_TRUE(seen.insert(n).second) << n;
        ASSERT_LE(n.size(), 8u);
        ASSERT_EQ(n.find_first_not_of("abcdefghijklmnopqrstuvwxyz", 3), std::string::npos);
    }
    // Five letters are the last that fit eight characters.
    EXPECT_EQ(orvsort::temp_name(676 + 17576 + 456976 + 11881376), "srtzzzzz");
    // The four sums are the counts of two- to five-letter names; one index further needs six
    // letters, nine characters in all.
    EXPECT_EQ(orvsort::temp_name(676 + 17576 + 456976 + 11881376 + 1), "srtaaaaaa");
}

// Equal when both have the same length and every step matches in first, last and target.
bool same_steps(const std::vector<MergeStep>& a, const std::vector<MergeStep>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].first != b[i].first || a[i].last != b[i].last || a[i].target != b[i].target) {
            return false;
        }
    }
    return true;
}

// Writes each step as "{first,last->target} " so a failing case shows the plan it got.
std::string show(const std::vector<MergeStep>& steps) {
    std::string s;
    for (const MergeStep& m : steps) {
        s += "{" + std::to_string(m.first) + "," + std::to_string(m.last) + "->" +
             std::to_string(m.target) + "} ";
    }
    return s;
}

TEST(PlanMerges, Cases) {
    struct Case {
        const char* id;
        uint32_t runs;
        int nway;
        std::vector<MergeStep> steps;
    };
    // In the first case, the partial merge of 7 leaves 19 files, a full merge of 10 leaves 10, and
    // those ten are merged into the input (target 0).
    const Case cases[] = {
        // 25 mod 9 = 7: runs 1-7 into 26, 8-17 into 27, 18-27 into the input.
        {"twenty-five-runs", 25, 10, {{1, 7, 26}, {8, 17, 27}, {18, 27, 0}}},
        {"no-runs", 0, 10, {}},
        {"one-run", 1, 10, {{1, 1, 0}}},
        {"one-run-order-one", 1, 1, {{1, 1, 0}}},
        {"exactly-nway", 10, 10, {{1, 10, 0}}},
        {"nway-plus-one", 11, 10, {{1, 2, 12}, {3, 12, 0}}},
        // 19 mod 9 = 1: no partial merge is needed.
        {"k-is-one", 19, 10, {{1, 10, 20}, {11, 20, 0}}},
        // 18 mod 9 = 0: k = 9.
        {"k-is-nway-minus-one", 18, 10, {{1, 9, 19}, {10, 19, 0}}},
        {"pairs", 4, 2, {{1, 2, 5}, {3, 4, 6}, {5, 6, 0}}},
        {"three-by-pairs", 3, 2, {{1, 2, 4}, {3, 4, 0}}},
    };
    for (const Case& c : cases) {
        const std::vector<MergeStep> got = orvsort::plan_merges(c.runs, c.nway);
        EXPECT_TRUE(same_steps(got, c.steps)) << c.id << ": " << show(got);
    }
}

TEST(PlanMerges, EveryRunMergedOnceAndLaterPassesFull) {
    for (int nway = 2; nway <= 10; ++nway) {
        for (uint32_t runs = 1; runs <= 800; ++runs) {
            const std::vector<MergeStep> steps = orvsort::plan_merges(runs, nway);
            SCOPED_TRACE("runs=" + std::to_string(runs) + " nway=" + std::to_string(nway));
            ASSERT_FALSE(steps.empty());
            // Each non-final step adds one file, so file numbers stay below runs plus the number
            // of steps, and this vector can count every one of them.
            std::vector<int> merged(runs + steps.size() + 1, 0);
            uint32_t next = runs + 1;
            for (size_t i = 0; i < steps.size(); ++i) {
                const MergeStep& m = steps[i];
                const bool last = i + 1 == steps.size();
                // Intermediate files are numbered one after another from runs + 1; only the last
                // step writes the input.
                ASSERT_EQ(m.target, last ? 0u : next++);
                ASSERT_LE(m.first, m.last);
                ASSERT_LT(m.last, next);
                const uint32_t width = m.last - m.first + 1;
                ASSERT_LE(width, static_cast<uint32_t>(nway));
                // Once more runs than the order exist, every step after the first merges exactly
                // nway files, so only the first may be partial.
                if (runs > static_cast<uint32_t>(nway) && i > 0) {
                    ASSERT_EQ(width, static_cast<uint32_t>(nway)); // full passes
                }
                for (uint32_t r = m.first; r <= m.last; ++r) {
                    ++merged[r];
                }
            }
            // Every run and every intermediate file is read by exactly one step: none is dropped
            // or merged twice.
            for (uint32_t r = 1; r < next; ++r) {
                ASSERT_EQ(merged[r], 1) << "file " << r;
            }
        }
    }
}

} // namespace
