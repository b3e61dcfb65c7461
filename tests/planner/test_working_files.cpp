// The working files of the book: name keys, the selection lists, the lists
// of who has data, the keyed records, the couples, the birthday and item
// lists, the time line and the name list's re-sort file. The real ORVSORT
// beside the test program sorts them, as it does for the planner.
#include "planner/working_files.h"
#include "planner_fixture.h"

#include <filesystem>

using orvtest::write_file;

namespace {

namespace fs = std::filesystem;

// Five people: a full date, a year alone, no date (BOB's line also lacks its flag field), a
// mixed-case name, and a date of the form 1/12/1900 that the date order setting decides how to
// read.
const char* const kNames = "JOHN SMITH|1|12 JAN 1900|a\r\n"
                           "MARY (POLLY) JONES|2|1900|\r\n"
                           "BOB SMITH, JR|3|\r\n"
                           "ANN SMITH|4|4 JUL 1925|x\r\n"
                           "Zed|10|1/12/1900\r\n";

// Records for 1, 2, 4 and 5: 2 is married twice, 4 is the child of 1 and 2 with its sex in
// lowercase, and 5 has no sex and a marriage date of only a month.
std::string records() {
    return gen_line("1", {{Born, "12 JAN 1900"},
                          {BornAt, "BOSTON"},
                          {Died, "1970"},
                          {Spouse1, "2"},
                          {Place1, "SALEM"},
                          {Married1, "1 JUN 1924"},
                          {Item1, "FARMER"},
                          {Sex, "M"}}) +
           gen_line("2", {{Born, "1900"},
                          {Spouse1, "1"},
                          {Place1, "SALEM"},
                          {Married1, "1 JUN 1924"},
                          {Spouse2, "5"},
                          {Married2, "ABT 1930"},
                          {Sex, "F"}}) +
           gen_line(
               "4",
               {{Born, "4 JUL 1925"}, {Father, "1"}, {Mother, "2"}, {Item1, "CLERK"}, {Sex, "f"}}) +
           gen_line("5", {{Spouse1, "2"}, {Married1, "JAN"}}) +
           // A last record cut short by the end of the file is dropped.
           "9|1 MAY 1950|";
}

// Every test starts from these two files; any others it needs are written or removed inside the
// test.
class WorkingFiles : public PlannerTest {
  protected:
    void SetUp() override {
        PlannerTest::SetUp();
        write_file("SAMPLE.NAM", kNames);
        write_file("SAMPLE.GEN", records());
    }
};

} // namespace

// The last word, or a last word in parentheses, becomes the surname in capitals before a comma and
// the rest as written; parentheses round a middle word are dropped, a suffix after a comma follows
// the given names, and empty pieces keep their separators, so a lone word ends in ", " and a
// doubled space leaves a trailing blank.
TEST(NameKey, SurnameFirstInCapitals) {
    struct Case {
        const char* name;
        const char* key;
    } cases[] = {
        {"JOHN SMITH", "SMITH, JOHN"},
        {"Mary (Polly) Jones", "JONES, Mary Polly"},
        {"John Paul Smith", "SMITH, John Paul"},
        {"Anne de la Tour", "TOUR, Anne de la"},
        {"JOHN SMITH, JR", "SMITH, JOHN, JR"},
        {"John Smith, Jr.", "SMITH, John, Jr."},
        {"SMITH, JR", "SMITH, , JR"},
        {"MADONNA", "MADONNA, "},
        {"cher", "CHER, "},
        {"JOHN (JACK)", "JACK, JOHN"},
        {"JOHN  SMITH", "SMITH, JOHN "},
        {"", ", "},
        {"Ann o'Neil", "O'NEIL, Ann"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(name_key(c.name), c.key) << c.name;
    }
}

// A date becomes YYYYMMDD with 00 for an unknown month or day, so 1900 gives 19000000, and
// 1/12/1900 is read month first, giving 19000112 like 12 JAN 1900; people without a date sort
// after all of these by name key.
TEST_F(WorkingFiles, SelectionListsSortedByNameDateAndNumber) {
    // Each list line holds a key and then the whole name line, with an empty flag field added
    // where missing ("3||").
    write_selection_lists();
    // Keys here are name_key in full capitals, so "Zed" sorts as "ZED, " after the Smiths.
    EXPECT_EQ(dos_text("NAMES.TMP"), "JONES, MARY POLLY|MARY (POLLY) JONES|2|1900|\n"
                                     "SMITH, ANN|ANN SMITH|4|4 JUL 1925|x\n"
                                     "SMITH, BOB, JR|BOB SMITH, JR|3||\n"
                                     "SMITH, JOHN|JOHN SMITH|1|12 JAN 1900|a\n"
                                     "ZED, |Zed|10|1/12/1900|\n");
    // Everybody with a birth date in date order first, then the rest by name.
    EXPECT_EQ(dos_text("DOBS.TMP"), "19000000|MARY (POLLY) JONES|2|1900|\n"
                                    "19000112|JOHN SMITH|1|12 JAN 1900|a\n"
                                    "19000112|Zed|10|1/12/1900|\n"
                                    "19250704|ANN SMITH|4|4 JUL 1925|x\n"
                                    "SMITH, BOB, JR|BOB SMITH, JR|3||\n");
    // Numbers are padded to five digits, so 10 sorts after 4.
    EXPECT_EQ(dos_text("NUMBERS.TMP"), "00001|JOHN SMITH|1|12 JAN 1900|a\n"
                                       "00002|MARY (POLLY) JONES|2|1900|\n"
                                       "00003|BOB SMITH, JR|3||\n"
                                       "00004|ANN SMITH|4|4 JUL 1925|x\n"
                                       "00010|Zed|10|1/12/1900|\n");
}

// With usa_dates "N" the same 1/12/1900 is read day first and becomes 19001201, moving Zed after
// John; the other keys do not change.
TEST_F(WorkingFiles, DayMonthOrderChangesTheDateKey) {
    suite_config.usa_dates = "N";
    write_selection_lists();
    EXPECT_EQ(dos_text("DOBS.TMP"), "19000000|MARY (POLLY) JONES|2|1900|\n"
                                    "19000112|JOHN SMITH|1|12 JAN 1900|a\n"
                                    "19001201|Zed|10|1/12/1900|\n"
                                    "19250704|ANN SMITH|4|4 JUL 1925|x\n"
                                    "SMITH, BOB, JR|BOB SMITH, JR|3||\n");
}

// Without SAMPLE.NAM none of the three lists is created.
TEST_F(WorkingFiles, NoNameListNoSelectionLists) {
    fs::remove("SAMPLE.NAM");
    write_selection_lists();
    for (const char* f : {"NAMES.TMP", "DOBS.TMP", "NUMBERS.TMP"}) {
        EXPECT_FALSE(fs::exists(f)) << f;
    }
}

TEST_F(WorkingFiles, AGroupThatCannotBeCreatedIsGivenUpWhole) {
    // Open 1 is the name list, 2 NAMES.TMP; DOBS.TMP fails.
    dos::faults().fail_open_at = 3;
    write_selection_lists();
    dos::reset_faults();
    EXPECT_TRUE(fs::exists("NAMES.TMP"));
    // NAMES.TMP had already been created when the third open failed; it is closed empty and left
    // unsorted.
    EXPECT_EQ(dos_text("NAMES.TMP"), "") << "closed empty, not sorted";
    EXPECT_FALSE(fs::exists("DOBS.TMP"));
    EXPECT_FALSE(fs::exists("NUMBERS.TMP"));
}

// With 10 free bytes neither the selection lists nor the record list is started.
TEST_F(WorkingFiles, NotEnoughDiskSpaceWritesNoWorkingFile) {
    dos::faults().disk_free_bytes = 10;
    write_selection_lists();
    write_sorted_records();
    dos::reset_faults();
    EXPECT_FALSE(fs::exists("NAMES.TMP"));
    EXPECT_FALSE(fs::exists("GEN.TMP"));
}

// The last entry lacks its closing bar and is still listed; the numbers keep file order, and with
// no SAMPLE.REF an empty REFCK.TMP is still made.
TEST_F(WorkingFiles, BiographyAndReferenceLists) {
    write_file("SAMPLE.BIO", "|1\r\nHe farmed.\r\n|\r\n|4\r\nShe wrote.\r\nMore.\r\n|\r\n"
                             "|12\r\nNo closing bar");
    write_biography_list();
    write_reference_list();
    EXPECT_EQ(dos_text("BIOCK.TMP"), "1\n4\n12\n") << "file order, unsorted";
    EXPECT_TRUE(fs::exists("REFCK.TMP"));
    EXPECT_EQ(dos_text("REFCK.TMP"), "") << "no reference file: an empty list";
}

// Record 9, cut off by the end of the file, is missing; record 5 has no birth date, and its key
// 00000000 puts it first; record 4's sex "f" comes out as F.
TEST_F(WorkingFiles, RecordsKeyedByBirthDate) {
    write_sorted_records();
    // Each line is the birth-date key and the whole record, its sex in
    // capitals; records without a birth date come first.
    auto keyed = [](const char* key, const std::string& line) {
        return std::string(key) + "|" + dos_text_of(line);
    };
    EXPECT_EQ(dos_text("GEN.TMP"),
              keyed("00000000", gen_line("5", {{Spouse1, "2"}, {Married1, "JAN"}})) +
                  keyed("19000000", gen_line("2", {{Born, "1900"},
                                                   {Spouse1, "1"},
                                                   {Place1, "SALEM"},
                                                   {Married1, "1 JUN 1924"},
                                                   {Spouse2, "5"},
                                                   {Married2, "ABT 1930"},
                                                   {Sex, "F"}})) +
                  keyed("19000112", gen_line("1", {{Born, "12 JAN 1900"},
                                                   {BornAt, "BOSTON"},
                                                   {Died, "1970"},
                                                   {Spouse1, "2"},
                                                   {Place1, "SALEM"},
                                                   {Married1, "1 JUN 1924"},
                                                   {Item1, "FARMER"},
                                                   {Sex, "M"}})) +
                  keyed("19250704", gen_line("4", {{Born, "4 JUL 1925"},
                                                   {Father, "1"},
                                                   {Mother, "2"},
                                                   {Item1, "CLERK"},
                                                   {Sex, "F"}})));
    // GENCK.TMP lists the record numbers one per line.
    EXPECT_EQ(dos_text("GENCK.TMP"), "1\n2\n4\n5\n");
}

TEST_F(WorkingFiles, NoRecordFileNoRecordLists) {
    fs::remove("SAMPLE.GEN");
    write_sorted_records();
    EXPECT_FALSE(fs::exists("GEN.TMP"));
    EXPECT_FALSE(fs::exists("GENCK.TMP"));
}

// Each line pads husband and wife to five digits; record 2's second marriage gives 00005|00002,
// and GRPCK.TMP holds 1 twice, from the child's father and from the husband's own record.
TEST_F(WorkingFiles, CouplesHusbandFirst) {
    write_couples();
    // From the child 4, from the husband 1, from the wife 2 (twice married);
    // the record of unknown sex gives nothing.
    EXPECT_EQ(dos_text("GRP.TMP"), "00001|00002\n00001|00002\n00001|00002\n00005|00002\n");
    EXPECT_EQ(dos_text("GRPCK.TMP"), "1\n1\n") << "husbands and fathers, unsorted";
}

// One Enter is queued and must be used up, answering the box raised for the missing record file.
TEST_F(WorkingFiles, CouplesWithoutRecordFileComplainOnce) {
    fs::remove("SAMPLE.GEN");
    keys("<Enter>");
    write_couples();
    EXPECT_EQ(con::keys_left(), 0u) << "the CANNOT OPEN box waited for a key";
    EXPECT_FALSE(fs::exists("GRP.TMP"));
    EXPECT_FALSE(fs::exists("GRPCK.TMP"));
}

// EXTRA0.TMP holds birthdays as MMDD, month name and day, then the number, only for dates with
// both day and month; item heading n gives EXTRA(n+1).TMP sorted by value, and a heading with no
// values still gives an empty file.
TEST_F(WorkingFiles, BirthdaysAndItemLists) {
    suite_config.item_headings[0] = "OCCUPATION";
    suite_config.item_headings[2] = "CHURCH";
    write_item_lists();
    EXPECT_EQ(dos_text("EXTRA0.TMP"), "0112January 12|1\n0704July 4|4\n");
    EXPECT_EQ(dos_text("EXTRA1.TMP"), "CLERK|4\nFARMER|1\n");
    EXPECT_FALSE(fs::exists("EXTRA2.TMP")) << "no heading, no list";
    EXPECT_TRUE(fs::exists("EXTRA3.TMP")) << "a list without lines stays as an empty file";
    EXPECT_EQ(dos_text("EXTRA3.TMP"), "");
    EXPECT_FALSE(fs::exists("EXTRA4.TMP"));
}

// Dates m/(m+2)/1950 are read month first, so person m has a birthday on day m+2 of month m; for m
// = 12 the expected line is "1214December 14|12".
TEST_F(WorkingFiles, BirthdayFormatsForEveryMonth) {
    static const char* const months[12] = {"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
    std::string gen;
    std::string expected;
    // Day m+2 runs from 3 to 14, a real day in every month.
    for (int m = 1; m <= 12; ++m) {
        gen += gen_line(std::to_string(m),
                        {{Born, std::to_string(m) + "/" + std::to_string(m + 2) + "/1950"}});
        char line[64];
        std::snprintf(line, sizeof line, "%02d%02d%s %d|%d\n", m, m + 2, months[m - 1], m + 2, m);
        expected += line;
    }
    // Day unknown, day out of range, month unknown: no birthday.
    gen += gen_line("20", {{Born, "JAN 1950"}}) + gen_line("21", {{Born, "ABT 1950"}}) +
           gen_line("22", {{Born, "1950"}});
    write_file("SAMPLE.GEN", gen);
    write_item_lists();
    EXPECT_EQ(dos_text("EXTRA0.TMP"), expected);
}

// Each event has its date key and a letter, A born, B married, C died, so on one date births sort
// before marriages and deaths; then come the number, the spouse (0 for none), the verb and the
// date as written, and the marriage of 1 and 2 gives a line for each of them.
TEST_F(WorkingFiles, TimeLine) {
    write_time_line();
    EXPECT_EQ(dos_text("TIME.TMP"), "19000000A|2|0|was born|1900\n"
                                    "19000112A|1|0|was born|12 JAN 1900\n"
                                    "19240601B|1|2|married|1 JUN 1924\n"
                                    "19240601B|2|1|married|1 JUN 1924\n"
                                    "19250704A|4|0|was born|4 JUL 1925\n"
                                    "19300000B|5|2|married|ABT 1930\n"
                                    "19700000C|1|0|died|1970\n");
}

// Unlike write_couples, neither call shows a box when SAMPLE.GEN is missing: no read was left
// waiting for a key.
TEST_F(WorkingFiles, NoRecordFileNoTimeLineAndNoMessage) {
    fs::remove("SAMPLE.GEN");
    write_time_line();
    write_item_lists();
    EXPECT_FALSE(fs::exists("TIME.TMP"));
    EXPECT_FALSE(fs::exists("EXTRA0.TMP"));
    EXPECT_EQ(con::exhausted_reads(), 0) << "no box waited for a key";
}

// The keys come in file order; the birth-date key starts with a blank, and a person without a date
// takes the name key instead.
TEST_F(WorkingFiles, NameListResortFile) {
    struct Case {
        NameOrder order;
        const char* recorded;
        const char* lines;
    } cases[] = {
        {NameOrder::Surname, "S",
         "SMITH, JOHN|JOHN SMITH|1|12 JAN 1900|a\nJONES, MARY POLLY|MARY (POLLY) JONES|2|1900|\n"
         "SMITH, BOB, JR|BOB SMITH, JR|3||\nSMITH, ANN|ANN SMITH|4|4 JUL 1925|x\n"
         "ZED, |Zed|10|1/12/1900|\n"},
        {NameOrder::BirthDate, "B",
         " 19000112|JOHN SMITH|1|12 JAN 1900|a\n 19000000|MARY (POLLY) JONES|2|1900|\n"
         "SMITH, BOB, JR|BOB SMITH, JR|3||\n 19250704|ANN SMITH|4|4 JUL 1925|x\n"
         " 19000112|Zed|10|1/12/1900|\n"},
        {NameOrder::Number, "N",
         "00001|JOHN SMITH|1|12 JAN 1900|a\n00002|MARY (POLLY) JONES|2|1900|\n"
         "00003|BOB SMITH, JR|3||\n00004|ANN SMITH|4|4 JUL 1925|x\n00010|Zed|10|1/12/1900|\n"},
    };
    for (const Case& c : cases) {
        // Returns 0 when the name list was read, -1 when it is missing, and records S, B or N as
        // the name order.
        EXPECT_EQ(write_name_sort_file(c.order), 0);
        EXPECT_EQ(dos_text("NAMES.TMP"), c.lines) << c.recorded;
        EXPECT_EQ(suite_config.name_order, c.recorded);
        // The settings file is rewritten with the order letter on its sixth line and the other
        // lines empty.
        EXPECT_EQ(dos_text("SAMPLE.DAT"), std::string("\n\n\n\n\n") + c.recorded + "\n\n")
            << "the order is saved at once";
    }
    fs::remove("SAMPLE.NAM");
    fs::remove("NAMES.TMP");
    EXPECT_EQ(write_name_sort_file(NameOrder::Number), -1);
    EXPECT_FALSE(fs::exists("NAMES.TMP"));
}

// ORV_DRIVE_B maps drive B to a directory; derive_base_files runs after the base name changes so
// the files are looked for there, while the working files are still written in the current
// directory.
TEST_F(WorkingFiles, DatabaseOnAnotherDriveWorkingFilesHere) {
    fs::create_directory("bdrive");
    fs::rename("SAMPLE.NAM", "bdrive/FAMILY.NAM");
    fs::rename("SAMPLE.GEN", "bdrive/FAMILY.GEN");
    setenv("ORV_DRIVE_B", (fs::current_path() / "bdrive").c_str(), 1);
    suite_config.base_name = "B:FAMILY";
    derive_base_files();
    write_selection_lists();
    write_sorted_records();
    unsetenv("ORV_DRIVE_B");
    // The first line of NUMBERS.TMP is 33 characters with its line end, enough to show the names
    // were read from drive B.
    EXPECT_EQ(dos_text("NUMBERS.TMP").substr(0, 33), "00001|JOHN SMITH|1|12 JAN 1900|a\n");
    EXPECT_EQ(dos_text("GENCK.TMP"), "1\n2\n4\n5\n");
    EXPECT_FALSE(fs::exists("bdrive/NAMES.TMP"));
}
