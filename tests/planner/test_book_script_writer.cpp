// The book script: option words and numbers of report entries, every plan
// code, the key substitution, the printed count and the whole script.
#include "planner/book_script_writer.h"
#include "planner_fixture.h"

#include <filesystem>

using orvtest::read_file;

namespace {

// Each helper writes into OUT.TMP and reads it back through dos_text, so an expected string lists
// exactly the lines written, with one "\n" per CR LF. The fixture's fresh directory means no file
// from another test is read.
class ScriptTest : public PlannerTest {
  protected:
    // The lines that write_option_lines writes for a code and options.
    static std::string option_lines(const std::string& code, const std::string& options) {
        {
            // The stream lives only in this block, so it has ended before dos_text reads OUT.TMP
            // back.
            dos::StreamPtr out = dos::open("OUT.TMP", "w");
            write_option_lines(*out, code, options);
        }
        return dos_text("OUT.TMP");
    }

    // Writes one plan entry and returns its lines. When result is given, it receives
    // write_plan_entry's return, which EveryPlanCode expects to be 1 for report codes and for HEAD
    // or FILE with text. Passing run lets several calls share one ScriptRun so its counts add up,
    // as RunCountsAndFlags needs; without it each call starts from a fresh local one.
    static std::string entry_lines(const std::string& code, std::string options, int mode,
                                   int* result = nullptr, ScriptRun* run = nullptr) {
        ScriptRun local;
        ScriptRun& r = run != nullptr ? *run : local;
        std::string c = code;
        int printed = 0;
        {
            dos::StreamPtr out = dos::open("OUT.TMP", "w");
            printed = write_plan_entry(*out, c, options, mode, r);
        }
        if (result != nullptr) {
            *result = printed;
        }
        return dos_text("OUT.TMP");
    }

    // n counts from 1, so plan(1, ...) fills entries[0]. Entries not set keep what clear_plan
    // left, and an empty one in between is passed over, as entry 4 in CoverIndexAndContents shows.
    static void plan(int n, const std::string& code, const std::string& options) {
        book_plan.entries[n - 1].code = code;
        book_plan.entries[n - 1].options = options;
    }
};

} // namespace

// Each case traces write_option_lines. Option words match in any case and anywhere, even inside
// another word (BALL gives ALL) or after a slash remark. Words and numbers come out in the order
// they stand, and a code with no number ends with CODE|0. A number keeps only 16 bits, so 70000 -
// 65536 = 4464. BLANK counts as a word only for FORM, and SUBGROUP takes the one character after
// its blank.
TEST_F(ScriptTest, OptionWordsAndNumbersInTheOrderTheyStand) {
    struct Case {
        const char* id;
        const char* code;
        const char* options;
        const char* lines;
    } cases[] = {
        {"number-then-sort", "DESC", "123 sort names", "DESC|123\nSORT|NAME\n"},
        {"sort-then-number", "DESC", "sort names 123", "SORT|NAME\nDESC|123\n"},
        {"ngsq-two-people", "TRAD", "NGSQ 5 12", "NGSQ\nTRAD|5\nTRAD|12\n"},
        {"blank-form", "FORM", "BLANK", "FORM|BLANK\nFORM|0\n"},
        {"blank-elsewhere", "TREE", "BLANK", "TREE|0\n"},
        {"subgroup-as-typed", "TRAD", "SUBGROUP x", "SUBGROUP|x\nTRAD|0\n"},
        {"subgroup-lower-word", "TRAD", "subgroup A", "SUBGROUP|A\nTRAD|0\n"},
        {"remark-not-cut", "DESC", "12 / all of them", "DESC|12\nALL\n"},
        {"word-inside-word", "DESC", "BALL", "ALL\nDESC|0\n"},
        {"every-word", "AHN", "SORT NUMBER SORT DOBS TC LONG TC SHORT EXPAND REGISTER",
         "SORT|NUMBER\nSORT|DOB\nTC|LONG\nTC|SHORT\nEXPAND\nREGISTER\nAHN|0\n"},
        {"no-options", "BIO", "", "BIO|0\n"},
        {"two-blanks-no-word", "DESC", "sort  names", "DESC|0\n"},
        {"one-char-skipped", "DESC", "ALLEXPAND", "ALL\nDESC|0\n"},
        {"comma-separates", "DESC", "ALL,EXPAND", "ALL\nEXPAND\nDESC|0\n"},
        {"longer-word", "DESC", "TC LONGER", "TC|LONG\nDESC|0\n"},
        {"digits-then-letters", "DESC", "12ABC 7", "DESC|12\nDESC|7\n"},
        {"sixteen-bit-number", "DESC", "70000", "DESC|4464\n"},
        {"flag-then-number", "DESC", "SUBGROUP xy 5", "SUBGROUP|x\nDESC|5\n"},
        {"subgroup-at-end", "DESC", "SUBGROUP ", "DESC|0\n"},
        {"subgroup-at-end-after-number", "DESC", "5 SUBGROUP ", "DESC|5\n"},
        {"subgroup-without-blank", "DESC", "SUBGROUP", "DESC|0\n"},
        {"subgroup-flag-blank-skips-next", "DESC", "SUBGROUP  1", "SUBGROUP| \nDESC|0\n"},
        {"number-at-end", "GRPS", "ALL 9", "ALL\nGRPS|9\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(option_lines(c.code, c.options), c.lines) << c.id;
    }
}

// PAGE, KEY, BBL, TC, INDX and unknown or empty codes count 0. Mode 2 puts ODDPAGE before BBL and
// report lines. Codes match in any case. HEAD upper-cases its text and cuts a slash remark but
// keeps the blank before it, as in HEAD|FAMILY followed by a blank.
TEST_F(ScriptTest, EveryPlanCode) {
    struct Case {
        const char* id;
        const char* code;
        const char* options;
        int mode;
        const char* lines;
        int printed;
    } cases[] = {
        {"page", "PAGE", "5", 1, "PAGE|5\n", 0},
        {"page-empty", "PAGE", "", 1, "PAGE|0\n", 0},
        {"page-not-number", "PAGE", "abc", 1, "PAGE|0\n", 0},
        {"page-remark", "page", " 7 / first page", 1, "PAGE|7\n", 0},
        {"head-remark", "HEAD", "FAMILY / draft", 1, "HEAD|FAMILY \n", 1},
        {"head-upper", "head", "Early years", 1, "HEAD|EARLY YEARS\n", 1},
        {"head-empty", "HEAD", "", 1, "", 0},
        {"head-remark-only", "HEAD", "/ nothing yet", 1, "", 0},
        {"file", "FILE", "intro.txt", 1, "FILE|INTRO.TXT\n", 1},
        {"file-empty", "FILE", "", 2, "", 0},
        {"key", "KEY", "117", 1, "", 0},
        {"bbl", "BBL", "", 1, "BBL\n", 0},
        {"bbl-two-sided", "BBL", "", 2, "ODDPAGE\nBBL\n", 0},
        {"tc", "TC", "", 1, "", 0},
        {"indx", "INDX", "", 1, "", 0},
        {"report-two-sided", "TREE", "", 2, "ODDPAGE\nTREE|0\n", 1},
        {"report-lower-case", "desc", "12", 1, "DESC|12\n", 1},
        {"unknown", "XYZ", "12", 1, "", 0},
        {"empty-code", "", "12", 1, "", 0},
        {"misc", "MISC", "", 1, "MISC|0\n", 1},
        {"time", "TIME", "", 1, "TIME|0\n", 1},
        {"naml", "NAML", "SORT NAMES", 1, "SORT|NAME\nNAML|0\n", 1},
        {"aud", "AUD", "", 1, "AUD|0\n", 1},
        {"bio", "BIO", "7", 1, "BIO|7\n", 1},
        {"ref", "REF", "", 1, "REF|0\n", 1},
        {"grps", "GRPS", "", 1, "GRPS|0\n", 1},
        {"ahn", "AHN", "3", 1, "AHN|3\n", 1},
        {"box", "BOX", "3", 1, "BOX|3\n", 1},
        {"form", "FORM", "3", 1, "FORM|3\n", 1},
    };
    for (const Case& c : cases) {
        // Starting at -1 makes a case fail if the helper never stores a count.
        int printed = -1;
        EXPECT_EQ(entry_lines(c.code, c.options, c.mode, &printed), c.lines) << c.id;
        EXPECT_EQ(printed, c.printed) << c.id;
    }
}

// The five entries share run. The two TIME entries count 2. TC alone sets contents_wanted, while
// index_wanted stays false with no INDX entry.
TEST_F(ScriptTest, RunCountsAndFlags) {
    ScriptRun run;
    entry_lines("MISC", "", 1, nullptr, &run);
    entry_lines("TIME", "", 1, nullptr, &run);
    entry_lines("TIME", "", 1, nullptr, &run);
    entry_lines("TC", "", 1, nullptr, &run);
    entry_lines("KEY", "12 / the key", 1, nullptr, &run);
    EXPECT_EQ(run.misc_count, 1);
    EXPECT_EQ(run.time_count, 2);
    EXPECT_TRUE(run.contents_wanted);
    EXPECT_FALSE(run.index_wanted);
    EXPECT_EQ(run.key_text, "12 ") << "the key is the options before the remark";
}

// substitute_key replaces the first all-upper or all-lower KEY with the key text and drops
// everything after it, so "KEY SORT NAMES" becomes 117 and MONKEYS becomes MON1. Mixed case and an
// empty key leave the text alone. The result is cut to 28 characters: 25 x's plus 12345 makes 30,
// leaving 123.
TEST_F(ScriptTest, KeySubstitution) {
    struct Case {
        const char* id;
        const char* options;
        const char* key;
        const char* result;
    } cases[] = {
        {"whole", "KEY SORT NAMES", "117", "117"},
        {"after-text", "5 KEY", "117", "5 117"},
        {"lower", "sort names key", "9", "sort names 9"},
        {"mixed-case-stays", "Key", "9", "Key"},
        {"first-of-two", "key KEY", "9", "9"},
        {"no-key-text", "KEY", "", "KEY"},
        {"cut-to-28", "xxxxxxxxxxxxxxxxxxxxxxxxxKEY", "12345", "xxxxxxxxxxxxxxxxxxxxxxxxx123"},
        {"inside-word", "MONKEYS", "1", "MON1"},
    };
    for (const Case& c : cases) {
        std::string options = c.options;
        substitute_key(options, c.key);
        EXPECT_EQ(options, c.result) << c.id;
    }
}

// Two-sided mode brackets the script with TWOSIDE|SETUP and TWOSIDE|PRINT and puts ODDPAGE before
// each entry here. The count is 1 because BBL adds nothing to it.
TEST_F(ScriptTest, TwoSidedScript) {
    plan(1, "TREE", "");
    plan(2, "BBL", "");
    EXPECT_EQ(write_book_script(2), 1);
    EXPECT_EQ(dos_text("BOOK.TMP"),
              "TWOSIDE|SETUP\nODDPAGE\nTREE|0\nODDPAGE\nBBL\nTWOSIDE|PRINT\n");
}

// The cover line comes first, with the empty subtitle between two bars. TC and INDX write nothing
// where they stand but add INDEX and CONTENTS at the end. HEAD and DESC make the count of 2.
TEST_F(ScriptTest, CoverIndexAndContents) {
    book_plan.title = "The Smiths";
    book_plan.author = "Ann Smith";
    plan(1, "TC", "");
    plan(2, "HEAD", "Part one");
    plan(3, "INDX", "");
    plan(5, "DESC", "1");
    EXPECT_EQ(write_book_script(1), 2);
    EXPECT_EQ(dos_text("BOOK.TMP"),
              "COVER|The Smiths||Ann Smith\nHEAD|PART ONE\nDESC|1\nINDEX\nCONTENTS\n");
}

// The plan has no entries, so the count is 0 in every case. A cover line needs a title or a
// subtitle; an author alone leaves BOOK.TMP empty.
TEST_F(ScriptTest, CoverNeedsTitleOrSubtitle) {
    struct Case {
        const char* title;
        const char* subtitle;
        const char* author;
        const char* script;
    } cases[] = {
        {"", "", "Ann", ""},
        {"", "Sub", "", "COVER||Sub|\n"},
        {"T", "", "", "COVER|T||\n"},
    };
    for (const Case& c : cases) {
        book_plan.title = c.title;
        book_plan.subtitle = c.subtitle;
        book_plan.author = c.author;
        EXPECT_EQ(write_book_script(1), 0);
        EXPECT_EQ(dos_text("BOOK.TMP"), c.script) << c.title << "/" << c.subtitle;
    }
}

// A count of 0 still leaves BOOK.TMP written. BBL and PAGE lines stay, KEY and an empty HEAD write
// nothing, and INDEX and CONTENTS close the script.
TEST_F(ScriptTest, NothingPrintableCountsZeroButTheScriptIsWritten) {
    plan(1, "TC", "");
    plan(2, "INDX", "");
    plan(3, "BBL", "");
    plan(4, "PAGE", "3");
    plan(5, "KEY", "4");
    plan(6, "HEAD", "");
    EXPECT_EQ(write_book_script(1), 0);
    EXPECT_EQ(dos_text("BOOK.TMP"), "BBL\nPAGE|3\nINDEX\nCONTENTS\n");
}

// The KEY in entry 2 applies only to entries after it. Entry 1's KEY therefore gives DESC|0, while
// entry 3 becomes 117 in both the script and the stored plan.
TEST_F(ScriptTest, KeyChangesLaterEntriesOnly) {
    plan(1, "DESC", "KEY");
    plan(2, "KEY", "117");
    plan(3, "DESC", "KEY SORT NAMES");
    EXPECT_EQ(write_book_script(1), 2);
    EXPECT_EQ(dos_text("BOOK.TMP"), "DESC|0\nDESC|117\n");
    EXPECT_EQ(book_plan.entries[0].options, "KEY");
    EXPECT_EQ(book_plan.entries[2].options, "117") << "the plan shows the substituted text";

    // The key of one run does not carry over to the next.
    plan(2, "", "");
    // With the KEY entry cleared, entry 3's KEY stays unreplaced, so no key text carries over from
    // the first run.
    plan(3, "DESC", "KEY");
    EXPECT_EQ(write_book_script(1), 2);
    EXPECT_EQ(dos_text("BOOK.TMP"), "DESC|0\nDESC|0\n");
    EXPECT_EQ(book_plan.entries[2].options, "KEY");
}

TEST_F(ScriptTest, AScriptThatCannotBeCreatedWritesNothing) {
    // A directory named BOOK.TMP makes the script impossible to open for writing. The count is
    // then 0, and the working files built from SAMPLE.NAM are expected not to exist.
    std::filesystem::create_directory("BOOK.TMP");
    orvtest::write_file("SAMPLE.NAM", "JOHN SMITH|1|1900|\r\n");
    plan(1, "DESC", "1");
    EXPECT_EQ(write_book_script(1), 0);
    EXPECT_FALSE(std::filesystem::exists("NAMES.TMP"));
    EXPECT_FALSE(std::filesystem::exists("GENCK.TMP"));
}

TEST_F(ScriptTest, WorkingFilesFollowTheScript) {
    orvtest::write_file("SAMPLE.NAM", "JOHN SMITH|1|1900|\r\n");
    orvtest::write_file("SAMPLE.GEN", gen_line("1", {{Born, "12 JAN 1900"}, {Sex, "M"}}));
    plan(1, "DESC", "1");
    EXPECT_EQ(write_book_script(1), 1);
    for (const char* f : {"NAMES.TMP", "DOBS.TMP", "NUMBERS.TMP", "BIOCK.TMP", "REFCK.TMP",
                          "GEN.TMP", "GENCK.TMP", "GRP.TMP", "GRPCK.TMP"}) {
        EXPECT_TRUE(std::filesystem::exists(f)) << f;
    }
    for (const char* f : {"EXTRA0.TMP", "TIME.TMP"}) {
        EXPECT_FALSE(std::filesystem::exists(f)) << f << ": only for MISC and TIME entries";
    }
    // A second run with MISC and TIME entries added is needed before those two files appear.
    plan(2, "MISC", "");
    plan(3, "TIME", "");
    write_book_script(1);
    EXPECT_TRUE(std::filesystem::exists("EXTRA0.TMP"));
    EXPECT_TRUE(std::filesystem::exists("TIME.TMP"));
}
