// The field reader and the record reader and writer on real files.
#include "shared/records.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;

namespace {

// A .GEN line from its 25 fields (number first, sex last).
std::string gen_line(std::vector<std::string> fields) {
    // Missing fields become empty, so every line has 25 bar-separated fields and ends with a
    // newline.
    fields.resize(25);
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        line += (i > 0 ? "|" : "") + fields[i];
    }
    return line + "\n";
}

dos::StreamPtr open_text(const std::string& bytes) {
    write_file("F.TXT", bytes);
    return dos::open("F.TXT", "r");
}

} // namespace

// read_field returns the delimiter that ended the field, or -1 at end of file or at Ctrl-Z even
// with bytes after it. The size counts the terminator, so size 4 keeps abc. A tab, byte 255 or a
// CR not followed by LF is dropped, and other high bytes are kept. The buffer and string overloads
// must agree.
TEST(ReadField, DelimitersWidthsAndDroppedCharacters) {
    struct Case {
        const char* id;
        std::string disk;
        int size;
        std::string field;
        int delim;
    } cases[] = {
        {"bar", "ab|c", 10, "ab", '|'},
        {"crlf", "ab\r\nc", 10, "ab", '\n'},
        {"bare-lf", "ab\nc", 10, "ab", '\n'},
        {"eof-empty", "", 10, "", -1},
        {"unterminated-last-line", "abc", 10, "abc", -1},
        {"tab-dropped", "a\tb|", 10, "ab", '|'},
        {"byte-255-dropped", "a\xff" "b|", 10, "ab", '|'},
        {"stray-cr-dropped", "a\rb|", 10, "ab", '|'},
        {"cut-to-width", "abcdefgh|", 4, "abc", '|'},
        {"ctrl-z-ends", "ab\x1a|c", 10, "ab", -1},
        {"high-bytes-kept", "\x81\x9a|", 10, "\x81\x9a", '|'},
    };
    TempDir dir;
    for (const Case& c : cases) {
        auto in = open_text(c.disk);
        char buf[16];
        EXPECT_EQ(read_field(buf, c.size, *in), c.delim) << c.id;
        EXPECT_EQ(std::string(buf), c.field) << c.id;
        auto again = open_text(c.disk);
        std::string s;
        EXPECT_EQ(read_field(s, c.size, *again), c.delim) << c.id;
        EXPECT_EQ(s, c.field) << c.id << " (string form)";
    }
}

// Only 30 characters of the name are kept, but the rest is skipped up to the bar, so the number
// still reads as 12. The line end leaves the flag empty.
TEST(ReadField, OverlongNameStaysInStepWithTheNumber) {
    TempDir dir;
    auto in = open_text(crlf(std::string(40, 'N') + "|12|12 JAN 1900\n"));
    NameEntry e;
    EXPECT_EQ(read_name_entry(e, *in), '\n');
    EXPECT_EQ(e.name, std::string(30, 'N'));
    EXPECT_EQ(e.number, "12");
    EXPECT_EQ(e.birth_date, "12 JAN 1900");
    EXPECT_EQ(e.flag, "");
}

TEST(ReadNameEntry, NameLineWithAndWithoutFlag) {
    TempDir dir;
    auto in = open_text(crlf("JOHN SMITH|12|12 JAN 1900\nMARY SMITH|13||A\n"));
    NameEntry e;
    // Field by field: the third read_field returns the newline.
    char buf[32];
    // The first line has three fields, so the third read ends on its newline and a flag is simply
    // absent.
    EXPECT_EQ(read_field(buf, 31, *in), '|');
    EXPECT_EQ(read_field(buf, 6, *in), '|');
    EXPECT_STREQ(buf, "12");
    EXPECT_EQ(read_field(buf, 12, *in), '\n');
    EXPECT_EQ(read_name_entry(e, *in), '\n');
    EXPECT_EQ(e.name, "MARY SMITH");
    EXPECT_EQ(e.birth_date, "");
    EXPECT_EQ(e.flag, "A");
    // Past the last line, read_name_entry returns -1.
    EXPECT_EQ(read_name_entry(e, *in), -1);
}

TEST(PersonRecord, ReadsEveryFieldAndWritesTheSameLine) {
    TempDir dir;
    std::vector<std::string> fields = {"12", "12 JAN 1900", "BOSTON", "3 MAR 1970", "SALEM",
                                       "3",  "4",           "13",     "LYNN",       "1 JUN 1925",
                                       "14"};
    fields.resize(25);
    fields[20] = "FARMER";
    fields[24] = "f";
    const std::string line = gen_line(fields);
    auto in = open_text(crlf(line));
    char num[6];
    // The caller reads the number. read_person reads the other 24 fields into the global
    // current_person: father and mother in fields 5 and 6, then spouse, place and date per spouse,
    // the second item in field 20 and the sex in field 24.
    ASSERT_EQ(read_field(num, 6, *in), '|');
    ASSERT_EQ(read_person(*in), '\n');
    const PersonRecord& p = current_person;
    EXPECT_EQ(p.birth_date, "12 JAN 1900");
    EXPECT_EQ(p.death_place, "SALEM");
    EXPECT_EQ(p.father, "3");
    EXPECT_EQ(p.mother, "4");
    EXPECT_EQ(p.spouses[0].spouse, "13");
    EXPECT_EQ(p.spouses[0].place, "LYNN");
    EXPECT_EQ(p.spouses[0].date, "1 JUN 1925");
    EXPECT_EQ(p.spouses[1].spouse, "14");
    EXPECT_EQ(p.items[1], "FARMER");
    EXPECT_EQ(p.sex, "f");

    {
        auto out = dos::open("OUT.GEN", "w");
        // write_person writes only what follows the number, so the caller writes the number and
        // its bar first. The block ends the stream before the file is read back.
        out->printf("%s|", num);
        write_person(*out);
    }
    std::string upper = line;
    // size() - 2 is the sex, the last byte before the newline.
    upper[upper.size() - 2] = 'F';
    EXPECT_EQ(read_file("OUT.GEN"), crlf(upper)) << "the sex is written in upper case";
}

TEST(PersonRecord, ShortAndLongLines) {
    TempDir dir;
    // A last record without its line end: -1, the caller drops it.
    std::string cut_line = gen_line({"7", "1900"});
    // The four bytes cut are the newline and the last three bars.
    cut_line.resize(cut_line.size() - 4); // the file ends inside the record
    auto cut = open_text(cut_line);
    std::string n;
    read_field(n, 6, *cut);
    EXPECT_EQ(read_person(*cut), -1);

    // Extra fields after the sex are skipped; the next record reads fine.
    std::string first = gen_line({"1"});
    // The insert fills the empty sex field with M and then adds two extra fields, all before the
    // newline.
    first.insert(first.size() - 1, "M|EXTRA|MORE");
    std::string second = gen_line({"2"});
    second.insert(second.size() - 1, "F");
    auto extra = open_text(crlf(first + second));
    read_field(n, 6, *extra);
    EXPECT_EQ(read_person(*extra), '\n');
    EXPECT_EQ(current_person.sex, "M");
    read_field(n, 6, *extra);
    EXPECT_EQ(n, "2");
    EXPECT_EQ(read_person(*extra), '\n');
    EXPECT_EQ(current_person.sex, "F");
}

TEST(TextEntry, BiographyParagraphsOfOnePerson) {
    TempDir dir;
    // An entry is a bar line with the person number, its text lines, and a closing lone bar. Entry
    // 3 is skipped to reach entry 7.
    write_file("S.BIO", crlf("|3\nother\n|\n|7\nFirst paragraph.\nSecond one.\n|\n"));
    auto in = dos::open("S.BIO", "r");
    std::string text;
    ASSERT_TRUE(read_text_entry(*in, "7", text));
    EXPECT_EQ(text, "First paragraph.\nSecond one.\n");
    in = dos::open("S.BIO", "r");
    EXPECT_FALSE(read_text_entry(*in, "9", text));
}
