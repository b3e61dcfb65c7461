// Templates: the name typed at the prompt, saving and loading the plan,
// short, over-long, binary and missing template files, and a template that
// names another database.
#include "planner_fixture.h"

#include <filesystem>

using orvtest::read_file;
using orvtest::write_file;

namespace {

namespace fs = std::filesystem;

// Fixture with nothing added to PlannerTest.
class Templates : public PlannerTest {};

// Odd entries get the code DESC and even ones none, each option text carrying its entry number, so
// a value read into the wrong entry shows up.
void fill_plan() {
    book_plan.title = "The Smith Family";
    book_plan.subtitle = "Five generations";
    book_plan.author = "Ann Smith";
    for (int n = 1; n <= kPlanEntries; ++n) {
        book_plan.entries[n - 1].code = n % 2 != 0 ? "DESC" : "";
        book_plan.entries[n - 1].options = std::to_string(n) + " sort names";
    }
}

} // namespace

// The stem stops at the first dot and at 8 characters, any extension becomes .TEM, and a name with
// no stem, "" or ".TEM", gives an empty name; spaces are kept.
TEST(TemplateName, CutToAStemWithTheTemplateExtension) {
    struct Case {
        const char* typed;
        const char* name;
    } cases[] = {
        {"FAMILY.XYZ", "FAMILY.TEM"},
        {"ABCDEFGHIJ", "ABCDEFGH.TEM"},
        {"", ""},
        {".TEM", ""},
        {"A.B.C", "A.TEM"},
        {"BOOK.TEM", "BOOK.TEM"},
        {"ABCDEFGH.TEM", "ABCDEFGH.TEM"},
        {"ABCDEFGHI.TEM", "ABCDEFGH.TEM"},
        {"MY BOOK", "MY BOOK.TEM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalize_template_name(c.typed), c.name) << c.typed;
    }
}

TEST_F(Templates, SaveWritesSixtyFourLines) {
    fill_plan();
    // With no name set, the file written is BOOK.TEM.
    save_template();
    // Title, subtitle, author and the base name take four lines and each entry two, code then
    // options; 64 lines in all means 30 entries.
    std::string expected = "The Smith Family\nFive generations\nAnn Smith\nSAMPLE\n";
    for (int n = 1; n <= kPlanEntries; ++n) {
        expected +=
            std::string(n % 2 != 0 ? "DESC" : "") + "\n" + std::to_string(n) + " sort names\n";
    }
    EXPECT_EQ(read_file("BOOK.TEM"), orvtest::crlf(expected));
}

TEST_F(Templates, LoadReplacesEveryEntry) {
    fill_plan();
    template_name = "FAMILY.TEM";
    save_template();
    // clear_plan and the TIME code on entry 30 make sure the values come from the file, including
    // the empty code saved for that even entry.
    clear_plan();
    book_plan.entries[29].code = "TIME";
    load_template();
    EXPECT_EQ(book_plan.title, "The Smith Family");
    EXPECT_EQ(book_plan.author, "Ann Smith");
    EXPECT_EQ(book_plan.entries[0].code, "DESC");
    EXPECT_EQ(book_plan.entries[29].code, "") << "also empty values replace";
    EXPECT_EQ(book_plan.entries[29].options, "30 sort names");
    // The template's base name is SAMPLE, the one in use, so no settings file is written.
    EXPECT_FALSE(fs::exists("ORVEN.DAT")) << "same base name: no change";
}

// Lines missing at the end of the file read as empty values, and an empty base-name line leaves
// the database as it is.
TEST_F(Templates, ShortTemplateEmptiesTheRest) {
    fill_plan();
    write_file("BOOK.TEM", "Title\r\nSub\r\n");
    load_template();
    EXPECT_EQ(book_plan.title, "Title");
    EXPECT_EQ(book_plan.subtitle, "Sub");
    EXPECT_EQ(book_plan.author, "");
    EXPECT_EQ(book_plan.entries[0].code, "");
    EXPECT_EQ(book_plan.entries[0].options, "");
    EXPECT_EQ(suite_config.base_name, "SAMPLE") << "an empty base name changes nothing";
}

// The fourth, base-name line is empty; title and subtitle are cut to 49, author to 30, code to 4
// and options to 28, and each cut value still uses up its whole line, so TREE lands in the second
// entry.
TEST_F(Templates, OverlongValuesAreCut) {
    std::string t = std::string(60, 'T') + "\r\n" + std::string(60, 'S') + "\r\n" +
                    std::string(40, 'A') + "\r\n\r\n" + "DESCRIBE\r\n" + std::string(40, '9') +
                    "\r\nTREE\r\n";
    write_file("BOOK.TEM", t);
    load_template();
    EXPECT_EQ(book_plan.title, std::string(49, 'T'));
    EXPECT_EQ(book_plan.subtitle, std::string(49, 'S'));
    EXPECT_EQ(book_plan.author, std::string(30, 'A'));
    EXPECT_EQ(book_plan.entries[0].code, "DESC");
    EXPECT_EQ(book_plan.entries[0].options, std::string(28, '9'));
    EXPECT_EQ(book_plan.entries[1].code, "TREE") << "the reader stays in step";
}

TEST_F(Templates, BinaryTemplate) {
    // The explicit lengths keep the NUL bytes: 4 for the second literal, and 15 for the first, one
    // more than its 14 characters, so its own terminating NUL comes too.
    std::string t = std::string("Ti\ttle\x01\xff|Sub\r\n", 15) + std::string("\0\0\r\n", 4) +
                    "\r\nTREE\r\nALL\x1a"
                    "after the end\r\n";
    write_file("BOOK.TEM", t);
    load_template();
    // Tab, 0x01 and 255 vanish from "Ti\ttle"; the bar starts a new value, so "Sub" is the
    // subtitle; the NUL-only line gives an empty author, an empty line the base name, then TREE
    // and ALL, and nothing after Ctrl-Z is read.
    EXPECT_EQ(book_plan.title, "Title") << "control characters and 255 dropped";
    EXPECT_EQ(book_plan.subtitle, "Sub") << "a '|' ends a value";
    EXPECT_EQ(book_plan.author, "");
    EXPECT_EQ(book_plan.entries[0].code, "TREE");
    EXPECT_EQ(book_plan.entries[0].options, "ALL") << "Ctrl-Z ends the file";
    EXPECT_EQ(book_plan.entries[1].code, "");
}

// Neither a missing file nor an empty name changes the plan, and with an empty name save writes no
// file at all.
TEST_F(Templates, MissingTemplateLeavesThePlan) {
    fill_plan();
    template_name = "NONE.TEM";
    load_template();
    EXPECT_EQ(book_plan.title, "The Smith Family");
    template_name = "";
    load_template();
    save_template();
    EXPECT_EQ(book_plan.title, "The Smith Family");
    EXPECT_TRUE(fs::is_empty(fs::current_path())) << "an empty name saves nothing";
}

// BOOK.TEM exists as a directory, so save cannot create the file; the test expects the call to
// return and the directory to stay.
TEST_F(Templates, TemplateThatCannotBeCreated) {
    fs::create_directory("BOOK.TEM");
    fill_plan();
    save_template();
    EXPECT_TRUE(fs::is_directory("BOOK.TEM"));
}

// The template's lowercase "family" becomes FAMILY, FAMILY.NAM is derived from it, the heading
// BURIAL is read from FAMILY.DAT, and ORVEN.DAT is written with the new base name on its first
// line.
TEST_F(Templates, AnotherBaseNameSwitchesTheDatabase) {
    write_file("FAMILY.DAT", "BURIAL\r\n\r\n\r\n\r\n\r\nS\r\nN\r\n");
    write_file("BOOK.TEM", "T\r\n\r\n\r\nfamily\r\n");
    load_template();
    EXPECT_EQ(suite_config.base_name, "FAMILY");
    EXPECT_EQ(base_files.names, "FAMILY.NAM");
    EXPECT_EQ(suite_config.item_headings[0], "BURIAL") << "its base settings were read";
    EXPECT_EQ(read_file("ORVEN.DAT").substr(0, 8), "FAMILY\r\n") << "and saved at once";
}

// The snapshot is taken before any typing: it lists BOOK and OLD but not notes.txt, and shows the
// current name BOOK.TEM at the prompt; Enter makes template_prompt return 0.
TEST_F(Templates, PromptListsTemplatesAndNormalisesTheName) {
    write_file("BOOK.TEM", "");
    write_file("OLD.TEM", "");
    write_file("notes.txt", "");
    draw_outline();
    const std::string before = con::screen_text();
    keys("<snap>family.xyz<Enter>");
    EXPECT_EQ(template_prompt(), 0);
    EXPECT_EQ(template_name, "FAMILY.TEM") << "typed in capitals, cut and given .TEM";
    EXPECT_EQ(con::screen_text(), before) << "the window is taken away";
    ASSERT_EQ(con::headless_snaps().size(), 1u);
    const std::string snap = con::headless_snaps()[0];
    EXPECT_NE(snap.find("EXISTING TEMPLATES..."), std::string::npos);
    EXPECT_NE(snap.find("║   BOOK           OLD            "), std::string::npos) << snap;
    EXPECT_NE(snap.find("TEMPLATE NAME: BOOK.TEM"), std::string::npos) << snap;
    EXPECT_EQ(snap.find("notes"), std::string::npos);
}

// Escape returns key::Esc and keeps the old name; ten letters are cut to eight; a single space
// becomes an empty name.
TEST_F(Templates, PromptEscapeAndTenLetters) {
    keys("<Esc>");
    EXPECT_EQ(template_prompt(), key::Esc);
    EXPECT_EQ(template_name, "BOOK.TEM");
    keys("abcdefghij<Enter>");
    template_prompt();
    EXPECT_EQ(template_name, "ABCDEFGH.TEM");
    keys(" <Enter>");
    template_prompt();
    EXPECT_EQ(template_name, "") << "a blank name stays empty";
}
