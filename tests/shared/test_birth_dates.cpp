// Birth-date reconciliation: which copy fills which, the question and its
// two screens, leaving the database untouched when nothing changes or the
// user quits, and never losing a file when a write or a rename fails.
#include "platform/console.h"
#include "platform/dos_faults.h"
#include "shared/birth_dates.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"
#include "tests/support/console_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using orvtest::crlf;
using orvtest::read_file;
using orvtest::row_of;
using orvtest::write_file;

namespace {

namespace fs = std::filesystem;

// The rest of a record after its date of birth: birth place BOSTON, 21
// empty fields and the sex.
const std::string kRest = "BOSTON" + std::string(22, '|') + "M";

// Builds one bar-separated record line: the number, the date of birth and kRest.
std::string record(const std::string& number, const std::string& born) {
    return number + "|" + born + "|" + kRest + "\n";
}

// Each test resets the global configuration before deriving the base file names from it, which
// gives SAMPLE.NAM and SAMPLE.GEN. It also starts with a fresh console, empty caches, no injected
// DOS faults and a cleared report. TearDown also removes the wait hook, because hooks here capture
// a test's locals by reference and must not fire in a later test.
class BirthDates : public ::testing::Test {
  protected:
    void SetUp() override {
        suite_config = SuiteConfig{};
        derive_base_files();
        orvtest::fresh_console();
        free_caches();
        dos::reset_faults();
        report.quit_requested = 0;
        report.output = nullptr;
    }
    void TearDown() override {
        con::headless_on_wait({});
        free_caches();
        dos::reset_faults();
        report.quit_requested = 0;
        report.output = nullptr;
    }

    // Loads a headless key script and fails the test with the loader's own error text if the
    // script cannot be read.
    static void keys(const std::string& script) {
        std::string error;
        ASSERT_TRUE(con::headless_load_script(script, &error)) << error;
    }
    // Name-list lines are name, number, date and an optional flag. Both files are written with
    // CRLF line ends.
    static void database(const std::string& names, const std::string& records) {
        write_file("SAMPLE.NAM", crlf(names));
        write_file("SAMPLE.GEN", crlf(records));
    }
    // Keeps the screen at every key wait, for boxes that come and go.
    void watch_screens() {
        screens_.clear();
        // The hook copies the whole screen text at each key wait, so a message that is drawn and
        // cleared again within one call can still be found by shown().
        con::headless_on_wait([this] { screens_.push_back(con::screen_text()); });
    }
    bool shown(const std::string& text) const {
        for (const std::string& s : screens_) {
            if (s.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // These are the working files a run creates. Success, quitting and every failure alike must
    // leave none of them behind.
    static void expect_no_working_files() {
        for (const char* f : {"NAME.TMP", "GEN.TMP", "NAME1.TMP"}) {
            EXPECT_FALSE(fs::exists(f)) << f;
        }
    }

    // Each test runs with its own orvtest::TempDir held for the fixture's lifetime.
    orvtest::TempDir dir_;
    std::vector<std::string> screens_;
};

// Repeats a multi-byte UTF-8 frame character such as "═", which std::string(n, c) cannot build.
std::string repeat(const char* s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

} // namespace

TEST_F(BirthDates, WhichCopyFillsWhich) {
    struct Case {
        const char* id;
        std::string names;
        std::string records;
        std::string keys;
        std::string names_after;
        std::string records_after;
    };
    // Each case lists both files and the keys that answer any question. A missing flag field gains
    // a trailing '|' on rewrite. The first record for a number is the one compared. Lines or
    // records without a number are neither filled nor used to fill.
    const Case cases[] = {
        {"list fills an empty record date, list rewritten as it was", "A|1|1900\n", record("1", ""),
         "", "A|1|1900|\n", record("1", "1900")},
        {"record fills an empty list date, flag kept", "A|1||x\nB|2|1850|y\n",
         record("1", "3 MAR 1901") + record("2", "1850"), "", "A|1|3 MAR 1901|x\nB|2|1850|y\n",
         record("1", "3 MAR 1901") + record("2", "1850")},
        {"both filled and different: the typed date goes into both", "A|1|12 JAN 1900|\n",
         record("1", "1/12/1900"), "2 JAN 1900<Enter>", "A|1|2 JAN 1900|\n",
         record("1", "2 JAN 1900")},
        {"the same day in words and in figures is asked about; Enter keeps the record's",
         "A|1|12 JAN 1900|\n", record("1", "1/12/1900"), "<Enter>", "A|1|1/12/1900|\n",
         record("1", "1/12/1900")},
        {"a record without a name-list line rewrites both, the list gains nothing", "A|1|1900\n",
         record("1", "1900") + record("7", "1950"), "", "A|1|1900|\n",
         record("1", "1900") + record("7", "1950")},
        {"the first correction of a number wins; lines without numbers stay undated", "A|1|\nB||\n",
         record("1", "1800") + record("1", "1900") + "|1700|" + kRest + "\n", "",
         "A|1|1800|\nB|||\n", record("1", "1800") + record("1", "1900") + "|1700|" + kRest + "\n"},
        {"short lines: a record ending after its date, a line without fields", "A|1|\nB|2|1850\n",
         "1|1900\n2\n", "", "A|1|1900|\nB|2|1850|\n", "1|1900\n2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        orvtest::fresh_console();
        free_caches();
        // Every script ends in Esc, and exactly one key must remain afterwards, which proves the
        // run asked for no more keys than the case supplies.
        keys(c.keys + "<Esc>");
        database(c.names, c.records);
        reconcile_birth_dates(ReconcileScreens::Teletype);
        EXPECT_EQ(read_file("SAMPLE.NAM"), crlf(c.names_after));
        EXPECT_EQ(read_file("SAMPLE.GEN"), crlf(c.records_after));
        expect_no_working_files();
        EXPECT_EQ(con::keys_left(), 1u) << "only the closing Esc is left";
    }
}

// Both pairs already agree, dated or both empty, so byte-for-byte equality shows neither file was
// rewritten.
TEST_F(BirthDates, NothingToChangeRewritesNothing) {
    // Lines a rewrite would change: no flag field, a lower-case sex.
    const std::string names = "A|1|1900\nB|2|\n";
    const std::string records = "1|1900|x|m\n2||y|f\n";
    database(names, records);
    reconcile_birth_dates(ReconcileScreens::Teletype);
    EXPECT_EQ(read_file("SAMPLE.NAM"), crlf(names));
    EXPECT_EQ(read_file("SAMPLE.GEN"), crlf(records));
    expect_no_working_files();
}

// Only the list needed a date, so only it is rewritten, and every line, including the last, gains
// the flag field and CRLF. The record file keeps its unterminated last line.
TEST_F(BirthDates, LastLinesWithoutLineEndsAreKept) {
    write_file("SAMPLE.NAM", "A|1|\r\nB|2|1900");
    write_file("SAMPLE.GEN", "1|1800|x|M\r\n2|1900|y|F");
    reconcile_birth_dates(ReconcileScreens::Teletype);
    EXPECT_EQ(read_file("SAMPLE.NAM"), "A|1|1800|\r\nB|2|1900|\r\n");
    EXPECT_EQ(read_file("SAMPLE.GEN"), "1|1800|x|M\r\n2|1900|y|F");
}

// Without the record file there is nothing to compare, so the list stays as it is and no
// SAMPLE.GEN is created.
TEST_F(BirthDates, MissingRecordFileChangesNothing) {
    write_file("SAMPLE.NAM", crlf("A|1|1900\n"));
    reconcile_birth_dates(ReconcileScreens::Teletype);
    EXPECT_EQ(read_file("SAMPLE.NAM"), crlf("A|1|1900\n"));
    EXPECT_FALSE(fs::exists("SAMPLE.GEN"));
    expect_no_working_files();
}

TEST_F(BirthDates, TeletypeQuestion) {
    database("JOHN SMITH|1|12 JAN 1900\n", record("1", "1/12/1900"));
    // The first typed '1' replaces the offered date, as the snapshot's "1__________" shows,
    // whereas Enter alone keeps "1/12/1900". Typing "1" and then "2 JAN 1900" enters "12 JAN
    // 1900", which both files then hold.
    keys("1<snap>2 JAN 1900<Enter><Esc>");
    reconcile_birth_dates(ReconcileScreens::Teletype);
    ASSERT_EQ(con::headless_snaps().size(), 1u);
    EXPECT_EQ(con::headless_snaps()[0],
              orvtest::screen("Checking dates of birth in SAMPLE.NAM and SAMPLE.GEN\n"
                              "\n"
                              "        Type ESC to abort...\n"
                              "\n"
                              "        #1     JOHN SMITH\n"
                              "\n"
                              "        Name list (12 JAN 1900) and data file (1/12/1900) don't "
                              "match!\n"
                              "\n"
                              "        Correct date of birth: 1__________\n"));
    // After the answer, the teletype screen goes on below the question with the update pass and
    // the same number-and-name line.
    EXPECT_EQ(con::beep_count(), 1) << "the bell of the question";
    EXPECT_EQ(orvtest::row_text(13), "Updating files...");
    EXPECT_EQ(orvtest::row_text(15), "        Type ESC to abort update...");
    EXPECT_EQ(orvtest::row_text(17), "        #1     JOHN SMITH");
    EXPECT_EQ(read_file("SAMPLE.NAM"), crlf("JOHN SMITH|1|12 JAN 1900|\n"));
    EXPECT_EQ(read_file("SAMPLE.GEN"), crlf(record("1", "12 JAN 1900")));
}

TEST_F(BirthDates, BoxQuestionKeepsTheCursor) {
    database("JOHN SMITH|1|12 JAN 1900\n", record("1", "1/12/1900"));
    keys("1<snap>2 JAN 1900<Enter><Esc>");
    status_box("COMPARING DATES OF BIRTH IN", "NAME LIST AND .GEN FILE", "", "");
    const int col = where_x();
    const int row = where_y();
    reconcile_birth_dates(ReconcileScreens::Boxes);
    ASSERT_EQ(con::headless_snaps().size(), 1u);
    const std::string& s = con::headless_snaps()[0];
    const std::string blank15(15, ' ');
    // The box is 48 columns wide between margins of 15 columns each, so 15 + 1 + 48 + 1 + 15 = 80.
    // Each text is centred, for example 12 + 23 + 13 = 48 for the name-list line.
    EXPECT_EQ(row_of(s, 9), blank15 + "╔" + repeat("═", 48) + "╗" + blank15);
    EXPECT_EQ(row_of(s, 10), blank15 + "║" + std::string(12, ' ') + "Name list (12 JAN 1900)" +
                                 std::string(13, ' ') + "║" + blank15);
    EXPECT_EQ(row_of(s, 11), blank15 + "║" + std::string(5, ' ') +
                                 "and data file (1/12/1900) don't match!" + std::string(5, ' ') +
                                 "║" + blank15);
    EXPECT_EQ(row_of(s, 12), blank15 + "║" + std::string(13, ' ') + "CORRECT DATE OF BIRTH" +
                                 std::string(14, ' ') + "║" + blank15);
    EXPECT_EQ(row_of(s, 13), blank15 + "║" + std::string(18, ' ') + "1__________" +
                                 std::string(19, ' ') + "║" + blank15);
    // The question box puts the cursor back where status_box left it.
    EXPECT_EQ(where_x(), col);
    EXPECT_EQ(where_y(), row);
    EXPECT_EQ(read_file("SAMPLE.GEN"), crlf(record("1", "12 JAN 1900")));
}

TEST_F(BirthDates, BoxesShowUpdatingFilesAndReleaseTheNameCache) {
    database("JOHN SMITH|1|\n", record("1", "1900"));
    std::vector<std::string> seen;
    con::headless_on_wait([&] { seen.push_back(con::screen_text()); });
    status_box("COMPARING DATES OF BIRTH IN", "NAME LIST AND .GEN FILE", "", "");
    reconcile_birth_dates(ReconcileScreens::Boxes);
    // The waits: a poll before record 1, one at the end of the records, one
    // before the name-list line and one at its end.
    ASSERT_EQ(seen.size(), 4u);
    const std::string blank15(15, ' ');
    // seen[1] is the wait at the end of the records. The comparing box shows the name and number
    // on row 13.
    EXPECT_NE(row_of(seen[1], 10).find("COMPARING DATES OF BIRTH IN"), std::string::npos);
    EXPECT_EQ(row_of(seen[1], 13),
              blank15 + " ║    JOHN SMITH" + std::string(21, ' ') + " #1        ║ " + blank15);
    // By the last wait the box reads UPDATING FILES, with the same name line on row 13.
    EXPECT_EQ(row_of(seen[3], 10).find("COMPARING"), std::string::npos);
    EXPECT_NE(row_of(seen[3], 11).find("UPDATING FILES"), std::string::npos);
    EXPECT_EQ(row_of(seen[3], 13), row_of(seen[1], 13));
    EXPECT_FALSE(name_cache.copy.loaded) << "the copy of the old name list is gone";
    EXPECT_EQ(read_file("SAMPLE.NAM"), crlf("JOHN SMITH|1|1900|\n"));
}

TEST_F(BirthDates, QuittingEitherPassLeavesTheDatabase) {
    const std::string names = "A|1|\nB|2|\n";
    const std::string records = record("1", "1900") + record("2", "1901");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "comparison" : "update");
        orvtest::fresh_console();
        free_caches();
        report.quit_requested = 0;
        database(names, records);
        // The first key wait of the update pass comes after the three of
        // the comparison (two records and the end).
        int waits = 0;
        // Wait 1 is the poll before the first record. Wait 4 follows the comparison's three waits,
        // two records and the end.
        const int quit_at = pass == 0 ? 1 : 4;
        con::headless_on_wait([&] {
            if (++waits == quit_at) {
                // Queued from inside the wait, the Esc is seen by the poll. "Y" then answers the
                // quit question, so quit_requested becomes 1 and both files are left untouched.
                keys("<poll><Esc>Y<Enter>");
            }
        });
        reconcile_birth_dates(ReconcileScreens::Boxes);
        con::headless_on_wait({});
        EXPECT_EQ(read_file("SAMPLE.NAM"), crlf(names));
        EXPECT_EQ(read_file("SAMPLE.GEN"), crlf(records));
        expect_no_working_files();
        EXPECT_EQ(report.quit_requested, 1);
    }
}

TEST_F(BirthDates, QuestionAnsweredNoGoesOn) {
    database("A|1|\n", record("1", "1900"));
    // Enter keeps the default "N", so the run goes on to the update and fills the list.
    keys("<poll><Esc><Enter><Esc>"); // "QUIT PRINTING?" keeps its "N"
    reconcile_birth_dates(ReconcileScreens::Teletype);
    EXPECT_EQ(read_file("SAMPLE.NAM"), crlf("A|1|1900|\n"));
    EXPECT_EQ(report.quit_requested, 0);
}

TEST_F(BirthDates, NoRoomForAWorkingFile) {
    database("A|1|\n", record("1", "1900"));
    // With no free disk space, the run shows its message and waits for Enter. The list stays
    // undated and no working file is left.
    dos::faults().disk_free_bytes = 0;
    keys("<snap><Enter><Esc>");
    reconcile_birth_dates(ReconcileScreens::Teletype);
    ASSERT_EQ(con::headless_snaps().size(), 1u);
    EXPECT_NE(con::headless_snaps()[0].find("NOT ENOUGH DISK SPACE!"), std::string::npos);
    EXPECT_NE(con::headless_snaps()[0].find("        Press <ENTER> to continue"), std::string::npos)
        << "ORVFIX waits before it clears the message away";
    EXPECT_EQ(read_file("SAMPLE.NAM"), crlf("A|1|\n"));
    expect_no_working_files();
}

TEST_F(BirthDates, AFailedWriteNeverReplacesAFile) {
    const std::string names = "A|1|\n";
    const std::string records = record("1", "1900");
    // Writes: NAME.TMP, GEN.TMP, NAME1.TMP.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        orvtest::fresh_console("<Enter><Esc>");
        watch_screens();
        free_caches();
        database(names, records);
        dos::reset_faults();
        // Each pass fails a different write, in the order the existing comment gives. In each case
        // "CANNOT WRITE:" appears and both originals survive whole.
        dos::faults().fail_write_at = n;
        reconcile_birth_dates(ReconcileScreens::Teletype);
        dos::reset_faults();
        EXPECT_TRUE(shown("CANNOT WRITE:"));
        EXPECT_EQ(read_file("SAMPLE.NAM"), crlf(names));
        EXPECT_EQ(read_file("SAMPLE.GEN"), crlf(records));
        expect_no_working_files();
    }
}

TEST_F(BirthDates, AFailedRenameLeavesEachFileWhole) {
    const std::string names = "A|1|1900\n";
    const std::string records = record("1", "");
    struct Case {
        int fail_at;
        std::string names_after;
        std::string records_after;
    } cases[] = {
        {1, names, records},             // the record file stays, so the list stays too
        {2, names, record("1", "1900")}, // the record file is in place, the list is not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fail_at);
        orvtest::fresh_console("<Enter><Esc>");
        watch_screens();
        free_caches();
        database(names, records);
        dos::reset_faults();
        // Only the rename that fails is undone. Failing the first rename replaces neither file,
        // while failing the second has already replaced the record file, as the cases show.
        dos::faults().fail_rename_at = c.fail_at;
        reconcile_birth_dates(ReconcileScreens::Teletype);
        dos::reset_faults();
        EXPECT_TRUE(shown("CANNOT REPLACE:"));
        EXPECT_EQ(read_file("SAMPLE.NAM"), crlf(c.names_after));
        EXPECT_EQ(read_file("SAMPLE.GEN"), crlf(c.records_after));
        expect_no_working_files();
    }
}
