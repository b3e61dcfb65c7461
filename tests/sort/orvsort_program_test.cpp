// The real ORVSORT program, run headless: the command line, the space
// check, memory from the environment, the error boxes as the user sees them
// (a <snap> of the screen while the box waits for its key), exit statuses
// and the files left behind.
#include "tests/sort/sort_test_util.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orvtest::read_file;
using orvtest::write_file;
using sorttest::dos_lines;
using sorttest::dos_text;
using sorttest::sorted_signed;
using sorttest::temp_files;

class OrvsortProgram : public ::testing::Test {
  protected:
    orvtest::TempDir dir;

    int run(const std::vector<std::string>& args, std::vector<std::string> env = {}) {
        std::filesystem::remove("SCREEN.TXT");
        env.push_back("ORV_SCREEN=" + (dir.path() / "SCREEN.TXT").string());
        return orvtest::run_program("ORVSORT", args, env);
    }

    // Runs with a key script that takes a snap when the box waits for its
    // key (the exhausted script then answers Esc); returns the snap.
    std::string run_for_box(const std::vector<std::string>& args, std::vector<std::string> env,
                            int expected_status = 255) {
        write_file("KEYS.TXT", "<snap>");
        env.push_back("ORV_KEYS=" + (dir.path() / "KEYS.TXT").string());
        EXPECT_EQ(run(args, env), expected_status);
        const std::string screens = read_file("SCREEN.TXT");
        return screens.substr(0, screens.find("----\n"));
    }
};

TEST_F(OrvsortProgram, SortsInPlace) {
    write_file("GEN.TMP", "B\r\nA\r\nAB\r\na\r\n\xC8\r\n");
    EXPECT_EQ(run({"GEN.TMP"}), 0);
    EXPECT_EQ(read_file("GEN.TMP"), "\xC8\r\nA\r\nAB\r\nB\r\na\r\n");
    EXPECT_TRUE(temp_files().empty());
}

TEST_F(OrvsortProgram, ManyRunsAndPassesInLittleMemory) {
    // 3000 bytes of memory: runs of about 70 lines, merged two at a time.
    const std::vector<std::string> lines =
        sorttest::random_lines(3000, 0, 40, sorttest::kLetters, 21);
    write_file("TIME.TMP", dos_text(lines));
    EXPECT_EQ(run({"TIME.TMP"}, {"ORV_FREE_MEMORY=3000"}), 0);
    EXPECT_EQ(read_file("TIME.TMP"), dos_text(sorted_signed(lines)));
    EXPECT_TRUE(temp_files().empty());
}

TEST_F(OrvsortProgram, ProgressDisplayWithASecondArgument) {
    write_file("NAMES.TMP", "b\r\na\r\n");
    EXPECT_EQ(run({"NAMES.TMP", "5"}), 0);
    EXPECT_EQ(read_file("NAMES.TMP"), "a\r\nb\r\n");
    // The counter, 3 at the end, from the top left corner: 14 open faces
    // and two filled ones.
    const std::string screen = read_file("SCREEN.TXT");
    std::string expected;
    for (int i = 0; i < 14; ++i) {
        expected += "\u263A";
    }
    expected += "\u263B\u263B";
    EXPECT_EQ(screen.substr(0, expected.size()), expected);
}

TEST_F(OrvsortProgram, ArgumentsOtherThanExactlyTwoShowNoCounter) {
    write_file("NAMES.TMP", "b\r\na\r\n");
    EXPECT_EQ(run({"NAMES.TMP", "5", "extra"}), 0);
    EXPECT_EQ(read_file("NAMES.TMP"), "a\r\nb\r\n");
    EXPECT_EQ(read_file("SCREEN.TXT").find("\u263A"), std::string::npos);
    // Not a positive number: no display either (it would divide by it).
    EXPECT_EQ(run({"NAMES.TMP", "0"}), 0);
    EXPECT_EQ(read_file("SCREEN.TXT").find("\u263A"), std::string::npos);
}

TEST_F(OrvsortProgram, NoFileNamedEndsAt255WithoutABox) {
    write_file("KEYS.TXT", "<snap>");
    EXPECT_EQ(run({}, {"ORV_KEYS=" + (dir.path() / "KEYS.TXT").string()}), 255);
    EXPECT_EQ(read_file("SCREEN.TXT"), ""); // the screen was never touched
}

struct BoxCase {
    const char* id;
    std::string text; // of the file to sort; empty: no file
    std::vector<std::string> env;
    std::vector<const char*> lines; // the box's four lines, in order
};

TEST_F(OrvsortProgram, ErrorBoxes) {
    const BoxCase cases[] = {
        {"missing", "", {}, {"SORT ERROR:", "Can't open", "F.TMP", "Type ENTER to continue..."}},
        {"unterminated",
         "b\r\na",
         {},
         {"SORT ERROR:", "Incorrect file format", "F.TMP", "Type ENTER to continue..."}},
        {"too-large",
         std::string(200, 'x') + "\r\n",
         {"ORV_FREE_MEMORY=100"},
         {"SORT ERROR:", "File too large", "F.TMP", "Type ENTER to continue..."}},
        {"no-memory",
         "a\r\n",
         {"ORV_FREE_MEMORY=0"},
         {"SORT ERROR:", "Cannot allocate sort buffer", "Type ENTER to continue..."}},
        {"no-temporary-file",
         "a\r\n",
         {"ORV_FAIL_OPEN=1"},
         {"SORT ERROR:", "Can't locate temporary file", "Type ENTER to continue..."}},
        {"lines-too-long",
         dos_text(std::vector<std::string>(4, std::string(1500, 'q'))),
         {"ORV_FREE_MEMORY=3000"},
         {"SORT ERROR:", "Lines too long to merge", "F.TMP", "Type ENTER to continue..."}},
        {"no-room",
         "b\r\na\r\n",
         {"ORV_DISK_FREE=0"},
         {"NOT ENOUGH DISK SPACE!", "NO ROOM ON DISK TO SORT", "F.TMP",
          "Type ENTER to continue..."}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.id);
        std::filesystem::remove("F.TMP");
        if (!c.text.empty()) {
            write_file("F.TMP", c.text);
        }
        const std::string screen = run_for_box({"F.TMP"}, c.env);
        size_t at = 0;
        for (const char* line : c.lines) {
            const size_t found = screen.find(line, at);
            ASSERT_NE(found, std::string::npos) << line << "\n" << screen;
            at = found + 1;
        }
        if (!c.text.empty()) {
            EXPECT_EQ(read_file("F.TMP"), c.text);
        }
        EXPECT_TRUE(temp_files().empty());
    }
}

TEST_F(OrvsortProgram, FullDiskDuringTheMerge) {
    const std::vector<std::string> lines =
        sorttest::random_lines(3000, 0, 40, sorttest::kLetters, 22);
    const std::string original = dos_text(lines);
    // How many writes the sort makes: the first failing write that does not
    // stop it is one past the last.
    long writes = 0;
    for (long n = 1; n < 200; ++n) {
        write_file("F.TMP", original);
        if (run({"F.TMP"}, {"ORV_FREE_MEMORY=3000", "ORV_FAIL_WRITE=" + std::to_string(n)}) == 0) {
            writes = n - 1;
            break;
        }
        for (const std::string& t : temp_files()) {
            std::filesystem::remove(t);
        }
    }
    ASSERT_GT(writes, 3);

    // The first write (of the first run): the input is untouched.
    write_file("F.TMP", original);
    std::string screen = run_for_box({"F.TMP"}, {"ORV_FREE_MEMORY=3000", "ORV_FAIL_WRITE=1"});
    EXPECT_NE(screen.find("Write error while"), std::string::npos) << screen;
    EXPECT_NE(screen.find("sorting"), std::string::npos);
    EXPECT_EQ(read_file("F.TMP"), original);
    EXPECT_TRUE(temp_files().empty());

    // The last write (of the final merge, into the input): the input is
    // overwritten in part, and the two runs of that merge stay with every
    // line.
    write_file("F.TMP", original);
    screen = run_for_box({"F.TMP"},
                         {"ORV_FREE_MEMORY=3000", "ORV_FAIL_WRITE=" + std::to_string(writes)});
    EXPECT_NE(screen.find("merging"), std::string::npos) << screen;
    EXPECT_NE(read_file("F.TMP"), original);
    const std::vector<std::string> left = temp_files();
    ASSERT_EQ(left.size(), 2u);
    std::vector<std::string> kept = dos_lines(read_file(left[0]));
    const std::vector<std::string> second = dos_lines(read_file(left[1]));
    kept.insert(kept.end(), second.begin(), second.end());
    EXPECT_EQ(sorted_signed(kept), sorted_signed(lines));
}

} // namespace
