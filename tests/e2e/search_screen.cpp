// ORVMENU headless: SEARCH (F3 on the BOOK OUTLINE) over the family of
// tests/cases/names_family: the prompt, the hits of every file in the
// order of the files and fields, the pause every 20 lines, and leaving.
#include "planner_e2e.h"

using namespace planner_e2e;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;

namespace {

std::string expected(const std::string& file) {
    return case_file("search_family", "expected/" + file);
}

const std::vector<std::string> kDatabase = {"SAMPLE.NAM", "SAMPLE.GEN", "SAMPLE.BIO", "SAMPLE.REF",
                                            "SAMPLE.ADR"};

} // namespace

TEST(SearchScreen, PromptAsDrawnByHandAndTheOutlineBackAfterEscape) {
    TempDir dir;
    copy_case("names_family");
    run_menu("<F3><snap><Esc><snap><Esc>");
    const auto s = screens();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s[0], expected("screen_prompt.txt"));
    EXPECT_EQ(s[1], case_file("planner_outline", "screen.txt"));
}

TEST(SearchScreen, DatesFoundInEveryDateFieldWithTheirPeople) {
    TempDir dir;
    copy_case("names_family");
    const auto before = snapshot(kDatabase);
    // Record 13 has no line in the name list: its name is shown empty.
    run_menu("<F3>1850<Enter><snap><Enter><snap><Esc><Esc>");
    const auto s = screens();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s[0], expected("screen_1850.txt"));
    EXPECT_EQ(s[1], expected("screen_prompt.txt")) << "asked again, starting empty";
    EXPECT_EQ(snapshot(kDatabase), before) << "the search only reads";
}

TEST(SearchScreen, EveryFileInTurnAndAPauseAfterTwentyLines) {
    TempDir dir;
    copy_case("names_family");
    // SMITH in names (twice in one name, shown once), the OCCUPATION item,
    // a biography, a reference and two addresses; the third item, whose
    // heading is empty, holds "Smith Lodge" and is not searched.
    run_menu("<F3>smith<Enter><snap><Enter><snap><Esc><Esc>");
    const auto s = screens();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s[0], expected("screen_smith.txt"));
    EXPECT_EQ(s[1], expected("screen_prompt.txt"))
        << "the pause emptied the screenful: no pause at the end";
}

TEST(SearchScreen, EscapeAtThePauseEndsTheSearch) {
    TempDir dir;
    copy_case("names_family");
    // Enough hits for a second screenful: every person's record has a place.
    run_menu("<F3>o<Enter><Esc><snap><Esc><Esc>");
    EXPECT_EQ(screens().at(0), expected("screen_prompt.txt"));
}

TEST(SearchScreen, NothingFoundAsksAgainWithoutAPause) {
    TempDir dir;
    copy_case("names_family");
    run_menu("<F3>zebra<Enter><snap><Esc><Esc>");
    EXPECT_EQ(screens().at(0), expected("screen_prompt.txt"));
}

TEST(SearchScreen, HelpThenAskedAgain) {
    TempDir dir;
    copy_case("names_family");
    write_file("SEARCH.HLP", "SEARCHING\r\nTYPE A TEXT\r\n");
    run_menu("<F3><F1><snap><Esc><snap><Esc><Esc>");
    const auto s = screens();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(text_at(s[0], 8, 11, 9), "SEARCHING");
    EXPECT_EQ(s[1], expected("screen_prompt.txt"));
}

TEST(SearchScreen, MissingFilesAreSkipped) {
    TempDir dir;
    copy_case("names_family");
    for (const char* f : {"SAMPLE.NAM", "SAMPLE.GEN", "SAMPLE.BIO", "SAMPLE.REF"}) {
        fs::remove(f);
    }
    run_menu("<F3>smith<Enter><snap><Esc><Esc><Esc>");
    const std::string s = screens().at(0);
    // Names come from the name list, which is gone.
    EXPECT_EQ(row_of(s, 1), "      (#4) - MEMO:" + std::string(62, ' '));
    EXPECT_EQ(row_of(s, 2), "        Smithy on the corner" + std::string(52, ' '));
    EXPECT_EQ(row_of(s, 4), "      (#12) - STREET:" + std::string(59, ' '));
    EXPECT_EQ(text_at(s, 8, 1, 35), "        Type <ENTER> to continue...");
}
