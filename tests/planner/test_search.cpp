// The search of the data files, run in-process on small files made for each
// rule: the colours of a hit, which fields are searched and how far, people
// without a number, and the end of a search at a pause.
#include "planner/screens.h"
#include "planner_fixture.h"

#include <vector>

using orvtest::crlf;
using orvtest::write_file;

namespace {

using Screen = std::vector<con::Cell>;

// Fixture that records a copy of the whole screen each time the search waits for a key, so tests
// can read what was shown at each pause, attributes included.
class SearchTest : public PlannerTest {
  protected:
    // The hook is installed after the base SetUp; each wait copies kCols * kRows cells into
    // waits_.
    void SetUp() override {
        PlannerTest::SetUp();
        // Every wait for a key: the screen as it is then.
        con::headless_on_wait(
            [this] { waits_.emplace_back(con::cells(), con::cells() + con::kCols * con::kRows); });
    }
    void TearDown() override {
        // The hook captures this, so it is cleared before the fixture goes away and later waits do
        // not write into a destroyed waits_.
        con::headless_on_wait({});
        PlannerTest::TearDown();
    }

    // Searches for the text; Enter at every pause, then Escape at the prompt.
    void search(const std::string& text, const std::string& at_pauses = "<Enter><Enter><Enter>") {
        // Keys are queued before search_data_files runs: the text and Enter answer the prompt, and
        // the keys of at_pauses are spent at successive pauses.
        keys(text + "<Enter>" + at_pauses + "<Esc>");
        search_data_files();
    }

    // The screens waiting at a pause ("Type <ENTER> to continue...").
    std::vector<Screen> pauses() const {
        std::vector<Screen> out;
        // Of all recorded waits only those showing the continue prompt count; the break adds a
        // screen once even if the text appeared on two rows.
        for (const Screen& s : waits_) {
            for (int row = 0; row < con::kRows; ++row) {
                if (row_text(s, row).find("Type <ENTER> to continue...") != std::string::npos) {
                    out.push_back(s);
                    break;
                }
            }
        }
        return out;
    }

    static std::string row_text(const Screen& s, int row) {
        std::string text;
        for (int col = 0; col < con::kCols; ++col) {
            text += static_cast<char>(s[static_cast<size_t>(row * con::kCols + col)].ch);
        }
        // Trailing blanks are dropped; for an all-blank row find_last_not_of gives npos, and npos
        // + 1 wraps to 0, giving "".
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    // Screens in the order of the waits.
    std::vector<Screen> waits_;
};

} // namespace

// With monochrome "N" the hit gets its own attribute, with "Y" it keeps the text's; in both the
// rest of the row keeps the text attribute.
TEST_F(SearchTest, MatchInRedOnAColourScreenAllOneColourOnMonochrome) {
    struct Case {
        const char* monochrome;
        uint8_t text;
        uint8_t match;
    } cases[] = {{"N", 0x70, 0x74}, {"Y", 0x70, 0x70}};
    for (const Case& c : cases) {
        waits_.clear();
        suite_config.monochrome = c.monochrome;
        write_file("SAMPLE.NAM", crlf("Ann SMITH Smithers|1||\n"));
        search("smith");
        const auto p = pauses();
        ASSERT_EQ(p.size(), 1u) << c.monochrome;
        const Screen& s = p[0];
        EXPECT_EQ(row_text(s, 1), "        Ann SMITH Smithers (#1)");
        // The eight-space indent and "Ann " put SMITH at columns 12 to 16, and "(#1)" ends the
        // line at column 31, so these columns cover it all.
        for (int col = 0; col < 31; ++col) {
            const bool in_match = col >= 12 && col < 17; // the first SMITH only
            EXPECT_EQ(s[static_cast<size_t>(con::kCols + col)].attr, in_match ? c.match : c.text)
                << c.monochrome << " column " << col + 1;
        }
        EXPECT_EQ(row_text(s, 3), "        Type <ENTER> to continue..._");
    }
}

// 75 x's plus SMITH end at character 80 and are found; one more x pushes the last letter to 81 and
// the hit is missed.
TEST_F(SearchTest, TextLinesSearchedInTheirFirst80Characters) {
    struct Case {
        const char* id;
        std::string line;
        bool found;
    } cases[] = {
        {"ends-at-80", std::string(75, 'x') + "SMITH", true},
        {"crosses-80", std::string(76, 'x') + "SMITH", false},
        {"short", "a smith", true},
    };
    for (const Case& c : cases) {
        waits_.clear();
        write_file("SAMPLE.REF", crlf("|7\n" + c.line + "\n|\n"));
        search("smith");
        EXPECT_EQ(pauses().size(), c.found ? 1u : 0u) << c.id;
    }
}

// Every file holds smith, but no line carries a person number, so nothing is listed and no pause
// is reached.
TEST_F(SearchTest, NothingWithoutANumberIsShown) {
    write_file("SAMPLE.NAM", crlf("Bob Smith||1900|\n"));
    write_file("SAMPLE.GEN", gen_line("", {{BornAt, "Smithfield"}}));
    write_file("SAMPLE.BIO", crlf("|\nSmith.\n|\n"));
    write_file("SAMPLE.ADR", crlf("|Smith|Smith Road\n"));
    search("smith");
    EXPECT_TRUE(pauses().empty());
}

// Each hit takes three rows, heading, value and blank, so seven hits fill rows 0 to 20; York holds
// no q and is skipped, Ann's line stops after the work phone and is still read, and Bob's empty
// phone fields come before his memo.
TEST_F(SearchTest, AddressFieldsInOrderAndALineWithoutItsMemo) {
    write_file("SAMPLE.NAM", crlf("Ann|4||\nBob|5||\n"));
    write_file("SAMPLE.ADR", crlf("4|Ann Q|Mill Q|York|Q1|Q2|Q3\n"
                                  "5|Bob|Q Road|Hull|Z|||Q memo\n"));
    search("q");
    const auto p = pauses();
    ASSERT_EQ(p.size(), 1u);
    const char* expected[] = {
        "     Ann (#4) - LABEL NAME:", "        Ann Q",  "",
        "     Ann (#4) - STREET:",     "        Mill Q", "",
        "     Ann (#4) - ZIP:",        "        Q1",     "",
        "     Ann (#4) - HOME PHONE:", "        Q2",     "",
        "     Ann (#4) - WORK PHONE:", "        Q3",     "",
        "     Bob (#5) - STREET:",     "        Q Road", "",
        "     Bob (#5) - MEMO:",       "        Q memo", "",
    };
    for (int row = 0; row < 21; ++row) {
        EXPECT_EQ(row_text(p[0], row), expected[row]) << row + 1;
    }
}

// Item1 has no heading and is skipped though it holds Q; Father, Spouse2 and Sex hold Q yet give
// no hits, leaving six labels at rows 0, 3 and so on to 15.
TEST_F(SearchTest, RecordFieldsInOrderAndOnlyItemsWithAHeading) {
    suite_config.item_headings[1] = "OCCUPATION";
    suite_config.item_headings[4] = "BURIAL";
    write_file("SAMPLE.NAM", crlf("Ann|3||\n"));
    write_file("SAMPLE.GEN", gen_line("3", {{Born, "Q"},
                                            {Died, "Q"},
                                            {Father, "Q"},
                                            {Spouse2, "Q"},
                                            {Place2, "Q place"},
                                            {Married2, "Q date"},
                                            {Item1, "Q"},
                                            {Item2, "Q smith"},
                                            {Item5, "Q yard"},
                                            {Sex, "Q"}}));
    search("q");
    const auto p = pauses();
    ASSERT_EQ(p.size(), 1u);
    const char* labels[] = {" - DATE OF BIRTH:",    " - DATE OF DEATH:", " - PLACE OF MARRIAGE:",
                            " - DATE OF MARRIAGE:", " - OCCUPATION:",    " - BURIAL:"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(row_text(p[0], 3 * i), std::string("     Ann (#3)") + labels[i]) << i;
    }
    EXPECT_EQ(row_text(p[0], 18), "");
    EXPECT_EQ(row_text(p[0], 19), "        Type <ENTER> to continue..._");
}

// Only the six person-number fields are left empty, every other field of both records holds Q;
// Escape is pressed at the first pause and Enter at the second.
TEST_F(SearchTest, EscapeAtAPauseEndsTheSearchAfterTheRecord) {
    for (int i = 0; i < 5; ++i) {
        suite_config.item_headings[i] = "ITEM";
    }
    // 17 hits in each record: a pause after the 7th and the 14th.
    std::map<int, std::string> all;
    for (int f = Born; f <= Item5; ++f) {
        all[f] = f == Spouse1 || f == Spouse2 || f == Spouse3 || f == Spouse4 || f == Father ||
                         f == Mother
                     ? ""
                     : "Q";
    }
    write_file("SAMPLE.GEN", gen_line("1", all) + gen_line("2", all));
    write_file("SAMPLE.BIO", crlf("|1\nQ\n|\n"));
    search("q", "<Esc><Enter>");
    const auto p = pauses();
    ASSERT_EQ(p.size(), 2u) << "the rest of the first record, nothing after it";
    // SAMPLE.NAM is not written, so the name before "(#1)" is empty.
    EXPECT_EQ(row_text(p[0], 0), "      (#1) - DATE OF BIRTH:");
    // The second screen starts with the 8th hit, and seven hits on a screen put the 7th heading on
    // row 18.
    EXPECT_EQ(row_text(p[1], 0), "      (#1) - DATE OF MARRIAGE:");
    EXPECT_EQ(row_text(p[1], 18), "      (#1) - ITEM:");
}

// PgDn ends the field without Enter, so the prompt is asked again, empty, before the snapshot; the
// Enter on empty text then leaves the search.
TEST_F(SearchTest, EmptyTextOrEscapeLeavesAndThePromptStartsEmpty) {
    const std::string before = con::screen_text();
    keys("abc<PgDn><snap><Enter>");
    search_data_files();
    ASSERT_EQ(con::headless_snaps().size(), 1u);
    EXPECT_EQ(con::headless_snaps()[0].find("ABC"), std::string::npos)
        << "a key that ends the field without Enter asks again, from empty";
    EXPECT_EQ(con::screen_text(), before) << "the screen under the search is back";
    EXPECT_FALSE(dialog_mode);
}
