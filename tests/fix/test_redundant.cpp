// Replacing the references to a redundant person: what each database file
// looks like afterwards, the field-by-field merge and its questions, files
// that are missing, and failures that must leave every file whole.
#include "fix/redundant.h"
#include "fix_fixture.h"

#include <filesystem>

using orvtest::crlf;
using orvtest::read_file;
using orvtest::write_file;
using namespace gen;

namespace {

namespace fs = std::filesystem;

// R is JON SMITH (#3), misspelled; K is JOHN SMITH (#1).
const std::string kNames = "JOHN SMITH|1|12 JAN 1900|a\n"
                           "MARY JONES|2|1901|\n"
                           "JON SMITH|3|12 JAN 1900|b\n"
                           "ANN SMITH|4|4 JUL 1925|a\n"
                           "TOM BROWN|5|1880\n";
// The rewritten name list loses the line of #3 and writes TOM BROWN's line with an empty fourth
// field, which the input line lacked.
const std::string kNamesAfter = "JOHN SMITH|1|12 JAN 1900|a\n"
                                "MARY JONES|2|1901|\n"
                                "ANN SMITH|4|4 JUL 1925|a\n"
                                "TOM BROWN|5|1880|\n";

// #3 is referenced as #2's second spouse and #4's father; #5 holds a first marriage place and date
// with no spouse number; #3's second spouse, #9, has no line in kNames.
const std::string kRecords =
    record_line("1", {{Born, "12 JAN 1900"},
                      {BornAt, "BOSTON"},
                      {Spouse1, "2"},
                      {Place1, "SALEM"},
                      {Married1, "1 JUN 1924"},
                      {Item2, "FARMER"},
                      {Sex, "M"}}) +
    record_line("2", {{Born, "1901"},
                      {Spouse1, "1"},
                      {Place1, "SALEM"},
                      {Married1, "1 JUN 1924"},
                      {Spouse2, "3"},
                      {Place2, "LYNN"},
                      {Married2, "1920"},
                      {Sex, "F"}}) +
    record_line("3", {{Born, "12 JAN 1900"},
                      {Died, "3 MAR 1970"},
                      {DiedAt, "SALEM"},
                      {Father, "5"},
                      {Spouse2, "9"},
                      {Place2, "LYNN"},
                      {Married2, "1950"},
                      {Item3, "METHODIST"},
                      {Sex, "M"}}) +
    record_line("4", {{Born, "4 JUL 1925"}, {Father, "3"}, {Mother, "2"}, {Sex, "F"}}) +
    record_line("5", {{Born, "1880"}, {Place1, "OLD PLACE"}, {Married1, "2 MAY 1901"}, {Sex, "M"}});
// Links to #3 now name #1; a marriage without a spouse is gone; the merged
// #1 moves to the end with #3's death, father and item, but not #3's
// marriage to #9, whom the name list lacks.
const std::string kRecordsAfter =
    record_line("2", {{Born, "1901"},
                      {Spouse1, "1"},
                      {Place1, "SALEM"},
                      {Married1, "1 JUN 1924"},
                      {Spouse2, "1"},
                      {Place2, "LYNN"},
                      {Married2, "1920"},
                      {Sex, "F"}}) +
    record_line("4", {{Born, "4 JUL 1925"}, {Father, "1"}, {Mother, "2"}, {Sex, "F"}}) +
    record_line("5", {{Born, "1880"}, {Sex, "M"}}) +
    record_line("1", {{Born, "12 JAN 1900"},
                      {BornAt, "BOSTON"},
                      {Died, "3 MAR 1970"},
                      {DiedAt, "SALEM"},
                      {Father, "5"},
                      {Spouse1, "2"},
                      {Place1, "SALEM"},
                      {Married1, "1 JUN 1924"},
                      {Item2, "FARMER"},
                      {Item3, "METHODIST"},
                      {Sex, "M"}});

// An entry opens with "|" and its number on a line of its own and closes with a lone "|"; the line
// before the first entry must come through unchanged.
const std::string kBiographies = "A LINE BEFORE THE FIRST ENTRY\n"
                                 "|1\nJohn's story.\n|\n"
                                 "|3\nJon's story.\n|\n"
                                 "|4\nAnn's story.\n|\n";
// #3's entry is renumbered, not merged, and the line end after it is gone.
const std::string kBiographiesAfter = "A LINE BEFORE THE FIRST ENTRY\n"
                                      "|1\nJohn's story.\n|\n"
                                      "|1\nJon's story.\n|"
                                      "|4\nAnn's story.\n|\n";

// An entry of #3 followed at once by the next one, and one that ends the
// file without a line end.
const std::string kReferences = "|3\nFirst.\n||30\nNot #3.\n|\n|3\nLast.\n|";
// #30 starts with the digit 3 yet keeps its number, so only a whole number matches; the "||" join
// and the missing final line end both stay as they were.
const std::string kReferencesAfter = "|1\nFirst.\n||30\nNot #3.\n|\n|1\nLast.\n|";

// The first field of an address line is the person number; line "33" checks that a longer number
// is not taken for #3.
const std::string kAddresses = "3|JON SMITH|1 MAIN ST|SALEM|01970|||\n"
                               "33|OTHER|2 ELM ST|SALEM|01970|||\n"
                               "1|JOHN SMITH|3 OAK ST|LYNN|01901|||\n";
// Only the number of #3's line changes, its name stays JON SMITH, and the file ends with two lines
// for #1 that are not merged.
const std::string kAddressesAfter = "1|JON SMITH|1 MAIN ST|SALEM|01970|||\n"
                                    "33|OTHER|2 ELM ST|SALEM|01970|||\n"
                                    "1|JOHN SMITH|3 OAK ST|LYNN|01901|||\n";

// kFiles, kBefore and kAfter are indexed together, in the same order as the working files are
// written and renamed, which the failure tests below rely on.
const char* const kFiles[] = {"SAMPLE.NAM", "SAMPLE.GEN", "SAMPLE.BIO", "SAMPLE.REF", "SAMPLE.ADR"};
const std::string* const kBefore[] = {&kNames, &kRecords, &kBiographies, &kReferences, &kAddresses};
const std::string* const kAfter[] = {&kNamesAfter, &kRecordsAfter, &kBiographiesAfter,
                                     &kReferencesAfter, &kAddressesAfter};

// The current record as a record line.
std::string current_line() {
    // Builds the line from the global current_person that merge_records leaves behind, in
    // record_line's shape: number, every data field, then the sex, so it compares directly with
    // record_line.
    std::string line = current_person.number;
    for (int i = 0; i < kRecordDataFields; ++i) {
        line += "|" + record_data_field(current_person, i);
    }
    return line + "|" + current_person.sex + "\n";
}

class Redundant : public FixTest {
  protected:
    // Each file is written with CR LF line ends, as the program reads them.
    static void write_database() {
        for (int i = 0; i < 5; ++i) {
            write_file(kFiles[i], crlf(*kBefore[i]));
        }
    }
    // Takes kBefore or kAfter whole and compares each file in its CR LF form.
    static void expect_database(const std::string* const (&contents)[5]) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(read_file(kFiles[i]), crlf(*contents[i])) << kFiles[i];
        }
    }
    // After success and after every failure none of these working files may remain.
    static void expect_no_working_files() {
        for (const char* f : {"NAM.TMP", "GEN.TMP", "BIO.TMP", "REF.TMP", "ADR.TMP"}) {
            EXPECT_FALSE(fs::exists(f)) << f;
        }
    }
};

} // namespace

// The redundant number comes first and the kept one second; true means every file was replaced.
TEST_F(Redundant, EveryFileIsRewritten) {
    write_database();
    EXPECT_TRUE(replace_references("3", "1"));
    expect_database(kAfter);
    expect_no_working_files();
}

TEST_F(Redundant, StatusWindowWhileTheFilesAreRewritten) {
    // The two births differ (1900 and 1899), so the merge asks one question; that key wait is the
    // only moment the status window is on screen, and the single Enter keeps 1900.
    write_database();
    write_file("SAMPLE.GEN",
               crlf(record_line("1", {{Born, "1900"}}) + record_line("3", {{Born, "1899"}})));
    keys("<Enter>");
    watch();
    replace_references("3", "1");
    ASSERT_EQ(waits_.size(), 1u);
    // The box is 46 columns wide inside its borders: the 27-character line gets 9 blanks before
    // and 10 after, and "#3 with #1" (10 characters) gets 18 on each side.
    const std::string left(16, ' ');
    EXPECT_EQ(trimmed_row(waits_[0].screen, 11), left + "║" + std::string(9, ' ') +
                                                     "Replacing all references to" +
                                                     std::string(10, ' ') + "║");
    EXPECT_EQ(trimmed_row(waits_[0].screen, 12),
              left + "║" + std::string(18, ' ') + "#3 with #1" + std::string(18, ' ') + "║");
    // Read after the call returns, so the window must have been taken off the screen again.
    EXPECT_EQ(con::screen_text().find("Replacing"), std::string::npos) << "the window is gone";
}

TEST_F(Redundant, MergeFieldByField) {
    struct Case {
        const char* id;
        std::map<int, std::string> kept;
        std::map<int, std::string> redundant;
        std::string keys;
        std::map<int, std::string> merged;
    };
    // An empty kept field takes the redundant value without a question; a spouse missing from the
    // name list drops the whole marriage, even the kept place and date; an equal spouse with
    // different places asks one question.
    const Case cases[] = {
        {"an empty kept field takes the other; an empty redundant one changes nothing",
         {{Born, "1900"}, {Item2, "FARMER"}},
         {{BornAt, "SALEM"}, {Died, "1970"}, {Mother, "2"}, {Item5, "NOTE"}},
         "",
         {{Born, "1900"},
          {BornAt, "SALEM"},
          {Died, "1970"},
          {Mother, "2"},
          {Item2, "FARMER"},
          {Item5, "NOTE"}}},
        {"different values: Enter keeps the kept value",
         {{Born, "12 JAN 1900"}},
         {{Born, "JAN 1900"}},
         "<Enter>",
         {{Born, "12 JAN 1900"}}},
        {"different values: the typed value wins",
         {{DiedAt, "BOSTON"}},
         {{DiedAt, "BOSTN"}},
         "LYNN<Enter>",
         {{DiedAt, "LYNN"}}},
        {"no first spouse: the other's spouse and marriage are taken",
         {},
         {{Spouse1, "2"}, {Place1, "SALEM"}, {Married1, "1924"}},
         "",
         {{Spouse1, "2"}, {Place1, "SALEM"}, {Married1, "1924"}}},
        {"a spouse the name list lacks is dropped with the marriage",
         {{Place2, "OLD"}, {Married2, "1800"}},
         {{Spouse2, "9"}, {Place2, "LYNN"}, {Married2, "1950"}},
         "",
         {}},
        {"a marriage place asked about under the spouse's name",
         {{Spouse1, "2"}, {Place1, "SALEM"}},
         {{Spouse1, "2"}, {Place1, "LYNN"}},
         "<Enter>",
         {{Spouse1, "2"}, {Place1, "SALEM"}}},
        {"the sex is not merged", {{Sex, "F"}}, {{Sex, "M"}}, "", {{Sex, "F"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // SetUp is called again so each case starts with fresh settings, console, caches and
        // faults; the files are simply overwritten in the same directory.
        SetUp();
        write_file("SAMPLE.NAM", crlf(kNames));
        write_file("SAMPLE.GEN", crlf(record_line("1", c.kept) + record_line("3", c.redundant)));
        // Esc is appended as a sentinel: exactly one key left afterwards proves the merge read one
        // key per question and no more.
        keys(c.keys + "<Esc>");
        // The merged record is not written to a file here; it is left in current_person for
        // current_line.
        merge_records("3", "1");
        EXPECT_EQ(current_line(), record_line("1", c.merged));
        EXPECT_EQ(con::keys_left(), 1u) << "one key per question";
    }
}

TEST_F(Redundant, QuestionsNameTheFieldAndShowTheOtherValue) {
    suite_config.item_headings[0] = "CAUSE OF DEATH";
    write_file("SAMPLE.NAM", crlf(kNames));
    write_file(
        "SAMPLE.GEN",
        crlf(
            record_line(
                "1",
                {{Born, "12 JAN 1900"}, {Spouse1, "2"}, {Married1, "1924"}, {Item1, "FEVER"}}) +
            record_line(
                "3", {{Born, "JAN 1900"}, {Spouse1, "2"}, {Married1, "1925"}, {Item1, "STROKE"}})));
    // Only the birth, the first marriage date and Item1 differ; the spouse is equal on both sides
    // and asks nothing.
    keys("<Enter><Enter><Enter>");
    watch();
    merge_records("3", "1");
    ASSERT_EQ(waits_.size(), 3u);
    // Questions stack down the screen three rows apart (rows 2, 5 and 8); each shows the redundant
    // value in parentheses and the kept value in the edit field.
    EXPECT_EQ(trimmed_row(waits_[0].screen, 2), "        Correct date of birth:");
    EXPECT_EQ(trimmed_row(waits_[0].screen, 3), "        (JAN 1900?): 12 JAN 1900");
    EXPECT_EQ(trimmed_row(waits_[1].screen, 5),
              "        Correct date of marriage to MARY JONES (#2):");
    // The date field is 11 wide: "1924" plus 7 underscores, while "12 JAN 1900" fills it exactly;
    // Item1 is asked under heading 0 in a field 31 wide ("FEVER" plus 26).
    EXPECT_EQ(trimmed_row(waits_[1].screen, 6), "        (1925?): 1924_______");
    EXPECT_EQ(trimmed_row(waits_[2].screen, 8), "        Correct CAUSE OF DEATH:");
    EXPECT_EQ(trimmed_row(waits_[2].screen, 9), "        (STROKE?): FEVER" + std::string(26, '_'));
}

TEST_F(Redundant, RecordsMissingOnEitherSide) {
    // Without a record of the redundant person, the kept record is
    // rewritten with its own values and moves to the end.
    write_database();
    // #1's Place1 has no first spouse, so it is dropped on rewrite and the expected #1 keeps only
    // its birth.
    write_file("SAMPLE.GEN", crlf(record_line("1", {{Born, "1900"}, {Place1, "X"}}) +
                                  record_line("2", {{Born, "1901"}})));
    replace_references("3", "1");
    EXPECT_EQ(read_file("SAMPLE.GEN"),
              crlf(record_line("2", {{Born, "1901"}}) + record_line("1", {{Born, "1900"}})));
    // Without a record of the kept person, the redundant record, sex
    // included, is written under the kept number.
    write_database();
    write_file("SAMPLE.GEN", crlf(record_line("3", {{Born, "1899"}, {Item1, "A"}, {Sex, "M"}}) +
                                  record_line("2", {{Born, "1901"}})));
    replace_references("3", "1");
    EXPECT_EQ(read_file("SAMPLE.GEN"),
              crlf(record_line("2", {{Born, "1901"}}) +
                   record_line("1", {{Born, "1899"}, {Item1, "A"}, {Sex, "M"}})));
}

TEST_F(Redundant, MissingFilesAreSkipped) {
    write_database();
    fs::remove("SAMPLE.BIO");
    fs::remove("SAMPLE.ADR");
    fs::remove("SAMPLE.GEN");
    // Missing files are not errors: the call still succeeds and does not create them.
    EXPECT_TRUE(replace_references("3", "1"));
    EXPECT_EQ(read_file("SAMPLE.NAM"), crlf(kNamesAfter));
    EXPECT_EQ(read_file("SAMPLE.REF"), crlf(kReferencesAfter));
    EXPECT_FALSE(fs::exists("SAMPLE.GEN")) << "no merged record without a record file";
    EXPECT_FALSE(fs::exists("SAMPLE.BIO"));
    EXPECT_FALSE(fs::exists("SAMPLE.ADR"));
    expect_no_working_files();
}

TEST_F(Redundant, NameListThatCannotBeOpened) {
    write_database();
    fs::remove("SAMPLE.NAM");
    // One Enter closes the CANNOT OPEN message.
    keys("<Enter>");
    watch();
    EXPECT_FALSE(replace_references("3", "1"));
    EXPECT_TRUE(shown("CANNOT OPEN:"));
    EXPECT_TRUE(shown("SAMPLE.NAM"));
    // Starts at 1 because SAMPLE.NAM was removed; the other four must be untouched.
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(read_file(kFiles[i]), crlf(*kBefore[i])) << kFiles[i];
    }
    expect_no_working_files();
}

TEST_F(Redundant, NoRoomForAWorkingFile) {
    write_database();
    // With no free space the run stops before any file is replaced.
    dos::faults().disk_free_bytes = 0;
    keys("<Enter>");
    watch();
    EXPECT_FALSE(replace_references("3", "1"));
    EXPECT_TRUE(shown("NOT ENOUGH DISK SPACE!"));
    EXPECT_TRUE(shown("Press <ENTER> to continue")) << "the message is read before it goes";
    expect_database(kBefore);
}

TEST_F(Redundant, AFailedWriteReplacesNothing) {
    // The working files are written in the order NAM, GEN, BIO, REF, ADR.
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        SetUp();
        write_database();
        // The n-th write fails, whichever working file it belongs to; every file must then keep
        // its old text and every working file must be removed.
        dos::faults().fail_write_at = n;
        keys("<Enter>");
        watch();
        EXPECT_FALSE(replace_references("3", "1"));
        dos::reset_faults();
        EXPECT_TRUE(shown("CANNOT WRITE:"));
        expect_database(kBefore);
        expect_no_working_files();
    }
}

TEST_F(Redundant, AFailedRenameLeavesEveryFileWhole) {
    // Renames: one per file; from the n-th on every rename fails, so the
    // first n - 1 files are replaced and the others keep their old text.
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        SetUp();
        write_database();
        // Each pass shares the fixture's directory, so any working files a previous pass left are
        // removed before the run.
        for (const char* f : {"NAM.TMP", "GEN.TMP", "BIO.TMP", "REF.TMP", "ADR.TMP"}) {
            fs::remove(f);
        }
        dos::faults().fail_rename_at = n;
        // Five Enters cover the most boxes, at n = 1 where every rename fails.
        keys("<Enter><Enter><Enter><Enter><Enter>");
        // With n = 6 no rename of the five fails, so only then is the result true.
        EXPECT_EQ(replace_references("3", "1"), n == 6);
        dos::reset_faults();
        for (int i = 0; i < 5; ++i) {
            const std::string& expected = i < n - 1 ? *kAfter[i] : *kBefore[i];
            EXPECT_EQ(read_file(kFiles[i]), crlf(expected)) << kFiles[i];
        }
        // Each file that keeps its old text costs one Enter: at n = 3 NAM and GEN are replaced,
        // three boxes read three Enters and two are left.
        EXPECT_EQ(con::keys_left(), static_cast<size_t>(n - 1)) << "one box per file kept";
    }
}
