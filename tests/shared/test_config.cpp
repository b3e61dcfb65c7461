// Loading, saving and normalising the settings.
#include "shared/config.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;

namespace {

// Each test starts and ends with a default suite_config, because the loaders work on that shared
// global. TearDown also clears both drive variables, so a drive set in one test cannot change
// later file names.
class ConfigTest : public ::testing::Test {
  protected:
    void SetUp() override { suite_config = SuiteConfig{}; }
    void TearDown() override {
        suite_config = SuiteConfig{};
        unsetenv("ORV_DRIVE");
        unsetenv("ORV_DRIVE_B");
    }
    TempDir dir_;
};

// A full eleven-line ORVEN.DAT, in this order: the base name, the printer type, five item
// headings, three one-letter settings and the output destination.
const std::string kOrven = "FAMILY\nY\nCAUSE OF DEATH\noccupation\n\n\n\nN\nY\ny\nOUT.PRN\n";

} // namespace

// With neither settings file present, the defaults stay, and base_files is still derived from the
// base name: SAMPLE gives SAMPLE.NAM.
TEST_F(ConfigTest, WithoutSettingsFilesTheDefaultsStay) {
    load_config();
    EXPECT_EQ(suite_config.base_name, "SAMPLE");
    EXPECT_EQ(suite_config.destination, "LPT1");
    EXPECT_EQ(suite_config.monochrome, "N");
    EXPECT_EQ(base_files.names, "SAMPLE.NAM");
    EXPECT_EQ(base_files.addresses, "SAMPLE.ADR");
}

TEST_F(ConfigTest, LoadReadsBothFilesAndNormalises) {
    // Loading ORVEN.DAT upper-cases the headings, and the derived file names follow the loaded
    // base name, so FAMILY gives FAMILY.GEN.
    write_file("ORVEN.DAT", crlf(kOrven));
    load_config();
    EXPECT_EQ(suite_config.base_name, "FAMILY");
    EXPECT_EQ(suite_config.printer_type, "1") << "a stored Y reads as 1";
    EXPECT_EQ(suite_config.item_headings[1], "OCCUPATION");
    EXPECT_EQ(suite_config.auto_newline, "N");
    EXPECT_EQ(suite_config.monochrome, "N") << "lower-case y is not Y";
    EXPECT_EQ(suite_config.destination, "OUT.PRN");
    EXPECT_EQ(base_files.records, "FAMILY.GEN");

    // <base>.DAT overrides the headings and the date order.
    write_file("FAMILY.DAT", crlf("BURIAL\n\n\n\n\nS\nN\n"));
    // This load also reads FAMILY.DAT (five headings, then name order, then date order), and its
    // values win, including the empty second heading over OCCUPATION.
    load_config();
    EXPECT_EQ(suite_config.item_headings[0], "BURIAL");
    EXPECT_EQ(suite_config.item_headings[1], "");
    EXPECT_EQ(suite_config.name_order, "S");
    EXPECT_EQ(suite_config.usa_dates, "N");
}

TEST_F(ConfigTest, PrinterTypeTable) {
    // The stored printer type is mapped when loaded: Y becomes 1, N becomes 0, and a digit is
    // kept.
    for (auto [stored, used] : {std::pair{"Y", "1"}, {"N", "0"}, {"3", "3"}}) {
        write_file("ORVEN.DAT", crlf(std::string("SAMPLE\n") + stored + "\n"));
        load_config();
        EXPECT_EQ(suite_config.printer_type, used) << stored;
    }
}

TEST_F(ConfigTest, AShortFileEmptiesWhatItLacks) {
    // The file stops before the destination line, so destination loads empty until
    // apply_setup_defaults gives it LPT1.
    write_file("ORVEN.DAT", crlf("SAMPLE\n0\nA\nB\nC\nD\nE\nN\nY\nN\n")); // ten lines
    load_config();
    EXPECT_EQ(suite_config.destination, "");
    apply_setup_defaults();
    EXPECT_EQ(suite_config.destination, "LPT1");
}

TEST_F(ConfigTest, OverlongAndOddValuesAreCut) {
    // The 50-character name is cut to 31 characters and 42 is cut to 4. The tab and the byte 255
    // in front of A are dropped.
    write_file("ORVEN.DAT", std::string(50, 'X') + "\r\n42\r\n\t\xff" "A\r\n");
    load_config();
    EXPECT_EQ(suite_config.base_name, std::string(31, 'X'));
    EXPECT_EQ(suite_config.printer_type, "4");
    EXPECT_EQ(suite_config.item_headings[0], "A");
}

TEST_F(ConfigTest, SaveWritesBothFilesAndLeavesABadTypeInTheFile) {
    // Saving upper-cases the base name and stores printer type 7, yet the in-memory printer_type
    // becomes 0 afterwards.
    suite_config.base_name = "family";
    suite_config.printer_type = "7";
    suite_config.item_headings[0] = "CAUSE";
    suite_config.usa_dates = "Y";
    suite_config.name_order = "N";
    suite_config.monochrome = "N";
    save_config();
    EXPECT_EQ(read_file("FAMILY.DAT"), crlf("CAUSE\n\n\n\n\nN\nY\n"));
    EXPECT_EQ(read_file("ORVEN.DAT"), crlf("FAMILY\n7\nCAUSE\n\n\n\n\n\nY\nN\nLPT1\n"));
    EXPECT_EQ(suite_config.printer_type, "0");
    EXPECT_EQ(base_files.names, "FAMILY.NAM");
}

TEST_F(ConfigTest, DriveRuleForTheConfigurationFile) {
    // ORV_DRIVE_B maps drive B to directory b. Current drive A gives B:, B gives A:, any other
    // drive gives a plain name, and save_config follows the same rule.
    std::filesystem::create_directory("b");
    setenv("ORV_DRIVE_B", "b", 1);
    setenv("ORV_DRIVE", "A", 1);
    EXPECT_EQ(config_file_name(), "B:ORVEN.DAT");
    save_config();
    EXPECT_TRUE(std::filesystem::exists("b/ORVEN.DAT"));
    setenv("ORV_DRIVE", "B", 1);
    EXPECT_EQ(config_file_name(), "A:ORVEN.DAT");
    setenv("ORV_DRIVE", "D", 1);
    EXPECT_EQ(config_file_name(), "ORVEN.DAT");
}

TEST_F(ConfigTest, ReloadKeepsThePreviousHeadingsWithoutBaseSettings) {
    // With no OTHER.DAT, the headings and date order already held stay, name_order is emptied, and
    // the derived names still switch to OTHER.
    suite_config.item_headings[0] = "KEPT";
    suite_config.usa_dates = "N";
    suite_config.name_order = "S";
    suite_config.base_name = "OTHER";
    reload_base_settings();
    EXPECT_EQ(suite_config.item_headings[0], "KEPT");
    EXPECT_EQ(suite_config.usa_dates, "N");
    EXPECT_EQ(suite_config.name_order, "");
    EXPECT_EQ(base_files.biographies, "OTHER.BIO");
}

TEST_F(ConfigTest, NormalizeBaseName) {
    struct Case {
        const char* typed;
        const char* result;
    } cases[] = {
        {"C:\\GENEALOGY\\FAMILYHISTORY.NAM", "C:\\GENEALOGY\\FAMILYHI"},
        {"MY FAMILY", "MY_FAMIL"},
        {"B:SMITH.X", "B:SMITH"},
        {"dir/sub/abc", "dir/sub/abc"},
        {"\x81" "BC", "_BC"},
        {"", ""},
    };
    // The name part is cut to eight characters, the extension is dropped, a space or high byte
    // becomes an underscore, and a drive or directory prefix is kept.
    for (const Case& c : cases) {
        suite_config.base_name = c.typed;
        normalize_base_name();
        EXPECT_EQ(suite_config.base_name, c.result) << c.typed;
    }
    // Headings: from the database's settings as stored, else the defaults.
    EXPECT_EQ(suite_config.item_headings[0], "CAUSE OF DEATH");
    EXPECT_EQ(suite_config.item_headings[2], "CHURCH AFFILIATION");
    // SMITH.NAM finds SMITH.DAT once the extension is dropped. The heading keeps its lower case
    // and name order B is taken, but usa_dates stays Y although the file holds N.
    write_file("SMITH.DAT", crlf("burial\n\n\n\n\nB\nN\n"));
    suite_config.base_name = "SMITH.NAM";
    suite_config.usa_dates = "Y";
    normalize_base_name();
    EXPECT_EQ(suite_config.item_headings[0], "burial");
    EXPECT_EQ(suite_config.name_order, "B");
    EXPECT_EQ(suite_config.usa_dates, "Y");
}

TEST_F(ConfigTest, SetupDefaultsOnFirstUse) {
    suite_config.base_name.clear();
    suite_config.destination.clear();
    suite_config.item_headings[1] = "TRADE";
    setenv("ORV_DRIVE", "A", 1);
    // Headings are filled slot by slot: TRADE in slot 1 is kept and slot 3 stays empty. With drive
    // A current, the base name is placed on B.
    apply_setup_defaults();
    EXPECT_EQ(suite_config.base_name, "B:SAMPLE");
    EXPECT_EQ(suite_config.printer_type, "0");
    EXPECT_EQ(suite_config.auto_newline, "N");
    EXPECT_EQ(suite_config.usa_dates, "Y");
    EXPECT_EQ(suite_config.destination, "LPT1");
    EXPECT_EQ(suite_config.item_headings[0], "CAUSE OF DEATH");
    EXPECT_EQ(suite_config.item_headings[1], "TRADE");
    EXPECT_EQ(suite_config.item_headings[2], "CHURCH AFFILIATION");
    EXPECT_EQ(suite_config.item_headings[3], "");
}
