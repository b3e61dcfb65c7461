// DOS text and binary streams, names, drives, devices and fault injection.
#include "platform/dos.h"
#include "platform/dos_faults.h"
#include "platform/dos_file.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;

namespace {

// Reads until get returns kEof, so the result is the stream as its mode presents it: translated in
// text mode, raw in binary mode.
std::string read_all(dos::Stream& s) {
    std::string out;
    for (int c = s.get(); c != dos::kEof; c = s.get()) {
        out.push_back(static_cast<char>(c));
    }
    return out;
}

} // namespace

TEST(DosFile, TextModeWritesCrLfAndBinaryWritesBytes) {
    TempDir dir;
    {
        auto t = dos::open("T.TXT", "w");
        ASSERT_TRUE(t);
        t->write("a\nb\n");
        // printf output goes through the same text-mode translation as write, so its "\n" also
        // becomes CR LF.
        t->printf("%s|%d\n", "x", 5);
        auto b = dos::open("B.BIN", "wb");
        b->write("a\nb\n");
    }
    EXPECT_EQ(read_file("T.TXT"), "a\r\nb\r\nx|5\r\n");
    EXPECT_EQ(read_file("B.BIN"), "a\nb\n");
}

// In text mode CR LF becomes LF, while a bare LF or a lone CR is kept. In CR CR LF only the last
// pair folds. Ctrl-Z (0x1A) ends the file even when bytes follow it.
TEST(DosFile, TextModeReading) {
    struct Case {
        const char* id;
        std::string disk;
        std::string text;
    } cases[] = {
        {"crlf", "a\r\nb\r\n", "a\nb\n"},
        {"bare-lf", "a\nb", "a\nb"},
        {"lone-cr-kept", "a\rb\r", "a\rb\r"},
        {"cr-cr-lf", "a\r\r\n", "a\r\n"},
        {"ctrl-z-ends", "a\r\n\x1a" "b\r\n", "a\n"},
        {"empty", "", ""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        write_file("IN.TXT", c.disk);
        auto in = dos::open("IN.TXT", "r");
        ASSERT_TRUE(in) << c.id;
        EXPECT_EQ(read_all(*in), c.text) << c.id;
        // Once at the end, further reads keep returning kEof.
        EXPECT_EQ(in->get(), dos::kEof) << c.id << ": end of file stays";
        // Binary mode returns the disk bytes unchanged in every case.
        auto bin = dos::open("IN.TXT", "rb");
        EXPECT_EQ(read_all(*bin), c.disk) << c.id << ": binary mode";
    }
}

TEST(DosFile, CrLfSplitAcrossBufferRefill) {
    TempDir dir;
    write_file("IN.TXT", "abc\r\ndef\r\n");
    // The third argument sets the buffer size. With 4, the first buffer holds "abc\r", so the
    // reader must refill before it can tell whether the CR starts a CR LF.
    auto in = dos::open("IN.TXT", "r", 4); // the CR is the last byte of a buffer
    EXPECT_EQ(read_all(*in), "abc\ndef\n");
}

TEST(DosFile, TellCountsBytesOnDiskAndSeekReturns) {
    TempDir dir;
    write_file("IN.TXT", "ab\r\ncd\r\n");
    auto in = dos::open("IN.TXT", "r");
    EXPECT_EQ(in->get(), 'a');
    EXPECT_EQ(in->get(), 'b');
    EXPECT_EQ(in->get(), '\n');
    // tell counts bytes on disk: "ab\r\n" is 4 bytes, although only 3 characters were read.
    EXPECT_EQ(in->tell(), 4);
    EXPECT_EQ(in->get(), 'c');
    // Putting 'c' back moves tell to 4 again, the offset before 'c'.
    in->unget('c');
    EXPECT_EQ(in->tell(), 4);
    EXPECT_EQ(in->get(), 'c');
    // seek(0, 0) returns 0 and goes back to the first byte.
    ASSERT_EQ(in->seek(0, 0), 0);
    EXPECT_EQ(in->get(), 'a');
}

TEST(DosFile, NamesMatchWithoutRegardToCaseAndBackslashSeparates) {
    TempDir dir;
    std::filesystem::create_directory("sub");
    write_file("sub/sample.nam", "x\r\n");
    // This open fails because "SUB" does not match the directory "sub".
    auto in = dos::open("SUB\\SAMPLE.NAM", "r");
    // The directory component is matched as typed; the file name is not.
    EXPECT_FALSE(in);
    in = dos::open("sub\\SAMPLE.NAM", "r");
    ASSERT_TRUE(in);
    EXPECT_EQ(in->get(), 'x');
    // A forward slash also separates, and the file name part matches in any case.
    EXPECT_TRUE(dos::is_file("sub/Sample.Nam"));
    // file_length reports bytes on disk, 3 for "x\r\n", and -1 for a name that does not exist.
    EXPECT_EQ(dos::file_length("sub/SAMPLE.NAM"), 3);
    EXPECT_EQ(dos::file_length("MISSING"), -1);
}

TEST(DosFile, DriveLettersMapToDirectories) {
    TempDir dir;
    std::filesystem::create_directory("floppy");
    write_file("floppy/ORVEN.DAT", "B\r\n");
    write_file("ORVEN.DAT", "C\r\n");
    // ORV_DRIVE_B names the directory behind B:. Once it is unset, B: falls back to the current
    // directory, so the same name reads the other file.
    setenv("ORV_DRIVE_B", (dir.path() / "floppy").c_str(), 1);
    EXPECT_EQ(dos::open("B:ORVEN.DAT", "r")->get(), 'B');
    unsetenv("ORV_DRIVE_B");
    EXPECT_EQ(dos::open("B:ORVEN.DAT", "r")->get(), 'C') << "unmapped drive: current directory";

    // ORV_DRIVE sets the current drive and is upper-cased, so 'a' gives 'A'. Without it the drive
    // is C.
    setenv("ORV_DRIVE", "a", 1);
    EXPECT_EQ(dos::current_drive(), 'A');
    unsetenv("ORV_DRIVE");
    EXPECT_EQ(dos::current_drive(), 'C');
}

TEST(DosFile, FindFilesMatchesWildcardsWithoutRegardToCase) {
    TempDir dir;
    for (const char* n : {"BOOK.TEM", "family.tem", "BOOK.HLP", "X.TEMP"}) {
        write_file(n, "");
    }
    std::filesystem::create_directory("DIR.TEM");
    // Matching ignores case, and the results come in name order. The directory DIR.TEM is skipped,
    // and X.TEMP does not match "*.TEM".
    EXPECT_EQ(dos::find_files("*.TEM"), (std::vector<std::string>{"BOOK.TEM", "family.tem"}));
    EXPECT_EQ(dos::find_files("B??K.*"), (std::vector<std::string>{"BOOK.HLP", "BOOK.TEM"}));
    EXPECT_TRUE(dos::find_files("*.NAM").empty());
}

TEST(DosFile, RenameReplacesAndRemoveDeletes) {
    TempDir dir;
    write_file("NEW.TMP", "new");
    write_file("OLD.NAM", "old");
    // rename_file replaces an existing target and returns 0. Removing a file that is already gone
    // gives -1.
    EXPECT_EQ(dos::rename_file("NEW.TMP", "OLD.NAM"), 0);
    EXPECT_EQ(read_file("OLD.NAM"), "new");
    EXPECT_FALSE(std::filesystem::exists("NEW.TMP"));
    EXPECT_EQ(dos::remove_file("OLD.NAM"), 0);
    EXPECT_EQ(dos::remove_file("OLD.NAM"), -1);
}

TEST(DosFile, DevicesConNulAndPrinterPorts) {
    TempDir dir;
    // Device names open without a disk file: NUL accepts writes, CON in any case is a console
    // stream, and a printer port opens only for writing.
    EXPECT_TRUE(dos::open("NUL", "w"));
    EXPECT_TRUE(dos::open("con", "w")->is_console());
    EXPECT_FALSE(dos::open("LPT1", "r")) << "a printer cannot be read";

    // ORV_LPT2 names the file LPT2 writes to. Text mode turns "\n" into CR LF, while put_raw_byte
    // writes ESC (27) untranslated.
    setenv("ORV_LPT2", (dir.path() / "port2.out").c_str(), 1);
    {
        auto p = dos::open("LPT2", "w");
        ASSERT_TRUE(p);
        p->write("x\n");
        p->put_raw_byte(27);
        p->write("y");
    }
    EXPECT_EQ(read_file("port2.out"), "x\r\n\x1by");

    std::string target = (dir.path() / "piped.out").string();
    // A value starting with '|' runs the rest as a shell command that receives the output. PRN
    // writes to LPT1, and "wb" leaves the form feed as it is.
    setenv("ORV_LPT1", ("|cat > '" + target + "'").c_str(), 1);
    {
        auto p = dos::open("PRN", "wb");
        ASSERT_TRUE(p);
        p->write("page\f");
    } // closing waits for the command
    EXPECT_EQ(read_file(target), "page\f");
    unsetenv("ORV_LPT1");
    unsetenv("ORV_LPT2");
}

TEST(DosFaults, NthOpenWriteAndRenameFail) {
    TempDir dir;
    dos::reset_faults();
    // Counting from the reset, the first open succeeds and the second fails.
    dos::faults().fail_open_at = 2;
    EXPECT_TRUE(dos::open("A", "w"));
    EXPECT_FALSE(dos::open("B", "w"));
    dos::reset_faults();

    // The first write to disk fails. The failure shows at flush, which returns -1, and error()
    // reports it.
    dos::faults().fail_write_at = 1;
    {
        auto out = dos::open("C", "w");
        out->write("data");
        EXPECT_EQ(out->flush(), -1);
        EXPECT_TRUE(out->error());
    }
    dos::reset_faults();

    write_file("D", "d");
    dos::faults().fail_rename_at = 1;
    EXPECT_EQ(dos::rename_file("D", "E"), -1);
    dos::reset_faults();
    // After reset_faults the same rename succeeds, which shows the failed attempt left D in place.
    EXPECT_EQ(dos::rename_file("D", "E"), 0);
}

TEST(DosServices, DiskFreeIsReportedAsAFatDriveWould) {
    dos::reset_faults();
    // The space is 10 clusters of 4096 bytes plus 100 bytes. The reported space rounds down to
    // whole clusters, 40960 bytes.
    dos::faults().disk_free_bytes = 10 * 4096 + 100;
    dos::DiskFree df = dos::disk_free();
    EXPECT_EQ(uint64_t{df.available_clusters} * df.bytes_per_sector * df.sectors_per_cluster,
              10u * 4096);
    // With a terabyte free, the counts are capped so that the byte product stays at or below
    // 0x7FFFFFFF but above 0x70000000.
    dos::faults().disk_free_bytes = int64_t{1} << 40; // a terabyte
    df = dos::disk_free();
    uint64_t bytes = uint64_t{df.available_clusters} * df.bytes_per_sector * df.sectors_per_cluster;
    EXPECT_LE(bytes, 0x7FFFFFFFu) << "the 32-bit product must not wrap";
    EXPECT_GT(bytes, 0x70000000u);
    dos::reset_faults();
}

TEST(DosServices, TodayFollowsSourceDateEpoch) {
    // today() takes its date from SOURCE_DATE_EPOCH when set. The variable is cleared before the
    // checks, so a failed check cannot leave it set for later tests.
    setenv("SOURCE_DATE_EPOCH", "951782400", 1); // 2000-02-29 00:00 UTC
    dos::Date d = dos::today();
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ(d.year, 2000);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 29);
}

TEST(DosFile, WriteModeReplacesContentsAndKeepsLinksAndPermissions) {
    namespace fs = std::filesystem;
    TempDir dir;
    write_file("PLAIN.TMP", "old contents");
    fs::permissions("PLAIN.TMP", fs::perms::owner_read | fs::perms::owner_write);
    write_file("TARGET.PRN", "old");
    fs::create_symlink("TARGET.PRN", "LINK.PRN");
    write_file("SHARED.TMP", "old");
    fs::create_hard_link("SHARED.TMP", "OTHER.TMP");
    // Opening an existing file with "w" rewrites it in place. Its permissions stay, a symlink
    // still points to its target, which gets the new contents, and a hard link sees the change.
    for (const char* name : {"PLAIN.TMP", "LINK.PRN", "SHARED.TMP"}) {
        auto out = dos::open(name, "w");
        ASSERT_TRUE(out) << name;
        out->write("new\n");
    }
    EXPECT_EQ(read_file("PLAIN.TMP"), "new\r\n");
    EXPECT_EQ(fs::status("PLAIN.TMP").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::is_symlink("LINK.PRN"));
    EXPECT_EQ(read_file("TARGET.PRN"), "new\r\n");
    EXPECT_EQ(read_file("OTHER.TMP"), "new\r\n") << "a hard link sees the new contents";
}
