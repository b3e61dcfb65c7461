// Text printing in process, through the report engine into a file: the
// markup of text files for each printer type, highlighted fields,
// line-drawing substitutes, bibliography keys, entries of the biography
// file, citations, picture lines with frames, pictures and captions, and
// the rule.
#include "platform/dos_file.h"
#include "printer/reports.h"
#include "printer/text_printer.h"
#include "shared/config.h"
#include "shared/records.h"
#include "shared/report_writer.h"
#include "tests/printer/printer_test_util.h"
#include "tests/support/console_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;
using printertest::nl;
using printertest::sp;

namespace {

// Builds n copies of the character code c. The cast to char lets codes above 127, such as 176 or
// 205, become a single byte.
std::string rep(int c, int n) {
    return std::string(static_cast<size_t>(n), static_cast<char>(c));
}

struct TextPrinter : ::testing::Test {
    TempDir dir;

    // A fresh engine printing to OUT.PRN without page numbers.
    void start(const std::string& type) {
        // Ends the previous printout first, so tests that call start once per case in a loop begin
        // each case with a fresh engine and configuration. Nothing from the case before carries
        // over.
        close_output();
        report = ReportWriter{};
        suite_config = SuiteConfig{};
        // base_name and the other settings must be in place before derive_base_files runs. The
        // tests then rely on the DB.BIO and DB.BBL names that follow from the base name "DB".
        suite_config.base_name = "DB";
        suite_config.printer_type = type;
        suite_config.auto_newline = "N";
        suite_config.destination = "OUT.PRN";
        derive_base_files();
        orvtest::fresh_console();
        // Opening OUT.PRN is what sends the printer type's set-up string. That is why a run that
        // prints nothing still shows it (see MissingFilePrintsNothing).
        ASSERT_EQ(open_destination(), 1);
        // A page number of 0 means pages end with no number line, as page_end assumes.
        // LongTextRunsOntoNumberedPages sets it after start to get numbers.
        report.page_number = 0;
        report.line_count = 0;
    }

    // Reads back everything written since start. Each case calls it once, just before the next
    // start.
    std::string finish() { return printertest::printout(); }

    // Prints a text file of the given bytes with the printer type and
    // returns the printout with its set-up string taken off.
    std::string print_file(const std::string& type, const std::string& bytes) {
        start(type);
        write_file("TEXT.TXT", bytes);
        EXPECT_TRUE(print_text_file("TEXT.TXT"));
        std::string out = finish();
        // Only types 1 and 2 open with a set-up string, so print_file("1", ...) strips three bytes
        // and types 0, 3 and 4 strip none.
        const std::string setup = type == "1" ? "\033t\001" : type == "2" ? "\033(10U" : "";
        // The prefix is checked before it is cut off, so a missing or changed set-up string fails
        // the test instead of eating output bytes.
        EXPECT_EQ(out.substr(0, setup.size()), setup);
        return out.substr(setup.size());
    }
};

// The end of a page without page numbers that held `lines` lines.
std::string page_end(int lines) {
    // A page is 58 lines, so a page that held 3 lines is filled with 55 newlines and then a form
    // feed. This is only valid while page_number is 0.
    return nl(58 - lines) + "\f";
}

// ---------------------------------------------------------------------------
// Pure parts

TEST(LineDrawing, PlainSubstitutesTable) {
    struct Case {
        int in;
        int out;
    };
    // A value of -1 means the character is dropped. LineDrawingOnlyForTypesOneAndTwo shows this,
    // where the backspace and the 176 byte vanish from the plain box.
    const Case cases[] = {
        {8, -1},
        {176, -1},
        {177, -1},
        {178, -1},
        {179, '|'},
        {180, '|'},
        {181, '|'},
        {182, '|'},
        {185, '|'},
        {186, '|'},
        {195, '|'},
        {198, '|'},
        {199, '|'},
        {204, '|'},
        {183, '\\'},
        {184, '\\'},
        {187, '\\'},
        {191, '\\'},
        {192, '\\'},
        {200, '\\'},
        {211, '\\'},
        {212, '\\'},
        {188, '/'},
        {189, '/'},
        {190, '/'},
        {201, '/'},
        {213, '/'},
        {214, '/'},
        {217, '/'},
        {218, '/'},
        {193, '-'},
        {194, '-'},
        {196, '-'},
        {202, '-'},
        {203, '-'},
        {205, '-'},
        {207, '-'},
        {208, '-'},
        {209, '-'},
        {210, '-'},
        {197, '+'},
        {206, '+'},
        {215, '+'},
        {216, '+'},
        // Not line drawing: unchanged.
        {183 - 1, '|'},
        {'A', 'A'},
        {'\n', '\n'},
        {12, 12},
        {175, 175},
        {219, 219},
        {220, 220},
        {130, 130},
        {255, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plain_character(static_cast<uint8_t>(c.in)), c.out) << "character " << c.in;
    }
    // Every character from 179 to 218 is substituted; nothing else changes.
    int changed = 0;
    // Every code from 0 to 255 is checked. A dropped character (-1) also counts as changed, and
    // 179 to 218 gives 218 - 179 + 1 = 40 codes.
    for (int c = 0; c < 256; ++c) {
        changed += plain_character(static_cast<uint8_t>(c)) != c ? 1 : 0;
    }
    EXPECT_EQ(changed, 4 + 40) << "backspace, three shadings and 40 box characters";
}

// Sizes are compared in tenths so fractions compare as whole numbers. In S2, "2 x 1.5" becomes 20
// and 15. In S15, "2.25" becomes 22 and ".5" is read as 5, giving 50.
TEST(PictureLineScan, Table) {
    struct Case {
        const char* id;
        std::string text;
        int64_t width10, height10, mode;
        const char* file;
        std::string caption;
    };
    // S1 shows that a single number gives the height too. S10 shows that the caption loses its
    // leading spaces but keeps its trailing ones.
    const Case cases[] = {
        {"S1 one number", "[3]", 30, 30, 0, "", ""},
        {"S2 shipped sample", "[2 x 1.5 HOUSE.PCX 1] The Tallowby mill house", 20, 15, 1,
         "HOUSE.PCX", "The Tallowby mill house"},
        {"S3 width x height", "[3x2]", 30, 20, 0, "", ""},
        {"S4 capital X separator", "[3 X 2]", 30, 20, 0, "", ""},
        {"S5 file then mode", "[PIC.PCX 1]", 0, 0, 1, "PIC.PCX", ""},
        {"S6 drive and extension", "[A:PIC.PCX]", 0, 0, 0, "A:PIC.PCX", ""},
        {"S7 x starting a name", "[xray.pcx 2]", 0, 0, 2, "xray.pcx", ""},
        {"S8 third number is the mode", "[2 3 4 5]", 20, 30, 4, "", ""},
        {"S9 a file name makes the next number the mode", "[2 PIC 3 4]", 20, 20, 3, "PIC", ""},
        {"S10 caption without size", "[]   Caption only  ", 0, 0, 0, "", "Caption only  "},
        {"S11 caption cut to 71", "[1] " + std::string(80, 'c'), 10, 10, 0, "",
         std::string(71, 'c')},
        {"S12 control character ends the scan", "[3 \x01 4] cap", 30, 30, 0, "", ""},
        {"S13 character above 127 ends the scan", "[3 \x82 4] cap", 30, 30, 0, "", ""},
        // Digits cannot be part of a name: "PIC1.PCX" is the name PIC, the
        // mode 1 and then the name PCX.
        {"S14 digits in a name", "[PIC1.PCX]", 0, 0, 1, "PCX", ""},
        {"S15 a point before digits is skipped", "[2.25 .5]", 22, 50, 0, "", ""},
        {"S16 nothing", "[", 0, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        // Each field of the scan result is checked for every case, with the case id marking the
        // failure.
        const PictureLine p = scan_picture_line(c.text);
        EXPECT_EQ(p.width.times(10), c.width10) << c.id;
        EXPECT_EQ(p.height.times(10), c.height10) << c.id;
        EXPECT_EQ(p.mode.whole(), c.mode) << c.id;
        EXPECT_EQ(p.file_name, c.file) << c.id;
        EXPECT_EQ(p.caption, c.caption) << c.id;
    }
}

// ---------------------------------------------------------------------------
// Text files

TEST_F(TextPrinter, MissingFilePrintsNothing) {
    // print_text_file returns false for a missing file. The output still holds type 1's set-up
    // string because start wrote it when opening the destination.
    start("1");
    EXPECT_FALSE(print_text_file("NONE.TXT"));
    EXPECT_EQ(finish(), "\033t\001");
}

TEST_F(TextPrinter, MarkupPerPrinterType) {
    // One line exercises all three emphasis pairs and the tilde forms. With its second line, the
    // printout counts three lines: the opening margin line, the first text line and "next", which
    // explains page_end(3).
    const std::string text = "A ~Bbold~b, ~Iitalic~i, ~Uunder~u ^ ~~~zx\nnext\n";
    struct Case {
        const char* type;
        const char* bold_on;
        const char* bold_off;
        const char* italic_on;
        const char* italic_off;
        const char* under_on;
        const char* under_off;
    };
    const Case cases[] = {
        {"0", "", "", "", "", "", ""},
        {"1", "\033G", "\033H", "\0334", "\0335", "\033-1", "\033-0"},
        {"2", "\033(s3B", "\033(s0B", "\033(s1S", "\033(s0S", "\033&d0D", "\033&d@"},
        {"3", "\033G", "\033H", "\0334", "\0335", "\033-1", "\033-0"},
        {"4", "\033(s3B", "\033(s0B", "\033(s1S", "\033(s0S", "\033&d0D", "\033&d@"},
    };
    for (const Case& c : cases) {
        // Each printed line starts with a newline and a five-space margin. crlf turns the expected
        // "\n" into the printer's line ends.
        const std::string want =
            crlf("\n     A " + std::string(c.bold_on) + "bold" + c.bold_off + ", " + c.italic_on +
                 "italic" + c.italic_off + ", " + c.under_on + "under" + c.under_off +
                 " ~ x\n     next\n     " + page_end(3));
        EXPECT_PRINTED(print_file(c.type, text), want) << "type " << c.type;
    }
}

TEST_F(TextPrinter, LineDrawingOnlyForTypesOneAndTwo) {
    // A three-line box whose middle line also holds a 176 shading byte and a backspace. On types
    // 0, 3 and 4 those two bytes are dropped and the box codes become plain characters. On types 1
    // and 2 every byte passes through.
    const std::string box = "\xC9\xCD\xBB\n\xBA\xB0\b\xBA\n\xC8\xCD\xBC\n";
    for (const char* type : {"0", "3", "4"}) {
        EXPECT_PRINTED(print_file(type, box),
                       crlf("\n     /-\\\n     ||\n     \\-/\n     " + page_end(4)))
            << "type " << type;
    }
    for (const char* type : {"1", "2"}) {
        EXPECT_PRINTED(print_file(type, box), crlf("\n     \xC9\xCD\xBB\n     \xBA\xB0\b\xBA\n"
                                                   "     \xC8\xCD\xBC\n     " +
                                                   page_end(4)))
            << "type " << type;
    }
}

TEST_F(TextPrinter, BibliographyKeysAreDropped) {
    // The key and one space go; a key ended by the line end leaves the line.
    const std::string text = "@MILLS Tallowby, Ruth.\n@X\nafter @K  two\n@END";
    // "@X" leaves an empty margin line. "after @K  two" loses the key and one of its two spaces.
    // "@END" at end of file prints nothing, which gives four counted lines.
    EXPECT_PRINTED(print_file("0", text),
                   crlf("\n     Tallowby, Ruth.\n     \n     after  two\n     " + page_end(4)));
}

TEST_F(TextPrinter, HighlightedFieldPerPrinterType) {
    // The field's trailing spaces are part of its contents. They become underscores on type 0 and
    // stay as spaces inside the emphasis on the other types.
    const std::string text = "Name: ~XJohn   ~x.";
    const std::string field = "John   ";
    const std::string b1 = "\033G", e1 = "\033H", b2 = "\033(s3B", e2 = "\033(s0B";
    struct Case {
        const char* type;
        std::string printed;
    };
    // Types 1 and 2 print seven fill characters (176 or 177) and seven backspaces, so the bold
    // field of the same width is printed over them. Types 3 and 4 underline and embolden instead.
    const Case cases[] = {
        {"0", "John___"},
        {"1", rep(176, 7) + rep(8, 7) + b1 + field + e1},
        {"2", rep(177, 7) + rep(8, 7) + b2 + field + e2},
        {"3", "\033-1" + b1 + field + "\033-0" + e1},
        {"4", "\033&d0D" + b2 + field + "\033&d@" + e2},
    };
    for (const Case& c : cases) {
        EXPECT_PRINTED(print_file(c.type, text),
                       crlf("\n     Name: " + c.printed + "." + page_end(1)))
            << "type " << c.type;
    }
}

TEST_F(TextPrinter, HighlightedFieldContents) {
    struct Case {
        const char* id;
        const char* type;
        std::string text;
        std::string printed;
    };
    // In F6 a field keeps 70 characters: the first 69 and the last, so "bcde" is lost. In F3 the
    // escaped 205 becomes '-' while the escaped 176 is dropped. In F7 the space and the line end
    // each become an underscore.
    const Case cases[] = {
        {"F1 empty field is a line to fill in", "0", "~X   ~x", "___"},
        {"F2 tilde pairs stand for the character", "0", "~Xa~~b~Bc~x", "a~bBc"},
        {"F3 escaped box character substituted", "0", "~X~\xCD~\xB0~x", "-"},
        {"F4 plain box character kept as it is", "0", "~X\xCD~x", "\xCD"},
        {"F5 escaped box character kept on type 1", "1", "~X~\xCD~x", "\xB0\b\033G\xCD\033H"},
        {"F6 70 kept: 69 and the last", "0", "~X" + std::string(69, 'a') + "bcdef~x",
         std::string(69, 'a') + "f"},
        {"F7 trailing line end also filled", "0", "~Xab \n~x", "ab__"},
    };
    for (const Case& c : cases) {
        // Every case stays on the single margin line, so each page ends after one counted line.
        const int lines = 1;
        EXPECT_PRINTED(print_file(c.type, c.text), crlf("\n     " + c.printed + page_end(lines)))
            << c.id;
    }
}

TEST_F(TextPrinter, EndOfFileInsideFieldOrMarkup) {
    // In each case the unfinished piece at end of file (an open field, a lone tilde, a key) prints
    // nothing, and only "x " remains.
    EXPECT_PRINTED(print_file("0", "x ~Xabc"), crlf("\n     x " + page_end(1)));
    EXPECT_PRINTED(print_file("0", "x ~"), crlf("\n     x " + page_end(1)));
    EXPECT_PRINTED(print_file("0", "x @KEY"), crlf("\n     x " + page_end(1)));
}

TEST_F(TextPrinter, FormFeedEndsThePage) {
    // The text after the form feed starts a page that the final end of page
    // does not end, because no line was counted on it.
    EXPECT_PRINTED(print_file("0", "a\fb"), crlf("\n     a" + page_end(1) + "b"));
    // Here the second page counts the line ended after "b", so it too is closed with page_end(1).
    EXPECT_PRINTED(print_file("0", "a\fb\nc"),
                   crlf("\n     a" + page_end(1) + "b\n     c" + page_end(1)));
}

TEST_F(TextPrinter, PictureLineInTextFile) {
    // "[3]" and no file: a frame of 30 characters by 18 lines, centred with
    // (71 - 30) / 2 + 4 = 24 spaces; the caption centred over 71 columns
    // plus the margin: (71 - 7) / 2 + 5 = 37 spaces.
    const std::string text = "text\n[3] Caption\nmore";
    std::string want = "\n     text\n     ";
    // One size unit is 10 characters across and 6 lines down, so "[3]" gives 30 by 18. Two blank
    // lines come before the frame. On type 0 the corners of the top and bottom edges are spaces.
    want += "\n\n" + sp(24) + " " + rep('-', 30) + " ";
    for (int i = 0; i < 18; ++i) {
        // Each side line is a bar, 30 spaces and a bar. With the two blank lines and both edges
        // this makes 2 + 1 + 18 + 1 = 22 lines.
        want += "\n" + sp(24) + "|" + sp(30) + "|";
    }
    want += "\n" + sp(24) + " " + rep('-', 30) + " " + "\n";
    want += sp(37) + "Caption\n";
    want += "\n     more";
    // 2 lines, the frame 22, the caption 1, the line after it 1.
    want += page_end(26);
    EXPECT_PRINTED(print_file("0", text), crlf(want));
}

TEST_F(TextPrinter, PictureLineCutByEndOfFileIsNotPrinted) {
    // A picture line with no line end before end of file is dropped whole. Only the two margin
    // lines are counted.
    EXPECT_PRINTED(print_file("0", "x\n[3] no end"), crlf("\n     x\n     " + page_end(2)));
}

TEST_F(TextPrinter, BarEndsPictureLineAndIsPrinted) {
    // The field reader stops at "|"; the bar is put back and printed.
    const std::string out = print_file("0", "x\n[|rest\n");
    // Only checks that the bar and "rest" are printed and followed by a line end and the margin.
    EXPECT_NE(out.find("|rest\r\n     "), std::string::npos) << orvtest::shown(out);
}

TEST_F(TextPrinter, FileCommandPrintsTheFile) {
    start("0");
    write_file("CHAPTER.TXT", "one\n");
    // The command prints the named file the same way print_text_file does.
    print_file_command("CHAPTER.TXT");
    EXPECT_PRINTED(finish(), crlf("\n     one\n     " + page_end(2)));
}

TEST_F(TextPrinter, LongTextRunsOntoNumberedPages) {
    start("0");
    report.page_number = 4;
    std::string text;
    for (int i = 1; i <= 60; ++i) {
        text += "L" + std::to_string(i) + "\n";
    }
    write_file("LONG.TXT", text);
    print_text_file("LONG.TXT");
    // Pages 4 and 5 were both ended, so the number has moved on to 6.
    EXPECT_EQ(report.page_number, 6);
    const std::string out = finish();
    // 56 lines on page 4: the margin line and L1..L55, the 55th newline
    // ending the page (its margin starts page 5).
    std::string want = "\n";
    for (int i = 1; i <= 55; ++i) {
        want += "     L" + std::to_string(i) + "\n";
    }
    // Page 4 holds 56 lines, and two more newlines reach the number line, centred with 38 spaces.
    want += "     " + nl(2) + sp(38) + "-4-\n\f";
    for (int i = 56; i <= 60; ++i) {
        want += "L" + std::to_string(i) + "\n     ";
    }
    // Page 5 counted the five lines L56 to L60, so 53 newlines fill it before its number.
    want += nl(58 - 5) + sp(38) + "-5-\n\f";
    EXPECT_PRINTED(out, crlf(want));
}

// ---------------------------------------------------------------------------
// Entries, citations and the rule

TEST_F(TextPrinter, MarkedLineTable) {
    struct Case {
        const char* id;
        const char* type;
        std::string text;
        std::string printed;
    };
    // print_marked_line writes no margin or newline and counts no line. M2 shows that other markup
    // letters and "~~" vanish. M5 shows that the two markup characters count toward the 72,
    // leaving 70 letters. M6 shows that box bytes pass unchanged even on type 0.
    const Case cases[] = {
        {"M1 emphasis", "1", "a ~Bb~b ~Ii~i ~Uu~u", "a \033Gb\033H \0334i\0335 \033-1u\033-0"},
        {"M2 other letters dropped", "1", "a~Xb~xc~~d", "abcd"},
        {"M3 tilde at the end", "0", "abc~", "abc"},
        {"M4 cut after 72", "0", std::string(72, 'a') + "bcd", std::string(72, 'a')},
        {"M5 markup counts", "0", "~B" + std::string(72, 'a'), std::string(70, 'a')},
        {"M6 no substitution in entries", "0", "\xC9\xCD", "\xC9\xCD"},
    };
    for (const Case& c : cases) {
        start(c.type);
        print_marked_line(c.text);
        std::string out = finish();
        // Only the "0" and "1" types appear here, and only type 1 has a set-up string.
        const std::string setup = std::string(c.type) == "1" ? "\033t\001" : "";
        EXPECT_PRINTED(out, setup + c.printed) << c.id;
    }
}

// Each entry starts with a bar and its number on a line and ends at a line holding a bar. Person 7
// has two entries. The second has a bar inside its text, and person 9's first line holds a DEL
// byte followed by an empty line.
const std::string kBio = "|7\n"
                         "First line ~Bbold~b\n" +
                         std::string(75, 'x') +
                         "\n"
                         "|\n"
                         "|8\nOther\n|\n"
                         "|7\n"
                         "Second entry | cut here\n"
                         "not printed\n"
                         "|\n"
                         "|9\nab\x7f"
                         "cd\n\n|\n";

TEST_F(TextPrinter, EntriesOfOnePerson) {
    start("0");
    write_file("DB.BIO", crlf(kBio));
    // The 75 x's are cut to 72. The three counted lines are the two text lines and the closing
    // newline.
    EXPECT_TRUE(print_entry("7", "DB.BIO"));
    // Both entries of 7; the second ends at the bar inside its text and
    // prints nothing; a final newline since lines were printed.
    EXPECT_EQ(report.line_count, 3);
    EXPECT_PRINTED(finish(), crlf("\n     First line bold\n     " + std::string(72, 'x') + "\n"));
}

TEST_F(TextPrinter, EntryTableOfOddCases) {
    struct Case {
        const char* id;
        const char* number;
        bool found;
        std::string printed;
    };
    // In N1 the DEL cuts "ab", then "cd" to "ab", and the empty line still gets its margin. In N2
    // "07" is not "7" because numbers are compared as text.
    const Case cases[] = {
        {"N1 cut at character 127, empty line kept", "9", true, "\n     ab\n     \n"},
        {"N2 number compared as text", "07", false, ""},
        {"N3 no entry", "5", false, ""},
        {"N4 the other person", "8", true, "\n     Other\n"},
    };
    for (const Case& c : cases) {
        start("0");
        write_file("DB.BIO", crlf(kBio));
        EXPECT_EQ(print_entry(c.number, "DB.BIO"), c.found) << c.id;
        EXPECT_PRINTED(finish(), crlf(c.printed)) << c.id;
    }
    start("0");
    // A missing file gives false and writes nothing.
    EXPECT_FALSE(print_entry("7", "MISSING.BIO"));
    EXPECT_EQ(finish(), "");
}

TEST_F(TextPrinter, VeryLongLines) {
    // A text file prints its lines whole, however long.
    const std::string long_line(5000, 'w');
    EXPECT_PRINTED(print_file("0", long_line + "\nend"),
                   crlf("\n     " + long_line + "\n     end" + page_end(2)));

    // An entry line is read up to 254 characters (the rest up to its line
    // end is skipped) and printed up to 72; the next line is read in step.
    start("0");
    // The 1000 a's are both read in part and printed in part. "next" must still appear as the
    // following line.
    write_file("DB.BIO", crlf("|5\n" + std::string(1000, 'a') + "\nnext\n|\n"));
    EXPECT_TRUE(print_entry("5", "DB.BIO"));
    EXPECT_PRINTED(finish(), crlf("\n     " + std::string(72, 'a') + "\n     next\n"));

    // A picture line in a text file is read up to 254 characters too; its
    // caption keeps 71.
    const std::string caption(400, 'c');
    const std::string out = print_file("0", "x\n[]" + caption + "\ny");
    // A 71-character caption is centred with (71 - 71) / 2 + 5 = 5 spaces, followed by a blank
    // line and the next margin line.
    EXPECT_NE(out.find(sp(5) + std::string(71, 'c') + "\r\n\r\n     y"), std::string::npos);
    EXPECT_EQ(out.find(std::string(72, 'c')), std::string::npos);
}

// print_entry as a scan of the stream, character by character: the
// reference that the in-memory scan must agree with.
bool print_entry_from_stream(const std::string& number, const std::string& file_name) {
    // read_field fills a string up to the given size and returns the character that ended it, or
    // -1 at end of file. The entry scan depends on both.
    dos::StreamPtr in = dos::open(file_name, "r");
    if (!in) {
        return false;
    }
    bool found = false;
    // Any bar outside a matched entry starts a candidate number, even in the middle of a line.
    // Later entries with the same number are therefore printed too.
    for (int c; (c = in->get()) != dos::kEof;) {
        if (c != '|') {
            continue;
        }
        std::string entry_number;
        read_field(entry_number, 6, *in);
        if (entry_number != number) {
            continue;
        }
        found = true;
        for (;;) {
            // check_page runs before every line, so a page can end between the lines of one entry.
            check_page();
            std::string line;
            const int end = read_field(line, 255, *in);
            // End of file leaves both loops at once, but found stays set, so the closing newline
            // is still written.
            if (end == -1) {
                goto done;
            }
            // The line is cut at DEL before the end character is looked at. Text after a DEL on
            // the same line is never printed.
            if (const size_t del = line.find('\x7f'); del != std::string::npos) {
                line.resize(del);
            }
            // A line ended by a bar ends the entry without printing that line's text. The outer
            // loop then skips ahead to the next bar.
            if (end == '|') {
                break;
            }
            // Picture lines and citations count their own lines. Only plain lines get the margin
            // and one count here.
            if (!line.empty() && line[0] == '[') {
                print_picture_line(line);
            } else if (!line.empty() && line[0] == '@') {
                print_bibliography_reference(line);
            } else {
                report_write("\n     ");
                print_marked_line(line);
                report.line_count = static_cast<int16_t>(report.line_count + 1);
            }
        }
    }
done:
    // The closing newline is written only when an entry was found and the page has counted lines.
    if (found && report.line_count != 0) {
        report_write("\n");
        report.line_count = static_cast<int16_t>(report.line_count + 1);
    }
    return found;
}

TEST_F(TextPrinter, EntryScanAgreesWithTheStreamOnOddFiles) {
    // Random files of bars, line ends, lone carriage returns, Ctrl-Z, NUL,
    // DEL, 255, markup and command lines.
    const std::vector<std::string> pieces = {"|",
                                             "\n",
                                             "\r\n",
                                             "\r",
                                             "7",
                                             "1",
                                             "12",
                                             "a b",
                                             "~B",
                                             "~",
                                             "\x1a",
                                             std::string(1, '\0'),
                                             "\x7f",
                                             "\xff",
                                             "[1",
                                             "@K x",
                                             std::string(300, 'z')};
    // A fixed seed makes the 300 files the same on every run with the same library.
    std::srand(12345);
    for (int round = 0; round < 300; ++round) {
        std::string file;
        const int n = 1 + std::rand() % 40;
        for (int i = 0; i < n; ++i) {
            file += pieces[static_cast<size_t>(std::rand()) % pieces.size()];
        }
        write_file("ODD.BIO", file);
        // The empty number matches any bar followed directly by its line end, as in the closing
        // bar lines.
        for (const char* number : {"7", "1", "12", ""}) {
            start("0");
            // Both scans start from a fresh engine. Their result, line count and printout must
            // agree exactly.
            const bool a = print_entry(number, "ODD.BIO");
            const int lines_a = report.line_count;
            const std::string out_a = finish();
            start("0");
            const bool b = print_entry_from_stream(number, "ODD.BIO");
            const int lines_b = report.line_count;
            const std::string out_b = finish();
            ASSERT_EQ(a, b) << "round " << round << " number " << number;
            ASSERT_EQ(lines_a, lines_b) << "round " << round << " number " << number;
            ASSERT_EQ(orvtest::shown(out_a), orvtest::shown(out_b)) << "round " << round << " number " << number;
        }
    }
}

// Keys start their line with '@'. The second MILLS line begins with spaces. "@MILLSX" must not
// match MILLS because a key has to be followed by a space.
const std::string kBbl = "@MILLS Tallowby, Ruth. ~IMills~i.\n"
                         "\n"
                         "  @MILLS Second line.\n"
                         "@MILLSX other\n"
                         "@LEDGERS Ledgers.\n";

TEST_F(TextPrinter, CitationsFromTheBibliography) {
    struct Case {
        const char* id;
        std::string line;
        std::string printed;
        int lines;
    };
    // C1 prints both MILLS lines (the second without its leading spaces) and then the remarks
    // after seven spaces. C2 and C4 match nothing and leave a single counted line.
    const Case cases[] = {
        {"C1 two matching lines and remarks", "@MILLS pages 41 to 47",
         "\n     Tallowby, Ruth. \0334Mills\0335.\n     Second line.\n       pages 41 to 47", 3},
        {"C2 key must end with a space", "@MILL x", "\n    ", 1},
        {"C3 no remarks", "@LEDGERS", "\n     Ledgers.\n    ", 2},
        {"C4 unknown key", "@NONE about", "\n    ", 1},
    };
    for (const Case& c : cases) {
        // Type 3 is used so the italic markup in the bibliography shows up in the printout.
        start("3");
        write_file("DB.BBL", crlf(kBbl));
        print_bibliography_reference(c.line);
        EXPECT_EQ(report.line_count, c.lines) << c.id;
        EXPECT_PRINTED(finish(), crlf(c.printed)) << c.id;
    }
    std::filesystem::remove("DB.BBL");
    start("0");
    // Without DB.BBL even the opening newline is missing and no line is counted.
    print_bibliography_reference("@MILLS x");
    EXPECT_EQ(report.line_count, 0);
    EXPECT_EQ(finish(), "") << "no bibliography file: nothing at all";
}

TEST_F(TextPrinter, EntryWithCitationAndPictureLine) {
    start("0");
    write_file("DB.BBL", crlf(kBbl));
    write_file("DB.BIO", crlf("|3\nBorn.\n@LEDGERS All six.\n[1] Mill\nDied.\n|\n"));
    EXPECT_TRUE(print_entry("3", "DB.BIO"));
    std::string want = "\n     Born.";
    // A citation inside an entry prints the same as on its own, with the remarks after the book
    // lines.
    want += "\n     Ledgers.\n    " + std::string("   All six.");
    // "[1]": 10 by 6, indent (71 - 10) / 2 + 4 = 34.
    want += "\n\n" + sp(34) + " " + rep('-', 10) + " ";
    for (int i = 0; i < 6; ++i) {
        want += "\n" + sp(34) + "|" + sp(10) + "|";
    }
    want += "\n" + sp(34) + " " + rep('-', 10) + " \n";
    want += sp(38) + "Mill\n";
    want += "\n     Died.\n";
    EXPECT_PRINTED(finish(), crlf(want));
}

TEST_F(TextPrinter, RulePerPrinterType) {
    struct Case {
        const char* type;
        std::string printed;
    };
    // The rule is always 70 characters and counts one line. Types 1 and 2 use 205 in bold, type 3
    // uses dashes in bold, and type 0 uses plain dashes.
    const Case cases[] = {
        {"0", "     " + rep('-', 70) + "\n"},
        {"1", "     \033G" + rep(205, 70) + "\033H\n"},
        {"2", "     \033(s3B" + rep(205, 70) + "\033(s0B\n"},
        {"3", "     \033G" + rep('-', 70) + "\033H\n"},
    };
    for (const Case& c : cases) {
        start(c.type);
        print_rule();
        EXPECT_EQ(report.line_count, 1);
        std::string out = finish();
        const std::string setup = std::string(c.type) == "1"   ? "\033t\001"
                                  : std::string(c.type) == "2" ? "\033(10U"
                                                               : "";
        EXPECT_PRINTED(out, crlf(setup + c.printed)) << "type " << c.type;
    }
}

// ---------------------------------------------------------------------------
// Frames and pictures

TEST_F(TextPrinter, DoubleLineFrameOnTypeOne) {
    start("1");
    // A height of 0.5 gives 3 side lines. The count of 7 is 2 blank lines, the top edge, 3 sides
    // and the bottom edge. Type 1 draws the frame with box characters.
    print_picture_line("[1 0.5]");
    // 10 characters by 3 lines.
    std::string want = "\033t\001\n\n" + sp(34) + "\xC9" + rep(205, 10) + "\xBB";
    for (int i = 0; i < 3; ++i) {
        want += "\n" + sp(34) + "\xBA" + sp(10) + "\xBA";
    }
    want += "\n" + sp(34) + "\xC8" + rep(205, 10) + "\xBC\n";
    EXPECT_EQ(report.line_count, 7);
    EXPECT_PRINTED(finish(), crlf(want));
}

TEST_F(TextPrinter, FrameSizesTable) {
    struct Case {
        const char* id;
        const char* line;
        int start_lines;
        int width;     // characters between the corners
        int height;    // side lines
        bool new_page; // ended the page first
    };
    // In R4 a height of 10 would be 60 lines and is cut to 52. R5 and R6 show that a 22-line frame
    // after 32 lines stays on the page, while after 40 lines the page is ended first.
    const Case cases[] = {
        {"R1 height 0 takes the width", "[2 0]", 0, 20, 20, false},
        {"R2 wide frame becomes 69", "[100 1]", 0, 69, 6, false},
        {"R3 68 stays", "[6.8 1]", 0, 68, 6, false},
        {"R4 tall frame cut to 52", "[1 10]", 0, 10, 52, false},
        {"R5 frame that does not fit ends the page", "[3]", 40, 30, 18, true},
        {"R6 frame that just fits", "[3]", 32, 30, 18, false},
    };
    for (const Case& c : cases) {
        start("0");
        report.line_count = static_cast<int16_t>(c.start_lines);
        std::string want = nl(c.start_lines);
        report_write(nl(c.start_lines));
        print_picture_line(c.line);
        if (c.new_page) {
            want += page_end(c.start_lines);
        }
        // "[3]" gives 30 characters, centred with (71 - 30) / 2 + 4 = 24 spaces.
        const int indent = (71 - c.width) / 2 + 4;
        want += "\n\n" + sp(indent) + " " + rep('-', c.width) + " ";
        for (int i = 0; i < c.height; ++i) {
            want += "\n" + sp(indent) + "|" + sp(c.width) + "|";
        }
        want += "\n" + sp(indent) + " " + rep('-', c.width) + " \n";
        // The frame adds its height plus 4 lines: 2 blank lines and the two edges. After a new
        // page the count starts again from 0.
        EXPECT_EQ(report.line_count, (c.new_page ? 0 : c.start_lines) + c.height + 4) << c.id;
        EXPECT_PRINTED(finish(), crlf(want)) << c.id;
    }
}

TEST_F(TextPrinter, PictureLineWithoutSizeLeavesTheRestOfThePage) {
    struct Case {
        const char* id;
        int start_lines;
        bool new_page;
        int newlines;
    };
    // At 4 lines the rest of the page is used (50 newlines). At 5 lines the page is ended first
    // and 54 newlines follow. Every case ends with a count of 56.
    const Case cases[] = {
        {"E1 near the top: this page", 4, false, 50},
        {"E2 further down: a new page", 5, true, 54},
        {"E3 at the top", 0, false, 54},
    };
    for (const Case& c : cases) {
        start("0");
        report.line_count = static_cast<int16_t>(c.start_lines);
        print_picture_line("[] A caption");
        std::string want = c.new_page ? page_end(c.start_lines) : "";
        // The 9-character caption is centred with (71 - 9) / 2 + 5 = 36 spaces.
        want += nl(c.newlines) + sp((71 - 9) / 2 + 5) + "A caption\n";
        EXPECT_EQ(report.line_count, 56) << c.id << ": 53 + 1 + 1 and the caption";
        EXPECT_PRINTED(finish(), crlf(want)) << c.id;
    }
}

struct PicturePrinting : TextPrinter {
    void SetUp() override {
        // Each picture test works on its own copy of the sample picture in the working directory.
        std::filesystem::copy_file(orvtest::source_dir() + "/tests/data/pictures/SMALL.PCX",
                                   "SMALL.PCX");
    }

    // The raster stream that the picture line asks for, from the encoder
    // (its bytes are checked against the rules in the PCX tests).
    std::string raster(RasterLanguage language, const char* line) {
        // The expected bytes go through the same scan, header read, plan and encode steps. The
        // tests therefore check where the raster lands in the printout, not the encoding itself.
        const PictureLine p = scan_picture_line(line);
        const std::string file = read_file("SMALL.PCX");
        // The header is read from the start of the file and the rows from the bytes after
        // kPcxHeaderSize.
        const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
        PcxHeader h;
        EXPECT_TRUE(read_pcx_header(bytes, file.size(), h));
        PicturePlan plan;
        EXPECT_TRUE(plan_picture(language, p.width, p.height, p.mode, h, plan));
        std::vector<uint8_t> out;
        int rows = 0;
        EXPECT_TRUE(
            encode_picture(plan, bytes + kPcxHeaderSize, file.size() - kPcxHeaderSize, out, rows));
        return std::string(out.begin(), out.end());
    }
};

TEST_F(PicturePrinting, PclPictureBetweenBlankLines) {
    start("4");
    // Type 4 has no set-up string. The count of 5 is two blank lines before, two after and the
    // caption, centred with (71 - 11) / 2 + 5 = 35 spaces.
    print_picture_line("[1 small.pcx] The picture");
    // Two blank lines, the raster untranslated, two more, the caption; the
    // 16 rows at 300 dpi take no whole text line.
    const std::string want = "\r\n\r\n" + raster(RasterLanguage::Pcl, "[1 small.pcx]") +
                             "\r\n\r\n" + sp(35) + "The picture\r\n";
    EXPECT_EQ(report.line_count, 5);
    EXPECT_PRINTED(finish(), want);
}

TEST_F(PicturePrinting, EscpPictureOnTypeOne) {
    start("1");
    print_picture_line("[SMALL.PCX 1]");
    const std::string want =
        "\033t\001\r\n\r\n" + raster(RasterLanguage::EscP, "[SMALL.PCX 1]") + "\r\n\r\n";
    EXPECT_PRINTED(finish(), want);
}

TEST_F(PicturePrinting, TallPictureStartsANewPage) {
    // 9 rows to print at 150 dpi make 9 / 25 = 0 lines; with the two blank
    // lines the count is 51, above 50: the page ends before the raster.
    start("2");
    report.line_count = 49;
    report_write(nl(49));
    print_picture_line("[1 SMALL.PCX 1]");
    const std::string pic = raster(RasterLanguage::Pcl, "[1 SMALL.PCX 1]");
    // The 49 lines and the two blank lines belong to the ended page. The raster and its two
    // following blank lines start the new page, which keeps its raw line ends.
    EXPECT_PRINTED(finish(), "\033(10U" + crlf(nl(49) + "\n\n" + page_end(51)) + pic + "\r\n\r\n");
}

TEST_F(PicturePrinting, FrameInsteadOfAnUnusablePicture) {
    struct Case {
        const char* id;
        const char* type;
        std::string file_bytes; // empty: no file
    };
    // Each damaged copy is changed as its case id says. For every case the printout must fall back
    // to a 10-by-3 frame.
    std::string header_only = read_file("SMALL.PCX").substr(0, 128);
    std::string not_pcx = read_file("SMALL.PCX");
    not_pcx[0] = 11;
    std::string truncated = read_file("SMALL.PCX").substr(0, 140);
    std::string zero_planes = read_file("SMALL.PCX");
    zero_planes[65] = 0;
    const Case cases[] = {
        {"Z1 plain printer", "0", read_file("SMALL.PCX")},
        {"Z2 missing file", "2", ""},
        {"Z3 header only", "2", header_only},
        {"Z4 not a PCX file", "2", not_pcx},
        {"Z5 data cut short", "1", truncated},
        {"Z6 no planes", "3", zero_planes},
        {"Z7 short header", "4", header_only.substr(0, 100)},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("PIC.PCX");
        if (!c.file_bytes.empty()) {
            write_file("PIC.PCX", c.file_bytes);
        }
        start(c.type);
        print_picture_line("[1 0.5 PIC.PCX]");
        std::string out = finish();
        const std::string setup = std::string(c.type) == "1"   ? "\033t\001"
                                  : std::string(c.type) == "2" ? "\033(10U"
                                                               : "";
        // Types 1 and 2 draw the frame with box characters, and the others with spaces and dashes.
        const bool boxes = std::string(c.type) == "1" || std::string(c.type) == "2";
        std::string want = "\n\n" + sp(34) + (boxes ? "\xC9" : " ") + rep(boxes ? 205 : '-', 10) +
                           (boxes ? "\xBB" : " ");
        EXPECT_EQ(out.substr(0, setup.size()), setup) << c.id;
        // Only the opening blank lines and the top edge are compared, up to the length of the
        // expected start.
        EXPECT_PRINTED(out.substr(setup.size(), crlf(want).size()), crlf(want)) << c.id;
    }
}

} // namespace
