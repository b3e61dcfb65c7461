// The name list browser's data: the list read from the NameCache or the
// file, saving the rows of a page, and deleting a person from the records,
// biographies, references and addresses.
#include "planner/name_list.h"
#include "planner/person_deletion.h"
#include "planner/screens.h"
#include "planner_fixture.h"

#include <chrono>
#include <filesystem>

using orvtest::crlf;
using orvtest::read_file;
using orvtest::write_file;

namespace {

namespace fs = std::filesystem;

// Fixture for the name list tests; show_page fills a browser the way a page opening at the top of
// the list does, so save_rows can be tried on rows with a known state before the edit.
class NameListTest : public PlannerTest {
  protected:
    // Rows filled from the first lines of the list, as a page shows them.
    void show_page(Browser& b) {
        // The list must be open before entry() is read; the save tests rely on rows past the
        // list's end coming out empty, as the one-person test's nine empty rows show.
        b.list.open();
        for (int r = 0; r < kBrowserRows; ++r) {
            b.rows[r].show(b.list.entry(static_cast<size_t>(r)));
        }
    }
};

// Joins the four fields of each line with bars, so one string comparison covers name, number,
// birth date and flag; an empty line gives "|||".
std::vector<std::string> all_entries(NameList& list) {
    std::vector<std::string> out;
    // The condition tests i and then lowers it, so the body sees size-1 down to 0, and an empty
    // list runs no pass without the unsigned index wrapping.
    for (size_t i = list.size(); i-- > 0;) { // backwards: every line found by its start
        const NameEntry e = list.entry(i);
        // Inserting at the front undoes the backward walk, leaving the strings in file order.
        out.insert(out.begin(), e.name + "|" + e.number + "|" + e.birth_date + "|" + e.flag);
    }
    return out;
}

} // namespace

TEST_F(NameListTest, SameLinesFromTheCacheAndFromTheFile) {
    // A name cut to 30 characters, a line without a flag, an empty line, and
    // a last line without its line end (which the cache does not list
    // either).
    write_file("SAMPLE.NAM", "Ann Whitcombe|1|3 MAR 1850|A\r\n"
                             "Bartholomew Algernon Fitzwilliam|2|1848\r\n"
                             "\r\n"
                             "Mary Smith|3|1875|\r\n"
                             "Tom Smith|6|1840|");
    // The 32-character name comes back as its first 30 characters, the missing flag as an empty
    // fourth field, and Tom Smith's unterminated line not at all, whichever source is read.
    const std::vector<std::string> expected = {"Ann Whitcombe|1|3 MAR 1850|A",
                                               "Bartholomew Algernon Fitzwilli|2|1848|", "|||",
                                               "Mary Smith|3|1875|"};
    NameList cached;
    cached.open();
    // Without this check the first pass could have read the file too, and the two sources would
    // not both be tried.
    ASSERT_TRUE(name_cache.copy.loaded);
    EXPECT_EQ(all_entries(cached), expected);
    cached.close();
    // Dropping the copy from the first open makes the second open decide afresh whether to load
    // it.
    free_caches();
    dos::faults().free_memory_bytes = 1000; // no room for the copy
    NameList from_file;
    from_file.open();
    ASSERT_FALSE(name_cache.copy.loaded);
    EXPECT_EQ(all_entries(from_file), expected);
}

// No SAMPLE.NAM is written, so open finds no file and the list is simply empty rather than
// failing.
TEST_F(NameListTest, MissingListHasNoLines) {
    NameList list;
    list.open();
    EXPECT_EQ(list.size(), 0u);
}

// The cases pin the match rule: the whole number matches but a prefix of it ("1" for "12") does
// not; words of the text match words of the name in order, skipping others ("JANE COLE"), but not
// out of order, and a doubled space fails.
TEST_F(NameListTest, FindTextMatchesTheNumberOrTheNameWordByWord) {
    const NameEntry e{"Jane Smith Cole", "12", "", ""};
    struct Case {
        const char* text;
        bool match;
    } cases[] = {{"12", true},         {"1", false},           {"SMITH", true}, {"JANE COLE", true},
                 {"COLE JANE", false}, {"SMITH  COLE", false}, {"ZED", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(entry_matches(c.text, e), c.match) << c.text;
    }
}

// edited() compares a row with what show() put in it; added() needs a name on a row that was shown
// empty, so a date alone adds nobody.
TEST_F(NameListTest, RowsEditedAndAdded) {
    BrowserRow r;
    r.show(NameEntry{"Ann", "1", "1850", "A"});
    EXPECT_FALSE(r.edited());
    r.flag = "B";
    EXPECT_TRUE(r.edited());
    BrowserRow empty;
    empty.show(NameEntry{});
    EXPECT_FALSE(empty.edited() || empty.added());
    empty.birth_date = "1900";
    EXPECT_FALSE(empty.added()) << "a date without a name adds nobody";
    empty.name = "Bob";
    EXPECT_TRUE(empty.added());
}

TEST_F(NameListTest, SaveRewritesOnlyTheEditedRowsAndKeepsTheLastLine) {
    // Person 2 is listed without a name: shown but not touched, so not
    // deleted. The last line lacks its line end: still a person.
    write_file("SAMPLE.NAM", "Ann|1|1850|A\r\n|2|1900|\r\nTom|3|1840");
    // A record for person 2 that must come back unchanged: deleting 2 would have dropped it.
    write_file("SAMPLE.GEN", gen_line("2", {{Born, "1900"}}));
    Browser b;
    show_page(b);
    // Only Ann's date changes, 1850 to 1851, yet the expected file ends every line with CRLF and
    // gives Tom an empty flag field.
    b.rows[0].birth_date = "1851";
    save_rows(b);
    EXPECT_EQ(read_file("SAMPLE.NAM"), crlf("Ann|1|1851|A\n|2|1900|\nTom|3|1840|\n"));
    EXPECT_EQ(read_file("SAMPLE.GEN"), gen_line("2", {{Born, "1900"}}));
    EXPECT_EQ(b.find_text, "1") << "the page is to start with Ann again";
    EXPECT_TRUE(b.searching);
    // The test expects no NAME.TMP left in the directory once the save is over.
    EXPECT_FALSE(fs::exists("NAME.TMP"));
}

// Clearing the first row's name deletes person 1; the page is then to start at the next row's
// number, 2, and form_cursor is left at 4.
TEST_F(NameListTest, SaveOfADeletedFirstRowStartsThePageAtTheNextPerson) {
    write_file("SAMPLE.NAM", crlf("Ann|1|1850|A\nBob|2|1900|\n"));
    Browser b;
    show_page(b);
    b.rows[0].name.clear();
    form_cursor = 4;
    save_rows(b);
    EXPECT_EQ(read_file("SAMPLE.NAM"), crlf("Bob|2|1900|\n"));
    EXPECT_EQ(b.rows[0].number, "") << "the deleted row loses its number";
    EXPECT_EQ(b.find_text, "2");
    EXPECT_EQ(form_cursor, 4) << "the cursor stays where it was";
}

// With the only person deleted no row holds a number to restart from, so the save turns searching
// off and moves form_cursor from 7 back to 0; the emptied list is a zero-byte file.
TEST_F(NameListTest, SaveWithoutAnyNumberStartsFromTheTop) {
    write_file("SAMPLE.NAM", crlf("Ann|1|1850|A\n"));
    Browser b;
    show_page(b); // one person, nine empty rows
    b.rows[0].name.clear();
    form_cursor = 7;
    save_rows(b);
    EXPECT_EQ(read_file("SAMPLE.NAM"), "");
    EXPECT_FALSE(b.searching);
    EXPECT_EQ(form_cursor, 0);
}

// flags_person is cleared, name and number, only when the deleted number is its own; deleting 2
// leaves Ann as she is.
TEST_F(NameListTest, DeletedPersonIsNoLongerTheFlagsPerson) {
    flags_person = FlagsPerson{"Ann", "1"};
    delete_person("2");
    EXPECT_EQ(flags_person.number, "1");
    delete_person("1");
    EXPECT_EQ(flags_person.number, "");
    EXPECT_EQ(flags_person.name, "");
}

// Every case deletes person 5 from a fresh SAMPLE.GEN: the own record goes, Father, Mother and a
// whole spouse slot naming 5 are emptied while other slots keep their places, other records are
// written back with fields cut to their widths, and short, blank or unterminated lines pass as
// they stand.
TEST_F(NameListTest, DeletingFromTheRecords) {
    const std::string place30 = "Harrowmere Chapel, Wexcombe X"; // 29: cut to 24
    struct Case {
        const char* id;
        std::string before;
        std::string after;
    } cases[] = {
        {"own-record-dropped",
         gen_line("4", {}) + gen_line("5", {{Born, "1900"}}) + gen_line("6", {}),
         gen_line("4", {}) + gen_line("6", {})},
        {"parents-emptied",
         gen_line("7", {{Father, "5"}, {Mother, "5"}, {Sex, "M"}}) +
             gen_line("8", {{Father, "15"}}),
         gen_line("7", {{Sex, "M"}}) + gen_line("8", {{Father, "15"}})},
        {"spouse-slot-emptied-others-kept",
         gen_line("9", {{Spouse1, "3"},
                        {Place1, "York"},
                        {Married1, "1870"},
                        {Spouse2, "5"},
                        {Place2, "Hull"},
                        {Married2, "1880"},
                        {Spouse3, "6"},
                        {Item1, "Stroke"}}),
         gen_line("9", {{Spouse1, "3"},
                        {Place1, "York"},
                        {Married1, "1870"},
                        {Spouse3, "6"},
                        {Item1, "Stroke"}})},
        {"fields-cut-to-their-widths-rest-as-it-stands",
         gen_line("9", {{BornAt, place30}, {Item1, std::string(40, 'i')}, {Sex, "f"}}),
         gen_line("9",
                  {{BornAt, place30.substr(0, 24)}, {Item1, std::string(40, 'i')}, {Sex, "f"}})},
        {"short-line-kept", crlf("10|1900\n11|\n"), crlf("10|1900\n11|\n")},
        {"last-record-without-line-end", gen_line("5", {}) + "12|1900|York||||",
         "12|1900|York||||"},
        {"blank-line-kept", crlf("\n") + gen_line("5", {}), crlf("\n")},
    };
    // Each pass rewrites SAMPLE.GEN first, so no case sees another's result.
    for (const Case& c : cases) {
        write_file("SAMPLE.GEN", c.before);
        delete_person("5");
        EXPECT_EQ(read_file("SAMPLE.GEN"), c.after) << c.id;
    }
    // The test expects no DELETE1.TMP left after the last case.
    EXPECT_FALSE(fs::exists("DELETE1.TMP"));
}

// An entry runs from a "|number" line to a lone "|" line; deleting 5 removes exactly that span
// with its line end: 15, 50 and a "5" inside text stay, blank lines outside entries stay, and text
// after a closing bar ("||4") survives as the next line.
TEST_F(NameListTest, DeletingFromBiographiesAndReferences) {
    struct Case {
        const char* id;
        std::string before;
        std::string after;
    } cases[] = {
        {"entry-and-its-line-end", crlf("|4\nFour.\n|\n|5\nFive.\nMore.\n|\n|6\nSix.\n|\n"),
         crlf("|4\nFour.\n|\n|6\nSix.\n|\n")},
        {"other-numbers-kept", crlf("|15\nFifteen 5.\n|\n|50\n|\n"),
         crlf("|15\nFifteen 5.\n|\n|50\n|\n")},
        {"last-entry-without-line-end", crlf("|4\nFour.\n|\n|5\nFive.\n") + "|",
         crlf("|4\nFour.\n|\n")},
        {"text-after-the-bar-kept", crlf("|5\nFive.\n") + "||4\r\nFour.\r\n|\r\n",
         crlf("|4\nFour.\n|\n")},
        {"between-entries-kept", crlf("\n|4\nFour.\n|\n\n|5\nFive.\n|\n\n"),
         crlf("\n|4\nFour.\n|\n\n\n")},
    };
    for (const Case& c : cases) {
        write_file("SAMPLE.BIO", c.before);
        // Both files get the same text and must give the same result, so biographies and
        // references follow one rule.
        write_file("SAMPLE.REF", c.before);
        delete_person("5");
        EXPECT_EQ(read_file("SAMPLE.BIO"), c.after) << c.id;
        EXPECT_EQ(read_file("SAMPLE.REF"), c.after) << c.id;
    }
}

// Only lines whose first field is exactly 5 go: "15" and " 5" stay, and the tab and the last line
// without a line end are kept byte for byte.
TEST_F(NameListTest, DeletingFromTheAddresses) {
    write_file("SAMPLE.ADR", "5|Ann|1 Mill Lane|York|YO1|555||memo\r\n"
                             "15|Bob|2 Mill Lane|York|YO1|555|556\r\n"
                             " 5|Cy|x\r\n"
                             "6|Dot|\x09tab kept|York|YO1|||");
    delete_person("5");
    EXPECT_EQ(read_file("SAMPLE.ADR"), "15|Bob|2 Mill Lane|York|YO1|555|556\r\n"
                                       " 5|Cy|x\r\n"
                                       "6|Dot|\x09tab kept|York|YO1|||");
}

TEST_F(NameListTest, DeletionStopsWhereNoWorkingCopyCanBeMade) {
    // Room for a copy of the records, not of the large biographies: the
    // references and addresses after them are left as they are.
    const std::string gen = gen_line("5", {}) + gen_line("6", {});
    const std::string bio = crlf("|5\n" + std::string(20000, 'b') + "\n|\n");
    const std::string ref = crlf("|5\nFive.\n|\n");
    const std::string adr = crlf("5|Ann\n");
    write_file("SAMPLE.GEN", gen);
    write_file("SAMPLE.BIO", bio);
    write_file("SAMPLE.REF", ref);
    write_file("SAMPLE.ADR", adr);
    // 4 * 4096 is 16384 bytes: room for a copy of the two short records, not for a biography of
    // over 20000 bytes.
    dos::faults().disk_free_bytes = 4 * 4096;
    delete_person("5");
    EXPECT_EQ(read_file("SAMPLE.GEN"), gen_line("6", {}));
    EXPECT_EQ(read_file("SAMPLE.BIO"), bio);
    EXPECT_EQ(read_file("SAMPLE.REF"), ref);
    EXPECT_EQ(read_file("SAMPLE.ADR"), adr);
}

// With no GEN or BIO present the deletion passes over them without creating them and still removes
// 5 from the addresses.
TEST_F(NameListTest, MissingFilesAreSkipped) {
    write_file("SAMPLE.ADR", crlf("5|Ann\n6|Bob\n"));
    delete_person("5");
    EXPECT_EQ(read_file("SAMPLE.ADR"), crlf("6|Bob\n"));
    EXPECT_FALSE(fs::exists("SAMPLE.GEN"));
    EXPECT_FALSE(fs::exists("SAMPLE.BIO"));
}

// 9999 lines with free memory cut to 60000, so the browser works from the file; the queued keys
// drive browse_names through paging, a search that finds nothing, a find of person 9998, a date
// edit and a save, all within two seconds.
TEST_F(NameListTest, NineThousandNineHundredNinetyNinePeopleFromTheFile) {
    std::string names;
    for (int n = 1; n <= 9999; ++n) {
        names += "Person " + std::to_string(n) + "|" + std::to_string(n) + "|1900|\r\n";
    }
    write_file("SAMPLE.NAM", names);
    dos::faults().free_memory_bytes = 60000; // the list is read from the file
    const auto start = std::chrono::steady_clock::now();
    // The last ten, a search that runs to the end, a name found near the end
    // and its date changed, then saved.
    keys("<End><End><F3>nobody<Enter><Enter><F3>person 9998<Enter><Right>1901<F8><snap><Esc>");
    browse_names();
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0);
    // The cache must still be empty, or the timing would not be of reading from the file.
    EXPECT_FALSE(name_cache.copy.loaded);
    ASSERT_EQ(con::headless_snaps().size(), 1u);
    // The one snapshot, taken after the edit, must show person 9998's row.
    EXPECT_NE(con::headless_snaps()[0].find(" 9998 Person 9998"), std::string::npos);
    std::string after = names;
    // "Person 9998|9998|1900|" is 22 characters, so only that line's date differs from the input
    // in the expected file.
    after.replace(after.find("Person 9998|9998|1900|"), 22, "Person 9998|9998|1901|");
    EXPECT_EQ(read_file("SAMPLE.NAM"), after);
}
