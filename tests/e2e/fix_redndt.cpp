// ORVFIX REDNDT as a whole program: the form, the merge question and every
// database file afterwards; the refusals; command lines that do nothing;
// and failed writes and renames, after which each database file is either
// as it was or as the merge leaves it, never lost.
#include "fix_e2e.h"

using namespace planner_e2e;
using namespace fix_e2e;
using orvtest::read_file;
using orvtest::TempDir;

namespace {

const std::string kCase = "fix_redndt";
// The form filled in with #3 and #1 and confirmed.
const std::string kConfirmed =
    "JON SMITH<Enter><Enter><Enter>JOHN SMITH<Enter><Enter><Enter><Enter>";

void expect_merged() {
    for (const std::string& f : database_files()) {
        EXPECT_EQ(read_file(f), case_file(kCase, "expected/" + f)) << f;
    }
}

void expect_no_working_files() {
    for (const char* f : {"NAM.TMP", "GEN.TMP", "BIO.TMP", "REF.TMP", "ADR.TMP"}) {
        EXPECT_FALSE(fs::exists(f)) << f;
    }
}

} // namespace

TEST(FixRedundant, MergesTheMisspelledPersonIntoTheKeptOne) {
    TempDir dir;
    copy_case(kCase);
    EXPECT_EQ(run_fix({"REDNDT"}, read_file("keys.txt")), 0);
    const std::vector<std::string> s = screens();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(trimmed(s[0]), case_file(kCase, "expected/form.txt"));
    EXPECT_EQ(trimmed(s[1]), case_file(kCase, "expected/merge.txt"));
    EXPECT_EQ(trimmed(s[2]), std::string(25, '\n')) << "the screen is cleared at the end";
    expect_merged();
    expect_no_working_files();
}

TEST(FixRedundant, Refusals) {
    struct Case {
        const char* id;
        std::string keys;
        std::string message;
    } cases[] = {
        {"a name the name list lacks",
         "BOB<Enter><Enter>JOHN SMITH<Enter><Enter><Enter><Enter><snap><Enter><Esc>",
         "Both names must appear in SAMPLE.NAM"},
        {"the same person twice",
         "1<Enter><Enter><Enter>JOHN SMITH<Enter><Enter><Enter><Enter><snap><Enter><Esc>",
         "Both names must have different numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TempDir dir;
        copy_case(kCase);
        const auto before = snapshot(database_files());
        EXPECT_EQ(run_fix({"REDNDT"}, c.keys), 0);
        const std::vector<std::string> s = screens();
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(row_of(trimmed(s[0]), 13), c.message);
        EXPECT_EQ(row_of(trimmed(s[0]), 15), "        Press <ENTER> to continue _");
        EXPECT_EQ(snapshot(database_files()), before);
    }
}

TEST(FixRedundant, EscOrAnEmptyNameEndsTheCommand) {
    for (const char* keys : {"<Esc>", "<Enter><Enter><Enter><Enter><Enter>",
                             "JON SMITH<Enter><Enter><Enter><Enter><Enter><Enter>"}) {
        SCOPED_TRACE(keys);
        TempDir dir;
        copy_case(kCase);
        const auto before = snapshot(database_files());
        EXPECT_EQ(run_fix({"REDNDT"}, keys), 0) << "ends without waiting for more keys";
        EXPECT_EQ(snapshot(database_files()), before);
    }
}

TEST(FixRedundant, CommandLinesThatDoNothing) {
    const std::vector<std::vector<std::string>> lines = {
        {}, {"redndt"}, {"REDNDT", "UPDATE"}, {"FIX"}, {"Update"}};
    for (const auto& args : lines) {
        TempDir dir;
        copy_case(kCase);
        const auto before = snapshot(database_files());
        EXPECT_EQ(run_fix(args, read_file("keys.txt")), 0);
        EXPECT_EQ(snapshot(database_files()), before);
        EXPECT_EQ(read_file("screen.txt").find("CORRECT REFERENCES"), std::string::npos);
    }
}

TEST(FixRedundant, AFailedWriteChangesNoFile) {
    // The working files are written in the order NAM, GEN, BIO, REF, ADR;
    // the box that names the failed one waits for Enter (after the merge
    // question when the record file has been merged).
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        TempDir dir;
        copy_case(kCase);
        const auto before = snapshot(database_files());
        EXPECT_EQ(run_fix({"REDNDT"}, kConfirmed + "<snap><Enter><snap><Enter><Esc>",
                          {"ORV_FAIL_WRITE=" + std::to_string(n)}),
                  0);
        EXPECT_NE(read_file("screen.txt").find("CANNOT WRITE:"), std::string::npos);
        EXPECT_EQ(snapshot(database_files()), before);
        expect_no_working_files();
    }
}

TEST(FixRedundant, AFailedRenameLosesNoFile) {
    // Renames one per file; from the n-th on all fail, so the files before
    // it are merged and the others are as they were.
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        TempDir dir;
        copy_case(kCase);
        const auto before = snapshot(database_files());
        EXPECT_EQ(run_fix({"REDNDT"}, read_file("keys.txt") + "<Enter><Enter><Enter><Enter><Enter>",
                          {"ORV_FAIL_RENAME=" + std::to_string(n)}),
                  0);
        for (size_t i = 0; i < database_files().size(); ++i) {
            const std::string& f = database_files()[i];
            const std::string expected =
                static_cast<int>(i) < n - 1 ? case_file(kCase, "expected/" + f) : before[i].second;
            EXPECT_EQ(read_file(f), expected) << f;
        }
    }
}
