// The relationship tables and walks of the subgroup-flags screen, flagging
// the levels reached, and clearing flags, on small families made for each
// rule; and both on a name list of 9,999 people.
#include "planner/flags_screen.h"
#include "planner/relations.h"
#include "planner_fixture.h"

#include <chrono>
#include <filesystem>

using orvtest::crlf;
using orvtest::read_file;
using orvtest::write_file;

namespace {

namespace fs = std::filesystem;

// Releases the relation tables before the base teardown, because load_relations keeps tables
// already loaded and would otherwise hand one test's family on to the next.
class FlagsTest : public PlannerTest {
  protected:
    void TearDown() override {
        release_relations();
        PlannerTest::TearDown();
    }
};

// One GEN record: a person's number and the numbers of the father and mother, where an empty
// string means that parent is unknown.
struct Parents {
    const char* number;
    const char* father;
    const char* mother;
};

// Replaces SAMPLE.GEN with one gen_line per person, in the order given, with the Father and Mother
// fields. Tables already loaded only see the new file after release_relations and a fresh load.
void write_records(std::initializer_list<Parents> people) {
    std::string gen;
    for (const Parents& p : people) {
        gen += gen_line(p.number, {{Father, p.father}, {Mother, p.mother}});
    }
    write_file("SAMPLE.GEN", gen);
}

// "number:level" for every number with a level, in ascending order.
std::string levels(std::initializer_list<const char*> numbers) {
    // Numbers whose relation_level is 0 are left out, and the output follows the order of the
    // arguments, so callers list them ascending. After a walk down from 1 over the record {3: 1,
    // 2}, levels({"1", "3"}) gives "1:1 3:2".
    std::string out;
    for (const char* n : numbers) {
        if (unsigned l = relation_level(n)) {
            out += std::string(out.empty() ? "" : " ") + n + ":" + std::to_string(l);
        }
    }
    return out;
}

} // namespace

// The start takes level 1 and each generation one more. reached counts every marking after the
// start, so a person marked twice counts twice: in ancestor-along-two-lines, 4 and 3 are marked
// from 5, then 3 again through 4, which makes 3. In loop, 2, 1 and 2 again get levels 2 to 4.
TEST_F(FlagsTest, WalksMarkGenerationByGeneration) {
    struct Case {
        const char* id;
        std::initializer_list<Parents> family;
        unsigned start;
        Direction direction;
        unsigned reached;
        const char* levels;
    } cases[] = {
        {"descendants",
         {{"3", "1", "2"}, {"4", "1", "2"}, {"5", "3", ""}, {"6", "", "5"}},
         1,
         Direction::Descendants,
         4,
         "1:1 3:2 4:2 5:3 6:4"},
        // 2's children are scanned in number order; 3 was reached through 1,
        // so the scan of 2 stops there and 5 is left to its father, who has
        // none.
        {"descendants-scan-stops-at-a-child-reached",
         {{"1", "10", ""}, {"2", "10", ""}, {"3", "1", "2"}, {"4", "1", "2"}, {"5", "", "2"}},
         10,
         Direction::Descendants,
         4,
         "1:2 2:2 3:3 4:3 10:1"},
        {"ancestors",
         {{"5", "3", "4"}, {"3", "1", "2"}, {"4", "", "6"}},
         5,
         Direction::Ancestors,
         5,
         "1:3 2:3 3:2 4:2 5:1 6:3"},
        // 3 is the father and, through 4, the grandfather of 5: marked twice,
        // he keeps the level of the longer line.
        {"ancestor-along-two-lines",
         {{"5", "3", "4"}, {"4", "3", ""}},
         5,
         Direction::Ancestors,
         3,
         "3:3 4:2 5:1"},
        {"parents-unknown", {{"5", "", ""}}, 5, Direction::Ancestors, 0, "5:1"},
        {"nobody", {{"5", "3", "4"}}, 0, Direction::Ancestors, 0, ""},
        // Numbers from 32768 are outside the tables: such a record is not
        // loaded, and such a parent is nobody.
        {"outside-the-tables",
         {{"40000", "1", ""}, {"2", "1", ""}, {"3", "32768", "1"}},
         1,
         Direction::Descendants,
         2,
         "1:1 2:2 3:2"},
        // Links that go round a loop: the walk stops after as many
        // generations as there are records, plus one.
        {"loop", {{"1", "2", ""}, {"2", "1", ""}}, 1, Direction::Ancestors, 3, "1:3 2:4"},
    };
    // Each case rewrites SAMPLE.GEN and releases first, because a load over tables still held
    // keeps the earlier family.
    for (const Case& c : cases) {
        write_records(c.family);
        release_relations();
        ASSERT_GT(load_relations(), 0u) << c.id;
        // The callback receives running totals as the walk goes. Only the last one is checked,
        // against reached.
        std::vector<unsigned> totals;
        EXPECT_EQ(walk_relatives(c.start, c.direction, [&](unsigned t) { totals.push_back(t); }),
                  c.reached)
            << c.id;
        // 10 and 40000 are listed as well, so a level wrongly given to 40000 in outside-the-tables
        // would show up as a mismatch.
        EXPECT_EQ(levels({"1", "2", "3", "4", "5", "6", "10", "40000"}), c.levels) << c.id;
        // A walk from 0 is not required to report any total, so the callback check applies only to
        // real starts.
        if (c.start != 0) {
            ASSERT_FALSE(totals.empty()) << c.id;
            EXPECT_EQ(totals.back(), c.reached) << c.id << ": the last total shown";
        }
    }
}

TEST_F(FlagsTest, EveryWalkStartsFromClearedLevels) {
    write_records({{"3", "1", "2"}});
    ASSERT_GT(load_relations(), 0u);
    walk_relatives(1, Direction::Descendants);
    EXPECT_EQ(levels({"1", "3"}), "1:1 3:2");
    // The walk from 0 must still wipe the levels left by the walk from 1.
    walk_relatives(0, Direction::Descendants);
    EXPECT_EQ(levels({"1", "3"}), "") << "a walk from nobody leaves nobody reached";
}

TEST_F(FlagsTest, TablesLoadedOncePerVisit) {
    write_records({{"3", "1", "2"}, {"4", "1", "2"}});
    EXPECT_EQ(load_relations(), 2u);
    write_records({{"5", "1", "2"}});
    EXPECT_EQ(load_relations(), 1u) << "the tables of the first SET are used again";
    // Without a release the walk runs on the first family, so 5 stays unreached. After the release
    // the new file is read, and only 5 descends from 1.
    walk_relatives(1, Direction::Descendants);
    EXPECT_EQ(levels({"3", "4", "5"}), "3:2 4:2");
    release_relations();
    EXPECT_EQ(load_relations(), 1u);
    walk_relatives(1, Direction::Descendants);
    EXPECT_EQ(levels({"3", "4", "5"}), "5:2");
}

TEST_F(FlagsTest, LoadFailures) {
    // Each queued <snap><Enter> captures one message and dismisses it. snaps[0] and snaps[1] must
    // match the failed open and the failed allocation, in that order.
    keys("<snap><Enter><snap><Enter>");
    EXPECT_EQ(load_relations(), 0u) << "no records file";
    write_file("SAMPLE.GEN", "");
    EXPECT_EQ(load_relations(), 0u) << "no records";
    // Released so that the next load reads the file anew rather than any tables kept from before.
    release_relations();
    write_records({{"3", "1", "2"}});
    dos::faults().free_memory_bytes = 100000; // one table of 64 KB, not two
    EXPECT_EQ(load_relations(), 0u);
    const auto& snaps = con::headless_snaps();
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_NE(snaps[0].find("CANNOT OPEN:"), std::string::npos);
    EXPECT_NE(snaps[0].find("SAMPLE.GEN"), std::string::npos);
    EXPECT_NE(snaps[1].find("CANNOT ALLOCATE BUFFER"), std::string::npos);
}

// The cases expect a person to be flagged when the level plus one is a multiple of the modulus.
// Modulus 3 flags levels 2 and 5, modulus 4 flags levels 3 and 7, modulus 10 flags none of 1 to 7,
// and modulus 1 flags all of them.
TEST_F(FlagsTest, LevelsFlaggedByTheGenerationsToSkip) {
    // A line of seven generations: 1 -> 2 -> ... -> 7, level n for n.
    write_records({{"2", "1", ""},
                   {"3", "2", ""},
                   {"4", "3", ""},
                   {"5", "4", ""},
                   {"6", "5", ""},
                   {"7", "6", ""}});
    // Name list lines are name|number|year| with an empty flag. The list is rewritten before each
    // case, because write_level_flags changes it in place.
    std::string names;
    for (int n = 1; n <= 7; ++n) {
        names += "P" + std::to_string(n) + "|" + std::to_string(n) + "|1900|\r\n";
    }
    ASSERT_GT(load_relations(), 0u);
    walk_relatives(1, Direction::Descendants);
    struct Case {
        unsigned modulus;
        const char* flagged;
    } cases[] = {{1, "1234567"}, {2, "1357"}, {3, "25"}, {4, "37"}, {10, ""}};
    for (const Case& c : cases) {
        write_file("SAMPLE.NAM", names);
        write_level_flags("x", c.modulus);
        std::string expected;
        for (int n = 1; n <= 7; ++n) {
            // flagged lists the expected levels as single digits, which works only while levels
            // stay below 10.
            const bool on = std::string(c.flagged).find(char('0' + n)) != std::string::npos;
            expected += "P" + std::to_string(n) + "|" + std::to_string(n) + "|1900|" +
                        (on ? "x" : "") + "\r\n";
        }
        EXPECT_EQ(read_file("SAMPLE.NAM"), expected) << c.modulus;
    }
}

TEST_F(FlagsTest, LineWithoutAFlagGetsAnEmptyOne) {
    // Not the flag of the line before it.
    write_records({{"2", "1", ""}});
    ASSERT_GT(load_relations(), 0u);
    // The walk gives Bob (2) level 1, Ann (1) level 2, and leaves Cy without a level.
    walk_relatives(2, Direction::Ancestors);
    write_file("SAMPLE.NAM", "Ann|1|1850|Q\r\nBob|2|1880\r\nCy|3|1890\r\n");
    write_level_flags("x", 2); // level 1 (Bob) only
    // Ann is level 2, which modulus 2 does not flag, so she keeps her Q. Cy has no level and no
    // flag field, so his line ends with an empty one.
    EXPECT_EQ(read_file("SAMPLE.NAM"), crlf("Ann|1|1850|Q\nBob|2|1880|x\nCy|3|1890|\n"));
}

TEST_F(FlagsTest, NoRoomForTheCopyLeavesTheNameList) {
    write_records({{"2", "1", ""}});
    ASSERT_GT(load_relations(), 0u);
    walk_relatives(2, Direction::Ancestors);
    const std::string names = crlf("Ann|1|1850|\nBob|2|1880|\n");
    write_file("SAMPLE.NAM", names);
    // With no free disk the copy cannot be made. The name list must come through byte for byte,
    // and no NAME.TMP may be left behind.
    dos::faults().disk_free_bytes = 0;
    write_level_flags("x", 1);
    EXPECT_EQ(read_file("SAMPLE.NAM"), names);
    EXPECT_FALSE(fs::exists("NAME.TMP"));
}

// Cy's line lacks the year field and Dot's lacks its line end. After any clear, both come out with
// every field and a CRLF. Letters are compared with case: clearing a leaves Ann's A in place.
TEST_F(FlagsTest, ClearingKeepsEveryLineAndItsFields) {
    struct Case {
        const char* id;
        const char* keys;
        const char* after;
    } cases[] = {
        {"all", "<Enter>", "Ann|1|1850|\nBob|2|1880|\nCy|3||\nDot|4|1900|\n"},
        {"only-a", "N<Enter>a<Enter>", "Ann|1|1850|A\nBob|2|1880|\nCy|3||\nDot|4|1900|\n"},
        {"only-A", "N<Enter>A<Enter>", "Ann|1|1850|\nBob|2|1880|a\nCy|3||\nDot|4|1900|\n"},
    };
    for (const Case& c : cases) {
        write_file("SAMPLE.NAM", "Ann|1|1850|A\r\nBob|2|1880|a\r\nCy|3|\r\nDot|4|1900");
        // Enter alone clears every flag, while N followed by a letter clears only that flag.
        keys(c.keys);
        clear_flags();
        EXPECT_EQ(read_file("SAMPLE.NAM"), crlf(c.after)) << c.id;
        EXPECT_FALSE(fs::exists("CLEAR.TMP")) << c.id;
    }
}

TEST_F(FlagsTest, ClearingAMissingNameListSaysSo) {
    // Enter answers the question, and the snap captures the open error before Enter dismisses it.
    // The missing list must not be created.
    keys("<Enter><snap><Enter>");
    clear_flags();
    ASSERT_EQ(con::headless_snaps().size(), 1u);
    EXPECT_NE(con::headless_snaps()[0].find("CANNOT OPEN:"), std::string::npos);
    EXPECT_FALSE(fs::exists("SAMPLE.NAM"));
    EXPECT_FALSE(fs::exists("CLEAR.TMP"));
}

TEST_F(FlagsTest, NineThousandNineHundredNinetyNinePeople) {
    // Person n is the child of n / 2: everybody descends from person 1, in
    // 14 generations.
    std::string gen;
    std::string names;
    for (int n = 1; n <= 9999; ++n) {
        const std::string num = std::to_string(n);
        gen += gen_line(num, {{Father, n > 1 ? std::to_string(n / 2) : ""}});
        names += "Person " + num + "|" + num + "|1900|\r\n";
    }
    write_file("SAMPLE.GEN", gen);
    write_file("SAMPLE.NAM", names);
    // The time limit covers the load, both walks and the rewrite of the name list.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(load_relations(), 9999u);
    // Every one of the 9999 people except the start is reached going down.
    EXPECT_EQ(walk_relatives(1, Direction::Descendants), 9998u);
    // Modulus 1 flags every reached person, so each of the 9999 lines gains exactly one x.
    write_level_flags("x", 1);
    // Going up from 9999 passes 4999, 2499, 1249 and so on down to 1, which is 13 ancestors.
    EXPECT_EQ(walk_relatives(9999, Direction::Ancestors), 13u);
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0);
    const std::string after = read_file("SAMPLE.NAM");
    EXPECT_EQ(after.size(), names.size() + 9999);
    EXPECT_EQ(after.substr(after.size() - 25), "Person 9999|9999|1900|x\r\n");
}
