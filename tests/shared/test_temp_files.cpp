// The disk-space check, working files and replacing database files.
#include "platform/dos_faults.h"
#include "shared/temp_files.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;

namespace {

class TempFiles : public ::testing::Test {
  protected:
    // Injected faults are reset after each test, so a failing disk or rename does not carry over.
    void TearDown() override {
        dos::reset_faults();
        unsetenv("ORV_DRIVE_B");
    }
    TempDir dir_;
};

} // namespace

TEST_F(TempFiles, SpaceCheckNeedsTwiceTheSourcePlusACluster) {
    write_file("SAMPLE.GEN", std::string(10000, 'x'));
    const int64_t cluster = 4096; // 512-byte sectors, 8 a cluster
    const int64_t needed = 2 * (10000 + cluster);
    struct Case {
        int64_t free_bytes;
        int result;
    } cases[] = {{needed + cluster, 0}, {needed, -1}, {0, -1}};
    for (const Case& c : cases) {
        dos::faults().disk_free_bytes = c.free_bytes;
        EXPECT_EQ(check_disk_space("SAMPLE.GEN"), c.result) << c.free_bytes;
    }
    dos::faults().disk_free_bytes = 0;
    // The check is skipped for a source that does not exist, even with no free space at all.
    EXPECT_EQ(check_disk_space("MISSING.GEN"), 0) << "a missing source passes";
}

TEST_F(TempFiles, CreateTempRespectsTheSpaceCheck) {
    write_file("SAMPLE.NAM", std::string(5000, 'x'));
    dos::faults().disk_free_bytes = 0;
    // When the space check fails, create_temp returns an empty pointer and creates no file.
    // Otherwise writes go through text mode, so the newline becomes CR LF, and reset closes the
    // stream before the read.
    EXPECT_FALSE(create_temp("NAMES.TMP", "SAMPLE.NAM"));
    EXPECT_FALSE(std::filesystem::exists("NAMES.TMP"));
    dos::reset_faults();
    auto out = create_temp("NAMES.TMP", "SAMPLE.NAM");
    ASSERT_TRUE(out);
    out->write("a\n");
    out.reset();
    EXPECT_EQ(read_file("NAMES.TMP"), "a\r\n");
}

TEST_F(TempFiles, ReplaceFileRenamesOverTheDatabase) {
    write_file("SAMPLE.NAM", "old");
    write_file("NAMES.TMP", "new");
    // On one file system, the working file is renamed over the database, so it no longer exists
    // afterwards.
    EXPECT_EQ(replace_file("NAMES.TMP", "SAMPLE.NAM"), 0);
    EXPECT_EQ(read_file("SAMPLE.NAM"), "new");
    EXPECT_FALSE(std::filesystem::exists("NAMES.TMP"));
}

TEST_F(TempFiles, ReplaceFileAcrossFileSystemsCopiesThenRemovesTheWorkingFile) {
    // Drive B: on another file system (a memory file system where there is
    // one), so that a plain rename cannot move the file there.
    std::filesystem::path other = "/dev/shm";
    if (!std::filesystem::is_directory(other)) {
        GTEST_SKIP() << "no second file system";
    }
    // A subdirectory named after this test's temporary directory, so parallel runs do not share
    // it. ORV_DRIVE_B then points drive B at it.
    other /= "orvtest-" + dir_.path().filename().string();
    std::filesystem::create_directory(other);
    setenv("ORV_DRIVE_B", other.c_str(), 1);
    write_file(other / "SAMPLE.NAM", "old");
    const std::string big(100000, 'n');
    write_file("NAMES.TMP", big);
    // The copy goes through SAMPLE.NAM.$$$ beside the target, which must be gone after success and
    // after failure.
    EXPECT_EQ(replace_file("NAMES.TMP", "B:SAMPLE.NAM"), 0);
    EXPECT_EQ(read_file(other / "SAMPLE.NAM"), big);
    EXPECT_FALSE(std::filesystem::exists("NAMES.TMP"));
    EXPECT_FALSE(std::filesystem::exists(other / "SAMPLE.NAM.$$$"));

    // When the copy cannot be renamed into place, the database stays.
    write_file("NAMES.TMP", "newer");
    // A failing rename leaves the old database, keeps NAMES.TMP and removes the partial copy.
    dos::faults().fail_rename_at = 1;
    EXPECT_EQ(replace_file("NAMES.TMP", "B:SAMPLE.NAM"), -1);
    EXPECT_EQ(read_file(other / "SAMPLE.NAM"), big);
    EXPECT_TRUE(std::filesystem::exists("NAMES.TMP"));
    EXPECT_FALSE(std::filesystem::exists(other / "SAMPLE.NAM.$$$"));
    std::filesystem::remove_all(other);
}

TEST_F(TempFiles, ReplaceFileNeverLosesTheDatabase) {
    write_file("SAMPLE.GEN", "old");
    // A missing working file gives -1 with the database untouched. With the write and the rename
    // both failing, the database keeps its old text and the working file stays.
    EXPECT_EQ(replace_file("MISSING.TMP", "SAMPLE.GEN"), -1);
    EXPECT_EQ(read_file("SAMPLE.GEN"), "old");

    write_file("GEN.TMP", "new");
    dos::faults().fail_write_at = 1; // the copy cannot be written
    dos::faults().fail_rename_at = 1;
    EXPECT_EQ(replace_file("GEN.TMP", "SAMPLE.GEN"), -1);
    EXPECT_EQ(read_file("SAMPLE.GEN"), "old");
    EXPECT_TRUE(std::filesystem::exists("GEN.TMP"));
}

TEST_F(TempFiles, FileExistsSeesNormalFilesOnly) {
    write_file("BOOK.TEM", "");
    std::filesystem::create_directory("DIR.TEM");
    EXPECT_TRUE(file_exists("BOOK.TEM"));
    // file_exists ignores letter case and is false for a directory.
    EXPECT_TRUE(file_exists("book.tem"));
    EXPECT_FALSE(file_exists("DIR.TEM"));
    EXPECT_FALSE(file_exists("NONE.TEM"));
}
