// ORVMENU's DATES key (F6) as a whole program: the dates of birth are
// reconciled in a box over the outline, then the audit of invalid dates is
// printed to the destination file; the outline comes back afterwards.
#include "planner_e2e.h"

using namespace planner_e2e;
using orvtest::read_file;
using orvtest::TempDir;

namespace {

const std::string kCase = "dates_audit";

std::string repeat(const char* s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

} // namespace

TEST(DatesAudit, ReconcilesThenPrintsTheAudit) {
    TempDir dir;
    copy_case(kCase);
    EXPECT_EQ(run_menu(read_file("keys.txt")), 0);
    EXPECT_EQ(read_file("AUDIT.PRN"), case_file(kCase, "expected/AUDIT.PRN"));
    EXPECT_EQ(read_file("SAMPLE.NAM"), case_file(kCase, "expected/SAMPLE.NAM"));
    EXPECT_EQ(read_file("SAMPLE.GEN"), case_file(kCase, "expected/SAMPLE.GEN"));
    for (const char* f : {"NAME.TMP", "GEN.TMP", "NAME1.TMP"}) {
        EXPECT_FALSE(fs::exists(f)) << f;
    }

    // The question, in the input box over the outline (columns 16 to 65).
    const std::vector<std::string> s = screens();
    ASSERT_EQ(s.size(), 2u);
    const std::string outline = case_file("planner_outline", "screen.txt");
    const std::string box[] = {
        "╔" + repeat("═", 48) + "╗",
        "║" + std::string(12, ' ') + "Name list (30 JUL 1851)" + std::string(13, ' ') + "║",
        "║" + std::string(4, ' ') + "and data file (31 JUL 1851) don't match!" +
            std::string(4, ' ') + "║",
        "║" + std::string(13, ' ') + "CORRECT DATE OF BIRTH" + std::string(14, ' ') + "║",
        "║" + std::string(18, ' ') + "3__________" + std::string(19, ' ') + "║",
        "╚" + repeat("═", 48) + "╝"};
    for (int row = 1; row <= 25; ++row) {
        std::string expected = row_of(outline, row);
        if (row >= 9 && row <= 14) {
            expected = text_at(outline, row, 1, 15) + box[row - 9] + text_at(outline, row, 66, 15);
        }
        EXPECT_EQ(row_of(s[0], row), expected) << "row " << row;
    }
    EXPECT_EQ(s[1], outline) << "no box is left on the outline";
}

TEST(DatesAudit, DestinationThatCannotBeOpened) {
    TempDir dir;
    copy_case(kCase);
    std::string settings = read_file("ORVEN.DAT");
    settings.replace(settings.find("AUDIT.PRN"), 9, "NO\\AUDIT.PRN");
    orvtest::write_file("ORVEN.DAT", settings);
    // "CANNOT OPEN:" once, when the audit opens the destination after the
    // reconciliation. A key typed into the box lets the snap catch it.
    EXPECT_EQ(run_menu("<F6>30 JUL 1851<Enter>x<snap><Enter><Esc>"), 0);
    const std::vector<std::string> s = screens();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_NE(s[0].find("CANNOT OPEN:"), std::string::npos);
    EXPECT_NE(s[0].find("NO\\AUDIT.PRN"), std::string::npos);
    EXPECT_EQ(read_file("SAMPLE.GEN"), case_file(kCase, "expected/SAMPLE.GEN"));
    EXPECT_FALSE(fs::exists("AUDIT.PRN"));
    EXPECT_EQ(s[1], case_file("planner_outline", "screen.txt")) << "the outline is drawn again";
}
