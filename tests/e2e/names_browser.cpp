// ORVMENU headless: the name list browser (F2) on a small family database:
// the window as drawn, paging and scrolling, the save question, editing,
// adding and deleting people, finding, and re-sorting the name list. The
// files it rewrites are compared byte for byte with files written by hand.
#include "planner_e2e.h"

using namespace planner_e2e;
using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;

namespace {

// Only these five files are snapshotted; SAMPLE.DAT is left out because the tests read its sixth
// line for the name order instead.
const std::vector<std::string> kDatabase = {"SAMPLE.NAM", "SAMPLE.GEN", "SAMPLE.BIO", "SAMPLE.REF",
                                            "SAMPLE.ADR"};

// Reads a hand-written result from the names_family case's "expected" folder.
std::string expected(const std::string& file) {
    return case_file("names_family", "expected/" + file);
}

// Reads the fixture from the source tree, so it stays as shipped after a run rewrites the copy in
// the test directory.
std::string original(const std::string& file) {
    return case_file("names_family", file);
}

// The number shown on a row of the page (rows 7 to 16), without blanks.
std::string number_on(const std::string& screen, int row) {
    // Five cells at columns 13 to 17; for example "   12" gives "12".
    std::string n = text_at(screen, row, 13, 5);
    // A row with only blanks has no non-blank cell, so substr starts at n.size() and the result is
    // "".
    return n.substr(n.find_first_not_of(' ') == std::string::npos ? n.size()
                                                                  : n.find_first_not_of(' '));
}

// The name list of the fixture with the line that lacks its flag written
// back with an empty one, as every rewrite of the list does.
std::string rewritten_names() {
    // The fixture is in number order with one line of three fields; the list's rewrites give it
    // four.
    std::string names = original("SAMPLE.NAM");
    const std::string short_line = "Henry Barrow|8|1900\r\n";
    // For example "Henry Barrow|8|1900" becomes "Henry Barrow|8|1900|".
    names.replace(names.find(short_line), short_line.size(), "Henry Barrow|8|1900|\r\n");
    return names;
}

// A line of a box as the box centres it: (width - length) / 2 blanks before.
std::string centred(const std::string& text, size_t width) {
    // The text must not be longer than the width. For example "Save changes?" (13) in 46 cells
    // gets 16 blanks before and 17 after.
    const size_t before = (width - text.size()) / 2;
    return std::string(before, ' ') + text + std::string(width - before - text.size(), ' ');
}

std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> out;
    size_t start = 0;
    // A last line without CR LF is not returned.
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        out.push_back(bytes.substr(start, end - start));
    }
    return out;
}

} // namespace

// The first snap is the browser page, the second the outline after the first Esc; the last Esc
// leaves the menu.
TEST(NamesBrowser, FirstPageAsDrawnByHandAndTheOutlineBackAfterEscape) {
    TempDir dir;
    copy_case("names_family");
    const auto before = snapshot(kDatabase);
    // An exit status of 0 is expected even though nothing is saved.
    EXPECT_EQ(run_menu("<F2><snap><Esc><snap><Esc>"), 0);
    const auto s = screens();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s[0], expected("screen_first_page.txt"));
    EXPECT_EQ(s[1], case_file("planner_outline", "screen.txt"));
    EXPECT_EQ(snapshot(kDatabase), before) << "browsing changes nothing";
}

TEST(NamesBrowser, PagingAndScrolling) {
    // The page starts at the line after the page shown, moved back by 11
    // (Up on the first row), 9 (Down on the last row), 20 (PgUp), to the
    // start (Home on the first row) or to 10 before the end (End on the
    // last row). End and Home inside the page only move the cursor.
    struct Case {
        // The fixture has twelve people, so PgDn from the first page shows 11 and 12 and leaves
        // row 16 empty. After that short page the line after it is 13, so Down on the last row
        // gives 13 - 9 = 4, and End gives 13 - 10 = 3.
        const char* id;
        const char* keys;
        const char* first; // number on the first row
        const char* last;  // number on the last row
    } cases[] = {
        {"start", "", "1", "10"},
        {"pgdn-last-two", "<PgDn>", "11", ""},
        {"pgdn-pgup", "<PgDn><PgUp>", "1", "10"},
        {"down-on-last-row", "<End><Down>", "2", "11"},
        {"end-on-last-row", "<End><End>", "3", "12"},
        {"up-on-first-row", "<End><Down><Home><Up>", "1", "10"},
        {"home-on-first-row", "<End><End><Home><Home>", "1", "10"},
        {"down-after-short-page", "<PgDn><End><Down>", "4", ""},
        {"enter-on-last-field-stays", "<End><Enter>", "1", "10"},
        {"add", "<F9>", "", ""},
        {"pgup-after-add", "<F9><PgUp>", "1", "10"},
    };
    // Each case gets a fresh directory and fixture, so edits from one case cannot show up in the
    // next.
    for (const Case& c : cases) {
        TempDir dir;
        copy_case("names_family");
        // F2 opens the list, then the case's keys run; one Esc leaves the list and the other
        // leaves the menu.
        run_menu(std::string("<F2>") + c.keys + "<snap><Esc><Esc>");
        const std::string s = screens().at(0);
        EXPECT_EQ(number_on(s, 7), c.first) << c.id;
        EXPECT_EQ(number_on(s, 16), c.last) << c.id;
    }
}

TEST(NamesBrowser, EditedNameAsksOnPgDnAndEnterSavesFromTheSamePerson) {
    TempDir dir;
    copy_case("names_family");
    // Down puts the cursor on row 8 (John Barrow, number 2), the name typed replaces his, and PgDn
    // raises the question.
    run_menu("<F2><Down>Johnny Barrow<PgDn><snap><Enter><snap><Esc><Esc>");
    const auto s = screens();
    ASSERT_GE(s.size(), 2u);
    // The question box at columns 16-65, rows 9-14; the answer preset "Y".
    EXPECT_EQ(text_at(s[0], 11, 18, 46), centred("Save changes?", 46));
    // Enter then takes the preset answer.
    EXPECT_EQ(text_at(s[0], 13, 40, 1), "Y");
    EXPECT_EQ(number_on(s[1], 7), "1") << "the page starts with the same person";
    EXPECT_EQ(text_at(s[1], 8, 19, 30), "Johnny Barrow_________________");
    // The saved list is the fully rewritten one, with Henry's empty flag added and John renamed;
    // 11 is the length of "John Barrow".
    std::string names = rewritten_names();
    names.replace(names.find("John Barrow"), 11, "Johnny Barrow");
    EXPECT_EQ(read_file("SAMPLE.NAM"), names);
    // NAME.TMP is the copy written during a save, and it must not be left behind.
    EXPECT_FALSE(fs::exists("NAME.TMP"));
}

TEST(NamesBrowser, AnswerOtherThanYesGoesOnAndDropsTheEditsWithThePage) {
    TempDir dir;
    copy_case("names_family");
    // The answer "N" is typed and confirmed with Enter; PgUp then rereads the first page from the
    // file.
    run_menu("<F2><Down>Johnny Barrow<PgDn>N<Enter><snap><PgUp><snap><Esc><Esc>");
    const auto s = screens();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(number_on(s[0], 7), "11") << "PgDn was carried out";
    EXPECT_EQ(text_at(s[1], 8, 19, 30), "John Barrow___________________");
    // Byte for byte the same as shipped, Henry's short line included, so nothing was written.
    EXPECT_EQ(read_file("SAMPLE.NAM"), original("SAMPLE.NAM"));
}

TEST(NamesBrowser, EscapeAfterEditingLeavesTheListWithoutAsking) {
    TempDir dir;
    copy_case("names_family");
    // Right moves from the name to the date field. Esc leaves with the edits unsaved and without
    // the question box.
    run_menu("<F2><Down>Johnny<Right>1 JAN 1849<Esc><snap><Esc>");
    EXPECT_EQ(screens().at(0), case_file("planner_outline", "screen.txt"));
    EXPECT_EQ(read_file("SAMPLE.NAM"), original("SAMPLE.NAM"));
}

TEST(NamesBrowser, EmptiedNameDeletesThePersonFromTheWholeDatabase) {
    TempDir dir;
    copy_case("names_family");
    // Row 4 is Peter Barrow (4): a blank typed over his name empties it.
    run_menu("<F2><Down><Down><Down> <Enter><F8><snap><Esc><Esc>");
    // The deletion reaches all five files, each compared with its hand-written version.
    for (const char* ext : {"NAM", "GEN", "BIO", "REF", "ADR"}) {
        EXPECT_EQ(read_file(std::string("SAMPLE.") + ext),
                  expected(std::string("deleted_4.") + ext))
            << ext;
    }
    const std::string s = screens().at(0);
    EXPECT_EQ(number_on(s, 7), "1");
    // Row 10 is the fourth row; the rows now read 1, 2, 3, 5.
    EXPECT_EQ(number_on(s, 10), "5") << "Alice follows Mary now";
    EXPECT_FALSE(fs::exists("NAME.TMP"));
    // DELETE1.TMP, like NAME.TMP, must be gone after the deletion.
    EXPECT_FALSE(fs::exists("DELETE1.TMP"));
}

TEST(NamesBrowser, AddedNameGetsTheNextNumberWithItsDateAndFlag) {
    TempDir dir;
    copy_case("names_family");
    // F9 gives an empty row. Enter moves from name to date to flag, "C" is the flag, and F8 saves.
    run_menu("<F2><F9>Newton Barrow<Enter>1 MAY 1960<Enter>C<F8><snap><Esc><Esc>");
    // Only appended: nothing was edited, so the list is not rewritten (the
    // line without a flag keeps its shape).
    EXPECT_EQ(read_file("SAMPLE.NAM"),
              original("SAMPLE.NAM") + crlf("Newton Barrow|13|1 MAY 1960|C\n"));
    const std::string s = screens().at(0);
    // After saving, the page starts at the new person, who is alone on it.
    EXPECT_EQ(number_on(s, 7), "13");
    EXPECT_EQ(text_at(s, 7, 19, 30), "Newton Barrow_________________");
    EXPECT_EQ(number_on(s, 8), "");
    // The sixth line of SAMPLE.DAT (index 5) stays empty.
    EXPECT_EQ(lines_of(read_file("SAMPLE.DAT")).at(5), "") << "no order known";
}

TEST(NamesBrowser, AddingWhileEditingAppendsThenRewrites) {
    TempDir dir;
    copy_case("names_family");
    // PgDn to 11 and 12; George's flag changed, a new name in row 3.
    run_menu("<F2><PgDn><Down><Right><Right>C<Down><Left><Left>Ida Barrow<F8><Esc><Esc>");
    std::string names = rewritten_names();
    // 29 is the length of "George Barrow|12|1 JAN 1950|B". The new person comes after the rewrite,
    // with number 13 and an empty date and flag.
    names.replace(names.find("George Barrow|12|1 JAN 1950|B"), 29, "George Barrow|12|1 JAN 1950|C");
    EXPECT_EQ(read_file("SAMPLE.NAM"), names + crlf("Ida Barrow|13||\n"));
}

// The fixture is in number order, so a found person stands on row 7. "barrow" first reaches John
// (2), and repeating it goes on past the page 2 to 11 to George (12). A number search starts from
// the top each time, so "7" twice gives 7.
TEST(NamesBrowser, FindingNamesAndNumbers) {
    struct Case {
        const char* id;
        const char* keys;
        const char* first;
    } cases[] = {
        {"name-any-case", "<F3>smith<Enter>", "3"},
        {"words-in-order", "<F3>jane smi<Enter>", "9"},
        {"same-text-goes-on-after-the-page", "<F3>barrow<Enter><F3><Enter>", "12"},
        {"new-text-from-the-start", "<F3>barrow<Enter><F3>whit<Enter>", "1"},
        {"number", "<F3>12<Enter>", "12"},
        {"number-again-from-the-start", "<F3>7<Enter><F3>7<Enter>", "7"},
        {"escape-keeps-the-page", "<PgDn><F3>smith<Esc>", "11"},
        {"empty-keeps-the-page", "<PgDn><F3><Enter>", "11"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        copy_case("names_family");
        run_menu(std::string("<F2>") + c.keys + "<snap><Esc><Esc>");
        EXPECT_EQ(number_on(screens().at(0), 7), c.first) << c.id;
    }
}

TEST(NamesBrowser, NumberFoundThenTheFindTextStartsEmpty) {
    TempDir dir;
    copy_case("names_family");
    // A number was found last, so the next find box shows an empty field, not "12".
    run_menu("<F2><F3>12<Enter><F3><snap><Esc><Esc><Esc>");
    const std::string s = screens().at(0);
    EXPECT_EQ(text_at(s, 10, 18, 46), centred("FIND A NAME", 46));
    EXPECT_EQ(text_at(s, 12, 18, 46), centred("Enter a name, partial name, or number", 46));
    EXPECT_EQ(text_at(s, 13, 25, 30), std::string(30, '_'));
}

TEST(NamesBrowser, NoMatchesShowsAnEmptyPageThenDownReadsFromTheStart) {
    TempDir dir;
    copy_case("names_family");
    // Enter closes the message box, leaving an empty page. End and Down on that page go back to
    // the first person.
    run_menu("<F2><F3>zebra<Enter><snap><Enter><snap><End><Down><snap><Esc><Esc>");
    const auto s = screens();
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(text_at(s[0], 10, 18, 46), centred("No matches for:", 46));
    // The text searched for is shown in capitals.
    EXPECT_EQ(text_at(s[0], 11, 18, 46), centred("ZEBRA", 46));
    EXPECT_EQ(text_at(s[0], 12, 18, 46), centred("Type <ENTER> to continue", 46));
    for (int row = 7; row <= 16; ++row) {
        // Columns 12 to 18 blank (no number), the name field from 19.
        EXPECT_EQ(text_at(s[1], row, 12, 38), std::string(7, ' ') + std::string(30, '_') + " ")
            << row;
    }
    EXPECT_EQ(number_on(s[2], 7), "1");
}

TEST(NamesBrowser, ResortWritesTheListInTheChosenOrder) {
    // The surname is the last word, so "Jane SMITH Smithers" files under Smithers, after Smith.
    // The same surnames fall in given-name order.
    const std::string by_surname = crlf("Alice Barrow|5|ABT 1874|\n"
                                        "Edith Barrow|11||\n"
                                        "George Barrow|12|1 JAN 1950|B\n"
                                        "Henry Barrow|8|1900|\n"
                                        "John Barrow|2|12 JAN 1848|A\n"
                                        "Peter Barrow|4|5 JUN 1872|B\n"
                                        "Rose Barrow|7|9 SEP 1898|\n"
                                        "Walter Barrow|10|14 AUG 1925|\n"
                                        "Mary Smith|3|1875|\n"
                                        "Tom Smith|6|2 FEB 1840|\n"
                                        "Jane SMITH Smithers|9|4 APR 1901|A\n"
                                        "Ann Whitcombe|1|3 MAR 1850|A\n");
    // Dated people first in date order (a year alone sorts before the
    // dates of that year), then the undated by surname.
    const std::string by_birth = crlf("Tom Smith|6|2 FEB 1840|\n"
                                      "John Barrow|2|12 JAN 1848|A\n"
                                      "Ann Whitcombe|1|3 MAR 1850|A\n"
                                      "Peter Barrow|4|5 JUN 1872|B\n"
                                      "Alice Barrow|5|ABT 1874|\n"
                                      "Mary Smith|3|1875|\n"
                                      "Rose Barrow|7|9 SEP 1898|\n"
                                      "Henry Barrow|8|1900|\n"
                                      "Jane SMITH Smithers|9|4 APR 1901|A\n"
                                      "Walter Barrow|10|14 AUG 1925|\n"
                                      "George Barrow|12|1 JAN 1950|B\n"
                                      "Edith Barrow|11||\n");
    struct Case {
        const char* id;
        const char* key;
        std::string names;
        const char* order;
        const char* first;
    } cases[] = {
        {"surname", "<F2>", by_surname, "S", "5"},
        {"birth-date", "<F3>", by_birth, "B", "6"},
        {"number", "<F4>", rewritten_names(), "N", "1"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        copy_case("names_family");
        // PgDn comes first, so the check that the page is back at the top means something. F4
        // opens the sort box and the case's key picks the order.
        run_menu(std::string("<F2><PgDn><F4>") + c.key + "<snap><Esc><Esc>");
        EXPECT_EQ(read_file("SAMPLE.NAM"), c.names) << c.id;
        // The letter of the order chosen (S, B or N) goes into the sixth line of SAMPLE.DAT.
        EXPECT_EQ(lines_of(read_file("SAMPLE.DAT")).at(5), c.order) << c.id;
        const std::string s = screens().at(0);
        EXPECT_EQ(number_on(s, 7), c.first) << c.id << ": back at the top";
        EXPECT_EQ(text_at(s, 25, 2, 6), "HELP  ") << c.id << ": the browser's key bar";
        EXPECT_FALSE(fs::exists("NAMES.TMP")) << c.id;
        EXPECT_FALSE(fs::exists("NAME.TMP")) << c.id;
    }
}

TEST(NamesBrowser, ResortBoxAndAnyOtherKeySortsNothing) {
    TempDir dir;
    copy_case("names_family");
    // "x" is none of F2 to F4, so the box closes and the first page is drawn again.
    run_menu("<F2><F4><snap>x<snap><Esc><Esc>");
    const auto s = screens();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(text_at(s[0], 10, 19, 44), centred("PRESS FUNCTION KEY TO SORT NAME LIST BY", 44));
    EXPECT_EQ(text_at(s[0], 11, 19, 44), centred("SURNAME....................F2", 44));
    EXPECT_EQ(text_at(s[0], 12, 19, 44), centred("DATE OF BIRTH..............F3", 44));
    EXPECT_EQ(text_at(s[0], 13, 19, 44), centred("REFERENCE NUMBER...........F4", 44));
    // Row 25 shows the sort labels over F2 to F4 while the box is open.
    EXPECT_EQ(text_at(s[0], 25, 1, 32), "        │SURNAM │DOB    │REF    ");
    EXPECT_EQ(s[1], expected("screen_first_page.txt"));
    EXPECT_EQ(read_file("SAMPLE.NAM"), original("SAMPLE.NAM"));
}

TEST(NamesBrowser, SortThatLosesLinesLeavesTheNameList) {
    TempDir dir;
    copy_case("names_family");
    install_stand_in_printer();
    // A sort that fails half-way through its last merge.
    write_file("ORVSORT", "#!/bin/sh\nhead -n 3 \"$1\" > cut.tmp && mv cut.tmp \"$1\"\nexit 255\n");
    fs::permissions("ORVSORT", fs::perms::owner_all, fs::perm_options::add);
    run_menu("<F2><F4><F2><Esc><Esc>");
    EXPECT_EQ(read_file("SAMPLE.NAM"), original("SAMPLE.NAM"));
    // The cut file is kept under NAMES.TMP, and SAMPLE.NAM keeps its bytes.
    EXPECT_TRUE(fs::exists("NAMES.TMP")) << "left for a look";
    EXPECT_FALSE(fs::exists("NAME.TMP"));
}

TEST(NamesBrowser, NoRoomForTheWorkingCopyLeavesTheDatabase) {
    TempDir dir;
    copy_case("names_family");
    const auto before = snapshot(kDatabase);
    // With ORV_DISK_FREE=100 the deletion typed as in the deletion test is not carried out: all
    // five files keep their bytes.
    run_menu("<F2><Down><Down><Down> <Enter><F8><Esc><Esc>", {"ORV_DISK_FREE=100"});
    EXPECT_EQ(snapshot(kDatabase), before);
    EXPECT_FALSE(fs::exists("NAME.TMP"));
}

TEST(NamesBrowser, CopyThatCannotBeWrittenLeavesTheDatabase) {
    TempDir dir;
    copy_case("names_family");
    const auto before = snapshot(kDatabase);
    // With ORV_FAIL_WRITE=1 the save's copy fails. The snap catches the message, and Enter closes
    // it.
    run_menu("<F2><Down><Down><Down> <Enter><F8><snap><Enter><Esc><Esc>", {"ORV_FAIL_WRITE=1"});
    EXPECT_EQ(snapshot(kDatabase), before);
    EXPECT_FALSE(fs::exists("NAME.TMP"));
    const std::string s = screens().at(0);
    // The message sits at rows 18 and 19 and names the file.
    EXPECT_EQ(text_at(s, 18, 19, 44), centred("CANNOT WRITE:", 44));
    EXPECT_EQ(text_at(s, 19, 19, 44), centred("NAME.TMP", 44));
}

TEST(NamesBrowser, ListThatCannotBeReadShowsEmptyRowsAndTakesNewNames) {
    TempDir dir;
    // Only ORVEN.DAT is copied, so SAMPLE.NAM does not exist.
    write_file("ORVEN.DAT", original("ORVEN.DAT"));
    // The name typed on the empty first row is saved as person 1, with an empty date and flag.
    run_menu("<F2><snap>Ann Whitcombe<F8><Esc><Esc>");
    EXPECT_EQ(number_on(screens().at(0), 7), "");
    EXPECT_EQ(read_file("SAMPLE.NAM"), crlf("Ann Whitcombe|1||\n"));
}

TEST(NamesBrowser, ResortKeepsALastLineWithoutItsLineEnd) {
    TempDir dir;
    // The last line has no CR LF.
    write_file("SAMPLE.NAM", "Tom Smith|6|2 FEB 1840|\r\nAnn Barrow|1|3 MAR 1850|A");
    run_menu("<F2><F4><F2><Esc><Esc>");
    // After sorting, every line ends in CR LF. read_file is used here because lines_of would drop
    // such a last line.
    EXPECT_EQ(read_file("SAMPLE.NAM"),
              crlf("Ann Barrow|1|3 MAR 1850|A\nTom Smith|6|2 FEB 1840|\n"));
}
