// ORVMENU headless: the CLEAR/SET SUBGROUP FLAGS window, opened with FLAGS
// (F5) in the name list browser, on the family of tests/cases/names_family:
//
//   John (2) + Ann (1) -> Peter (4), Alice (5)      Tom (6) -> Mary (3)
//   Peter (4) + Mary (3) -> Rose (7), Henry (8)
//   Henry (8) + Jane (9) -> Walter (10), Edith (11)
//   Walter (10) -> George (12)
//
// The rewritten name list is compared byte for byte.
#include "planner_e2e.h"

#include <map>

using namespace planner_e2e;
using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;

namespace {

// The fixture's name list with the flags given by number changed, every
// line written back with four fields.
std::string names_with(const std::map<std::string, std::string>& flags) {
    const char* lines[][4] = {
        {"Ann Whitcombe", "1", "3 MAR 1850", "A"},
        {"John Barrow", "2", "12 JAN 1848", "A"},
        {"Mary Smith", "3", "1875", ""},
        {"Peter Barrow", "4", "5 JUN 1872", "B"},
        {"Alice Barrow", "5", "ABT 1874", ""},
        {"Tom Smith", "6", "2 FEB 1840", ""},
        {"Rose Barrow", "7", "9 SEP 1898", ""},
        {"Henry Barrow", "8", "1900", ""},
        {"Jane SMITH Smithers", "9", "4 APR 1901", "A"},
        {"Walter Barrow", "10", "14 AUG 1925", ""},
        {"Edith Barrow", "11", "", ""},
        {"George Barrow", "12", "1 JAN 1950", "B"},
    };
    std::string out;
    for (const auto& l : lines) {
        const auto it = flags.find(l[1]);
        const std::string flag = it == flags.end() ? l[3] : it->second;
        out += std::string(l[0]) + "|" + l[1] + "|" + l[2] + "|" + flag + "\r\n";
    }
    return out;
}

// A name and number as the status box shows them: "%-31s #%-5s".
std::string name_number(const std::string& name, const std::string& number) {
    return name + std::string(31 - name.size(), ' ') + " #" + number +
           std::string(5 - number.size(), ' ');
}

std::string centred(const std::string& text, size_t width) {
    const size_t before = (width - text.size()) / 2;
    return std::string(before, ' ') + text + std::string(width - before - text.size(), ' ');
}

} // namespace

TEST(FlagsScreen, WindowAsDrawnByHandAndTheBrowserBackAfterEscape) {
    TempDir dir;
    copy_case("names_family");
    run_menu("<F2><F5><snap><Esc><snap><Esc><Esc>");
    const auto s = screens();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s[0], case_file("flags_family", "expected/screen_window.txt"));
    EXPECT_EQ(s[1], case_file("names_family", "expected/screen_first_page.txt"));
    EXPECT_EQ(read_file("SAMPLE.NAM"), case_file("names_family", "SAMPLE.NAM"));
}

TEST(FlagsScreen, SetFlagsOnAPersonsRelatives) {
    // Keys after choosing the person by number: Down to the ancestors
    // answer, then the descendants answer, the flag and the generations
    // to skip, each ended with Enter, and SET.
    struct Case {
        const char* id;
        const char* person;
        const char* answers; // ancestors, descendants, flag, skip
        std::map<std::string, std::string> flags;
    } cases[] = {
        // Levels from Ann: 1 Ann; 2 Peter, Alice; 3 Rose, Henry; 4 Walter,
        // Edith; 5 George. Skipping 1 flags levels 1, 3 and 5.
        {"descendants-every-second",
         "1",
         "N|Y|x|1",
         {{"1", "x"}, {"7", "x"}, {"8", "x"}, {"12", "x"}}},
        {"descendants-all", "8", "N|Y|x|0", {{"8", "x"}, {"10", "x"}, {"11", "x"}, {"12", "x"}}},
        // Skipping 2 flags levels 2 and 5: the children and George.
        {"descendants-every-third", "1", "N|Y|D|2", {{"4", "D"}, {"5", "D"}, {"12", "D"}}},
        {"ancestors-all",
         "7",
         "Y|N|Q|0",
         {{"7", "Q"}, {"4", "Q"}, {"3", "Q"}, {"2", "Q"}, {"1", "Q"}, {"6", "Q"}}},
        {"ancestors-parents-unknown", "6", "Y|N|x|0", {{"6", "x"}}},
        {"answers-in-small-letters", "6", "y|n|x|0", {{"6", "x"}}},
        {"neither-flags-the-person", "9", "N|N|Z|0", {{"9", "Z"}}},
        {"both-ancestors-then-descendants",
         "4",
         "Y|Y|m|0",
         {{"4", "m"},
          {"2", "m"},
          {"1", "m"},
          {"7", "m"},
          {"8", "m"},
          {"10", "m"},
          {"11", "m"},
          {"12", "m"}}},
        {"skip-not-a-number-is-0", "6", "Y|N|x|?", {{"6", "x"}}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        copy_case("names_family");
        std::string a = c.answers;
        std::string keys = std::string("<F2><F5>") + c.person + "<Enter><Down>";
        for (size_t at = 0;; at = a.find('|', at) + 1) {
            keys += a.substr(at, a.find('|', at) - at);
            if (a.find('|', at) == std::string::npos) {
                break;
            }
            keys += "<Enter>";
        }
        run_menu(keys + "<F3><snap><Esc><snap><Esc><Esc>");
        EXPECT_EQ(read_file("SAMPLE.NAM"), names_with(c.flags)) << c.id;
        const auto s = screens();
        ASSERT_GE(s.size(), 2u) << c.id;
        EXPECT_EQ(text_at(s[0], 13, 21, 36), std::string(30, '_') + " NUMBE")
            << c.id << ": the person emptied after SET";
        EXPECT_EQ(text_at(s[0], 17, 65, 1), std::string(1, a[4])) << c.id << ": settings kept";
        EXPECT_EQ(text_at(s[1], 7, 65, 1), c.flags.count("1") ? c.flags.at("1") : "A")
            << c.id << ": the browser reads the list again";
        EXPECT_FALSE(fs::exists("NAME.TMP")) << c.id;
    }
}

TEST(FlagsScreen, SetWithoutAPersonDoesNothing) {
    TempDir dir;
    copy_case("names_family");
    run_menu("<F2><F5><F3><snap><Esc><Esc><Esc>");
    EXPECT_EQ(read_file("SAMPLE.NAM"), case_file("names_family", "SAMPLE.NAM"));
    EXPECT_EQ(text_at(screens().at(0), 13, 21, 30), std::string(30, '_'));
}

TEST(FlagsScreen, SettingsBackToTheirDefaultsOnEveryVisit) {
    TempDir dir;
    copy_case("names_family");
    run_menu("<F2><F5><Down>N<Enter>N<Enter>q<Enter>3<Esc><F5><snap><Esc><Esc><Esc>");
    EXPECT_EQ(screens().at(0), case_file("flags_family", "expected/screen_window.txt"));
}

TEST(FlagsScreen, ClearingFlags) {
    struct Case {
        const char* id;
        const char* keys;
        std::map<std::string, std::string> flags;
    } cases[] = {
        {"all", "<Enter>", {{"1", ""}, {"2", ""}, {"4", ""}, {"9", ""}, {"12", ""}}},
        {"only-A", "N<Enter>A<Enter>", {{"1", ""}, {"2", ""}, {"9", ""}}},
        {"letter-case-matters", "N<Enter>b<Enter>", {}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        copy_case("names_family");
        run_menu(std::string("<F2><F5><F2>") + c.keys + "<Esc><Esc><Esc>");
        EXPECT_EQ(read_file("SAMPLE.NAM"), names_with(c.flags)) << c.id;
        EXPECT_FALSE(fs::exists("CLEAR.TMP")) << c.id;
    }
}

TEST(FlagsScreen, ClearQuestionsAndEscapeOrNothingLeavesTheList) {
    struct Case {
        const char* id;
        const char* keys;
    } cases[] = {
        {"escape-first", "<Esc>"},
        {"escape-second", "N<Enter><Esc>"},
        {"empty-second", "N<Enter><Enter>"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        copy_case("names_family");
        run_menu(std::string("<F2><F5><F2><snap>") + c.keys + "<Esc><Esc><Esc>");
        EXPECT_EQ(read_file("SAMPLE.NAM"), case_file("names_family", "SAMPLE.NAM")) << c.id;
        const std::string s = screens().at(0);
        EXPECT_EQ(text_at(s, 10, 18, 46), centred("Clear subgroup flags", 46)) << c.id;
        EXPECT_EQ(text_at(s, 12, 18, 46), centred("Do you wish to clear all flags?", 46)) << c.id;
        EXPECT_EQ(text_at(s, 13, 40, 1), "Y") << c.id;
    }
}

TEST(FlagsScreen, ClearingShowsEachNameWhoseFlagGoes) {
    TempDir dir;
    copy_case("names_family");
    // The copy cannot be put in place: the box about it shows the status
    // box still up with the last name cleared, centred on its last line.
    run_menu("<F2><F5><F2>N<Enter>A<Enter><snap><Enter><Esc><Esc><Esc>", {"ORV_FAIL_RENAME=1"});
    const std::string s = screens().at(0);
    EXPECT_EQ(text_at(s, 10, 19, 44), centred("CLEARING NAME FLAGS", 44));
    EXPECT_EQ(text_at(s, 13, 22, 38), name_number("Jane SMITH Smithers", "9"));
    EXPECT_EQ(text_at(s, 18, 19, 44), centred("CANNOT REPLACE:", 44));
    EXPECT_EQ(read_file("SAMPLE.NAM"), case_file("names_family", "SAMPLE.NAM"));
    EXPECT_FALSE(fs::exists("CLEAR.TMP"));
}

TEST(FlagsScreen, RecordsThatCannotBeReadEndTheScreen) {
    TempDir dir;
    copy_case("names_family");
    fs::remove("SAMPLE.GEN");
    run_menu("<F2><F5>1<Enter><F3><snap><Enter><snap><Esc><Esc>");
    const auto s = screens();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(text_at(s[0], 18, 19, 44), centred("CANNOT OPEN:", 44));
    EXPECT_EQ(text_at(s[0], 19, 19, 44), centred("SAMPLE.GEN", 44));
    EXPECT_EQ(s[1], case_file("names_family", "expected/screen_first_page.txt"))
        << "back in the name list";
    EXPECT_EQ(read_file("SAMPLE.NAM"), case_file("names_family", "SAMPLE.NAM"));
}

TEST(FlagsScreen, ProgressOfTheWalkAndTheFlagging) {
    TempDir dir;
    copy_case("names_family");
    // As above, the failed replacement holds the screen while the status
    // box of the flagging is up.
    run_menu("<F2><F5>8<Enter><Down>N<Enter><F3><snap><Enter><Esc><Esc><Esc>",
             {"ORV_FAIL_RENAME=1"});
    const std::string s = screens().at(0);
    EXPECT_EQ(text_at(s, 10, 19, 44), centred("SETTING FLAGS FOR DESCENDANTS OF:", 44));
    EXPECT_EQ(text_at(s, 11, 19, 44), centred("Henry Barrow", 44));
    EXPECT_EQ(text_at(s, 13, 22, 38), name_number("George Barrow", "12"));
    EXPECT_EQ(read_file("SAMPLE.NAM"), case_file("names_family", "SAMPLE.NAM"));
}
