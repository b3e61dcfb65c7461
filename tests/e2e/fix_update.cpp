// ORVFIX UPDATE as a whole program: the dates of birth reconciled on the
// plain screen, the question, both files afterwards; quitting; failed
// writes and renames, after which no file is lost.
#include "fix_e2e.h"

using namespace planner_e2e;
using namespace fix_e2e;
using orvtest::read_file;
using orvtest::TempDir;

namespace {

const std::string kCase = "fix_update";
const std::vector<std::string> kFiles = {"SAMPLE.NAM", "SAMPLE.GEN"};

void expect_no_working_files() {
    for (const char* f : {"NAME.TMP", "GEN.TMP", "NAME1.TMP"}) {
        EXPECT_FALSE(fs::exists(f)) << f;
    }
}

} // namespace

TEST(FixUpdate, ReconcilesTheDatesOfBirth) {
    TempDir dir;
    copy_case(kCase);
    EXPECT_EQ(run_fix({"UPDATE"}, read_file("keys.txt")), 0);
    const std::vector<std::string> s = screens();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(trimmed(s[0]), case_file(kCase, "expected/question.txt"));
    EXPECT_EQ(trimmed(s[1]), std::string(25, '\n')) << "the screen is cleared at the end";
    for (const std::string& f : kFiles) {
        EXPECT_EQ(read_file(f), case_file(kCase, "expected/" + f)) << f;
    }
    expect_no_working_files();
}

TEST(FixUpdate, QuitLeavesTheDatabase) {
    TempDir dir;
    copy_case(kCase);
    const auto before = snapshot(kFiles);
    EXPECT_EQ(run_fix({"UPDATE"}, "<poll><Esc>Y<Enter>"), 0);
    EXPECT_EQ(snapshot(kFiles), before);
    expect_no_working_files();
}

TEST(FixUpdate, FailuresLoseNoFile) {
    struct Case {
        const char* fault;
        bool records_replaced;
    } cases[] = {
        {"ORV_FAIL_WRITE=1", false}, // NAME.TMP
        {"ORV_FAIL_WRITE=2", false}, // GEN.TMP
        {"ORV_FAIL_WRITE=3", false}, // NAME1.TMP
        {"ORV_FAIL_RENAME=1", false},
        {"ORV_FAIL_RENAME=2", true}, // the record file is in place, the name list is not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        TempDir dir;
        copy_case(kCase);
        const auto before = snapshot(kFiles);
        EXPECT_EQ(run_fix({"UPDATE"}, read_file("keys.txt") + "<Enter>", {c.fault}), 0);
        EXPECT_EQ(read_file("SAMPLE.NAM"), before[0].second);
        EXPECT_EQ(read_file("SAMPLE.GEN"),
                  c.records_replaced ? case_file(kCase, "expected/SAMPLE.GEN") : before[1].second);
        expect_no_working_files();
    }
}
