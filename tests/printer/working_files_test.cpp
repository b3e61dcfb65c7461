// The printer's working files: the start-up preparation of "GEN.TMP" and
// "GRP1.TMP", the check-list test, children lists and the descendants
// files with their generation markers and limit.
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/dos_faults.h"
#include "printer/working_files.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "tests/support/console_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;

namespace {

// Fixture for every test below: each runs in its own TempDir with the DOS fault switches cleared
// and the caches and working-file tables emptied. The configuration is reset with the base name
// "DB", and derive_base_files runs after it, so the tests below use record files named DB.GEN and
// DB.NAM.
struct WorkingFilesTest : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        dos::reset_faults();
        free_caches();
        // Tables kept from earlier calls, such as the lists read by is_listed, must not carry over
        // into the next test.
        forget_working_file_tables();
        suite_config = SuiteConfig{};
        suite_config.base_name = "DB";
        derive_base_files();
        orvtest::fresh_console();
        // descendant_counter is global and grows with every child found, so the tests compare it
        // as a total from zero.
        descendant_counter = 0;
    }
    void TearDown() override {
        // Without this reset, a disk-space limit set by one test would make file creation fail in
        // the next test.
        dos::reset_faults();
        forget_working_file_tables();
    }
};

// A record line with number, father and mother; the other fields empty.
std::string rec(const std::string& number, const std::string& father,
                const std::string& mother = "") {
    // The father is the sixth field and the mother the seventh, and the last field is "M". For
    // example, rec("2", "1", "9") gives "2|||||1|9|||...|M".
    return number + "|||||" + father + "|" + mother + "|||||||||||||||||M\n";
}

// Runs list_children into OUT.TMP, returns its count and hands back the lines it wrote.
int children_of(const std::string& parent, int generation, std::string& lines) {
    int n;
    {
        // The stream lives only in this block, so OUT.TMP is closed before read_file reads it.
        dos::StreamPtr out = dos::open("OUT.TMP", "w");
        n = list_children(*out, parent, generation);
    }
    lines = read_file("OUT.TMP");
    return n;
}

} // namespace

// Each GEN.TMP line loses its eight-digit key and the "|" after it, and a line with no "|" becomes
// empty. GRP.TMP couples lose their leading zeros, so 00001 becomes 1, and the three repeats of
// 1|2 (adjacent here) give one line.
TEST_F(WorkingFilesTest, PreparationDropsTheKeysAndWritesEachCoupleOnce) {
    write_file("GEN.TMP", crlf("00000000|5|||||1|2|||||||||||||||||F\n"
                               "19000112|1|12 JAN 1900|BOSTON||||||||||||||||||||||M\n"
                               "KEYONLY\n"
                               "19500000|9|1950|\tTAB||||||||||||||||||||||") +
                              "\x81\r\n");
    write_file("GRP.TMP", crlf("00001|00002\n00001|00002\n00001|00002\n00001|00003\n"
                               "00010|00020\n00010|00020\n"));
    prepare_printer_files();
    EXPECT_EQ(read_file("GEN.TMP"), crlf("5|||||1|2|||||||||||||||||F\n"
                                         "1|12 JAN 1900|BOSTON||||||||||||||||||||||M\n"
                                         "\n"
                                         "9|1950|\tTAB||||||||||||||||||||||") +
                                        "\x81\r\n");
    // GEN1.TMP is the scratch copy made while GEN.TMP is rewritten, and it must be gone once the
    // preparation ends.
    EXPECT_FALSE(dos::is_file("GEN1.TMP"));
    EXPECT_EQ(read_file("GRP1.TMP"), crlf("1|2\n1|3\n10|20\n"));
    EXPECT_TRUE(dos::is_file("GRP.TMP")) << "left for the clean-up";
}

// A GEN.TMP line without a line end is still copied and gets CR LF. A GRP.TMP couple without one
// is dropped.
TEST_F(WorkingFilesTest, PreparationCopiesALastLineWithoutLineEnd) {
    write_file("GEN.TMP", "00000000|5|A");
    write_file("GRP.TMP", "00001|00002\r\n00003|00004");
    prepare_printer_files();
    EXPECT_EQ(read_file("GEN.TMP"), "5|A\r\n");
    EXPECT_EQ(read_file("GRP1.TMP"), "1|2\r\n") << "a couple cut short is not used";
}

TEST_F(WorkingFilesTest, PreparationWithMissingOrFailingFiles) {
    // No GEN.TMP: the couples are still made.
    write_file("GRP.TMP", crlf("00001|00002\n"));
    prepare_printer_files();
    EXPECT_FALSE(dos::is_file("GEN.TMP"));
    EXPECT_EQ(read_file("GRP1.TMP"), crlf("1|2\n"));

    // No room for GEN1.TMP: GEN.TMP keeps its keys and no couple list is made.
    dos::remove_file("GRP1.TMP");
    write_file("GEN.TMP", crlf("19000000|1||||||||||||||||||||||||M\n"));
    // Only 10 free bytes are reported, so GEN1.TMP cannot be created.
    dos::faults().disk_free_bytes = 10;
    prepare_printer_files();
    EXPECT_EQ(read_file("GEN.TMP"), crlf("19000000|1||||||||||||||||||||||||M\n"));
    EXPECT_FALSE(dos::is_file("GRP1.TMP"));
}

// Each table line is read as one or two integers. "0034" lists 34, and "5|7" lists both 5 and 7.
// Leading zeros in the number asked for are ignored too.
TEST_F(WorkingFilesTest, IsListedComparesNumbersAsIntegers) {
    const struct {
        const char* number;
        bool listed;
    } cases[] = {{"12", true}, {"0012", true}, {"34", true},       {"5", true},    {"7", true},
                 {"8", false}, {"123", false}, {"1234567", false}, {"12345", true}};
    // Both file names must give the same answers. The tables are forgotten before each file is
    // written, so every file is read fresh.
    for (const char* file : {"GENCK.TMP", "OTHER.TMP"}) {
        forget_working_file_tables();
        write_file(file, crlf("12\n0034\n5|7\n123456\n"));
        for (const auto& c : cases) {
            EXPECT_EQ(is_listed(c.number, file), c.listed) << c.number << " in " << file;
        }
        // A file that does not exist lists no number.
        EXPECT_FALSE(is_listed("12", "MISSING.TMP"));
    }
}

// A child is any GEN.TMP record whose father or mother field equals the parent text. Children come
// out in record order as the generation in five digits, "|", then the child.
TEST_F(WorkingFilesTest, ChildrenInRecordOrderWithTheirCounts) {
    write_file("GEN.TMP", crlf(rec("2", "1", "9") + rec("3", "8", "1") + rec("4", "1", "1") +
                               rec("5", "01") + rec("6", "1")));
    std::string lines;
    EXPECT_EQ(children_of("1", 3, lines), 4);
    // Record 4 has 1 as both father and mother but is listed once. Record 5's father "01" does not
    // match "1".
    EXPECT_EQ(lines, crlf("00003|2\n00003|3\n00003|4\n00003|6\n"));
    EXPECT_EQ(children_of("9", 1, lines), 1);
    EXPECT_EQ(lines, crlf("00001|2\n"));
    EXPECT_EQ(children_of("7", 2, lines), 0);
    EXPECT_EQ(lines, "");
    EXPECT_EQ(children_of("01", 2, lines), 1) << "the parent is compared as text";
    // Each call appends "parent|count" to CHILDREN.TMP, even when the count is 0.
    EXPECT_EQ(read_file("CHILDREN.TMP"), crlf("1|4\n9|1\n7|0\n01|1\n"));
    // 4 + 1 + 0 + 1 children found over the four calls.
    EXPECT_EQ(descendant_counter, 6);
}

// GEN.TMP is absent, so the record file DB.GEN is read, and its order (6 before 2) is kept.
TEST_F(WorkingFilesTest, WithoutGenTmpChildrenComeFromTheRecordFile) {
    write_file("DB.GEN", crlf(rec("6", "1") + rec("2", "1") + "7|||"));
    std::string lines;
    EXPECT_EQ(children_of("1", 1, lines), 2);
    EXPECT_EQ(lines, crlf("00001|6\n00001|2\n"));
}

// The return value is the number of generation levels listed: 0 to 3 here gives 4. DESC.TMP holds
// each person followed at once by their own descendants. Person 6 is found through its mother
// field.
TEST_F(WorkingFilesTest, CollectWithMarkersListsDescendantsDepthFirst) {
    // 1 has 2 and 3; 2 has 4 and 5; 3 has 6; 4 has 7 (birth order as listed).
    write_file("DB.NAM", crlf("ROOT|1|\n"));
    write_file("GEN.TMP", crlf(rec("1", "") + rec("2", "1") + rec("3", "1") + rec("4", "2") +
                               rec("6", "", "3") + rec("5", "2") + rec("7", "4")));
    // With markers on, the old CHILDREN.TMP content is replaced.
    write_file("CHILDREN.TMP", "OLD\r\n");
    EXPECT_EQ(collect_descendants("1", true), 4);
    const std::string tree =
        crlf("00000|1\n00001|2\n00002|4\n00003|7\n00002|5\n00001|3\n00002|6\n");
    EXPECT_EQ(read_file("DESC.TMP"), tree);
    // The passes leave their lists in DESC.TMP and DESC1.TMP. The last pass finds no new child, so
    // both end with the same tree.
    EXPECT_EQ(read_file("DESC1.TMP"), tree) << "the last pass only copied";
    // Each "0|g" starts pass g, followed by "parent|count" for every person of the generation
    // before, in DESC.TMP order. For example, pass 3 holds 4|1, 5|0, 6|0.
    EXPECT_EQ(read_file("CHILDREN.TMP"),
              crlf("0|1\n1|2\n0|2\n2|2\n3|1\n0|3\n4|1\n5|0\n6|0\n0|4\n7|0\n"));
    // Six descendants: 2, 3, 4, 5, 6 and 7. The root is not counted.
    EXPECT_EQ(descendant_counter, 6);
}

TEST_F(WorkingFilesTest, CollectWithoutMarkersAppendsCountsOnly) {
    write_file("GEN.TMP", crlf(rec("2", "1") + rec("3", "2")));
    write_file("CHILDREN.TMP", crlf("OLD\n"));
    // Without markers, the "parent|count" lines are appended after the old content, and no "0|g"
    // line is written.
    EXPECT_EQ(collect_descendants("1", false), 3);
    EXPECT_EQ(read_file("DESC.TMP"), crlf("00000|1\n00001|2\n00002|3\n"));
    EXPECT_EQ(read_file("CHILDREN.TMP"), crlf("OLD\n1|1\n2|1\n3|0\n"));
    EXPECT_EQ(descendant_counter, 2);
}

TEST_F(WorkingFilesTest, CollectRootWithoutChildren) {
    write_file("GEN.TMP", crlf(rec("1", "")));
    // A root with no children is one level. Its pass 1 still writes "0|1" and "1|0".
    EXPECT_EQ(collect_descendants("1", true), 1);
    EXPECT_EQ(read_file("DESC.TMP"), crlf("00000|1\n"));
    EXPECT_EQ(read_file("CHILDREN.TMP"), crlf("0|1\n1|0\n"));
}

// Person 1 heads a chain 42 people long. Only generations 0 to 31 are kept, so 32 levels are
// returned and person 32's child is never looked for.
TEST_F(WorkingFilesTest, CollectStopsAtThirtyTwoGenerations) {
    // A line of 41 generations: person n + 1 is the child of n.
    std::string gen;
    for (int n = 1; n <= 41; ++n) {
        gen += rec(std::to_string(n + 1), std::to_string(n));
    }
    write_file("GEN.TMP", crlf(gen));
    EXPECT_EQ(collect_descendants("1", true), 32);
    std::string tree;
    std::string counts = "0|1\n1|1\n";
    for (int g = 0; g < 32; ++g) {
        char line[32];
        // The generation is padded to five digits, as in the "00031|32" line for the last kept
        // generation.
        std::snprintf(line, sizeof line, "%05d|%d\n", g, g + 1);
        tree += line;
        // Together with the starting "0|1" and "1|1", this gives passes 1 to 31, each with one
        // parent having one child. Person 32 never gets a count line.
        if (g >= 1 && g <= 30) {
            counts += "0|" + std::to_string(g + 1) + "\n" + std::to_string(g + 1) + "|1\n";
        }
    }
    EXPECT_EQ(read_file("DESC.TMP"), crlf(tree));
    EXPECT_EQ(read_file("CHILDREN.TMP"), crlf(counts));
    // Persons 2 to 32 are found, which makes 31.
    EXPECT_EQ(descendant_counter, 31);
}

TEST_F(WorkingFilesTest, CollectWithoutRoomForTheDescendantsFile) {
    write_file("DB.NAM", crlf("ROOT|1|\n"));
    write_file("GEN.TMP", crlf(rec("2", "1")));
    // 100 free bytes are too few to create DESC.TMP, so nothing is collected and 0 comes back.
    dos::faults().disk_free_bytes = 100;
    EXPECT_EQ(collect_descendants("1", false), 0);
    EXPECT_FALSE(dos::is_file("DESC.TMP"));
}

TEST_F(WorkingFilesTest, ExtendWithMissingInputOrUncreatableOutput) {
    // A missing input list gives 0 and makes no output file.
    EXPECT_EQ(extend_descendants("NONE.TMP", "DESC1.TMP", 2), 0);
    EXPECT_FALSE(dos::is_file("DESC1.TMP"));
    write_file("DESC.TMP", crlf("00000|1\n"));
    write_file("GEN.TMP", crlf(rec("2", "1")));
    // The child of 1 is written after its parent at generation 00001, and the count of new
    // children (1) is returned.
    EXPECT_EQ(extend_descendants("DESC.TMP", "DESC1.TMP", 1), 1);
    EXPECT_EQ(read_file("DESC1.TMP"), crlf("00000|1\n00001|2\n"));
    // The one Enter in the script is there for the box shown when the output cannot be opened.
    orvtest::fresh_console("<Enter>");
    EXPECT_EQ(extend_descendants("DESC.TMP", "NODIR/DESC1.TMP", 1), 0);
    // The output's directory does not exist. The call returns 0, and a CANNOT OPEN box takes the
    // waiting Enter.
    EXPECT_EQ(con::keys_left(), 0u) << "the CANNOT OPEN box waited for its key";
}
