// The correction form with the two name rows of REDNDT: drawing, moving
// between values with the arrow keys, the name rows completed from the name
// list, PgUp and PgDn, the question, and the codes the form ends with.
#include "fix/correction_form.h"
#include "fix_fixture.h"

using orvtest::crlf;
using orvtest::write_file;

namespace {

const std::string kTitle = "\nCORRECT REFERENCES TO MISSPELLED NAME\n\n";
const std::string kBlankName(30, '_');

// Where the values are: the rows of the two name rows and the question, and
// the columns of the name, the number and the answer.
constexpr int kRow1 = 7, kRow2 = 9, kQuestionRow = 11;
constexpr int kName1Col = 20, kName2Col = 26, kNumber1Col = 60, kNumber2Col = 66, kAnswerCol = 29;

class Form : public FixTest {
  protected:
    void SetUp() override {
        FixTest::SetUp();
        write_file("SAMPLE.NAM", crlf("JOHN SMITH|1|1900|\n"
                                      "MARY SMITH|2|1901|\n"
                                      "ANN JONES|12|1925|\n"
                                      "TOM JONES|13|1930|\n"));
        form_[0] = {"NAME (MISSPELLED):", "", 31, "NUMBER:", "", 6};
        form_[1] = {"NAME (CORRECT SPELLING):", "", 31, "NUMBER:", "", 6};
    }
    // Runs the form on the keys, then Esc.
    int run(const std::string& script) {
        keys(script + "<Esc>");
        watch();
        return run_correction_form(kTitle, form_);
    }
    // Where each key wait put the cursor, as "col,row".
    std::vector<std::string> cursor_trail() const {
        std::vector<std::string> out;
        for (const Wait& w : waits_) {
            out.push_back(std::to_string(w.col) + "," + std::to_string(w.row));
        }
        return out;
    }
    static std::string at(int col, int row) {
        return std::to_string(col) + "," + std::to_string(row);
    }
    std::string row1() const { return trimmed_row(waits_.back().screen, kRow1); }
    std::string row2() const { return trimmed_row(waits_.back().screen, kRow2); }

    CorrectionForm form_;
};

} // namespace

TEST_F(Form, AnEmptyFormIsDrawnThenEditedFromItsFirstName) {
    EXPECT_EQ(run(""), key::Esc);
    ASSERT_EQ(waits_.size(), 1u);
    EXPECT_EQ(waits_[0].screen, orvtest::screen("\n\nCORRECT REFERENCES TO MISSPELLED NAME\n\n\n\n"
                                                "NAME (MISSPELLED): " +
                                                kBlankName +
                                                "  NUMBER: _____\n\n"
                                                "NAME (CORRECT SPELLING): " +
                                                kBlankName +
                                                "  NUMBER: _____\n\n"
                                                "Is the Information correct? Y\n"));
    EXPECT_EQ(cursor_trail(), std::vector<std::string>{at(kName1Col, kRow1)});
}

TEST_F(Form, ANumberTypedAsNameIsReplacedByTheName) {
    EXPECT_EQ(run("12<Enter>"), key::Esc);
    ASSERT_EQ(waits_.size(), 4u); // the two digits, Enter, then the name again
    EXPECT_EQ(row1(), "NAME (MISSPELLED): ANN JONES" + std::string(21, '_') + "  NUMBER: 12___");
    EXPECT_EQ(cursor_trail().back(), at(kName1Col, kRow1));
    EXPECT_EQ(form_[0].first_value, "ANN JONES");
    EXPECT_EQ(form_[0].second_value, "12");
}

TEST_F(Form, NameRowsCompleteFromTheNameList) {
    struct Case {
        const char* id;
        std::string typed;
        std::string name;
        std::string number;
    } cases[] = {
        {"a name gets its number", "MARY SMITH", "MARY SMITH", "2"},
        {"a name not in the list keeps its text", "BOB", "BOB", ""},
        {"an unknown number empties both", "77", "", ""},
        {"a pattern finds the first name with its words", "?jones", "ANN JONES", "12"},
        {"a pattern that matches nothing", "?nobody", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SetUp();
        run(c.typed + "<Enter>");
        EXPECT_EQ(form_[0].first_value, c.name);
        EXPECT_EQ(form_[0].second_value, c.number);
    }
}

TEST_F(Form, PgUpAndPgDnStepThroughTheRecords) {
    EXPECT_EQ(run("12<Enter><PgDn>"), key::Esc);
    EXPECT_EQ(row1(), "NAME (MISSPELLED): TOM JONES" + std::string(21, '_') + "  NUMBER: 13___");
    EXPECT_EQ(cursor_trail().back(), at(kName1Col, kRow1));

    SetUp();
    EXPECT_EQ(run("1<Enter><PgUp>"), key::Esc);
    EXPECT_EQ(form_[0].first_value, "JOHN SMITH");
    EXPECT_EQ(form_[0].second_value, "1") << "never below 1";

    SetUp();
    EXPECT_EQ(run("<PgDn>"), key::PgDn) << "without a number the key leaves the form";
    SetUp();
    EXPECT_EQ(run("JOHN SMITH<PgUp>"), key::PgUp);
    EXPECT_EQ(form_[0].second_value, "1") << "the name was resolved first";
}

TEST_F(Form, ArrowKeysBetweenRows) {
    // Row 1 filled; then Up in row 2's name goes back to row 1's name.
    EXPECT_EQ(run("1<Enter><Enter><Enter><Up>"), key::Esc);
    EXPECT_EQ(cursor_trail(),
              (std::vector<std::string>{at(kName1Col, kRow1), at(kName1Col + 1, kRow1),
                                        at(kName1Col, kRow1), at(kNumber1Col, kRow1),
                                        at(kName2Col, kRow2), at(kName1Col, kRow1)}));
    // Left in row 2's name goes to row 1's number.
    SetUp();
    EXPECT_EQ(run("1<Enter><Enter><Enter><Left>"), key::Esc);
    EXPECT_EQ(cursor_trail().back(), at(kNumber1Col, kRow1));
    // Down in a name only shows the number and goes on at the next row.
    SetUp();
    EXPECT_EQ(run("<Down>"), key::Esc);
    EXPECT_EQ(cursor_trail().back(), at(kName2Col, kRow2));
    // Down in a number goes to the next row's number once it has one.
    SetUp();
    form_[1].first_value = "MARY SMITH";
    form_[1].second_value = "2";
    keys("<Enter><Down><Esc>");
    watch();
    EXPECT_EQ(run_correction_form(kTitle, form_), key::Esc);
    EXPECT_EQ(cursor_trail().back(), at(kNumber2Col, kRow2));
    // Left in a number edits the name of the same row; Up in the first
    // row's number stays on that number.
    SetUp();
    EXPECT_EQ(run("<Enter><Left>"), key::Esc);
    EXPECT_EQ(cursor_trail().back(), at(kName1Col, kRow1));
    SetUp();
    EXPECT_EQ(run("1<Enter><Enter><Up>"), key::Esc);
    EXPECT_EQ(cursor_trail().back(), at(kNumber1Col, kRow1));
}

TEST_F(Form, TheFirstRowRefusesLeftUpAndHome) {
    EXPECT_EQ(run("<Left><Up><Home>"), key::Esc);
    EXPECT_EQ(cursor_trail(), std::vector<std::string>(4, at(kName1Col, kRow1)));
    EXPECT_EQ(trimmed_row(waits_.back().screen, 3), "CORRECT REFERENCES TO MISSPELLED NAME");
}

TEST_F(Form, EndAndDownReachTheQuestion) {
    EXPECT_EQ(run("<End>"), key::Esc);
    EXPECT_EQ(cursor_trail().back(), at(kAnswerCol, kQuestionRow));
    SetUp();
    EXPECT_EQ(run("<Enter><Enter><Enter><Down>"), key::Esc) << "the last used row's number";
    EXPECT_EQ(cursor_trail().back(), at(kAnswerCol, kQuestionRow));
    // End, Right and Down at the question ask it again.
    SetUp();
    EXPECT_EQ(run("<End><End><Right><Down>"), key::Esc);
    EXPECT_EQ(cursor_trail(),
              (std::vector<std::string>{at(kName1Col, kRow1), at(kAnswerCol, kQuestionRow),
                                        at(kAnswerCol, kQuestionRow), at(kAnswerCol, kQuestionRow),
                                        at(kAnswerCol, kQuestionRow)}));
    // Up at the question goes to the last row's name, Left to its number.
    SetUp();
    EXPECT_EQ(run("<End><Up>"), key::Esc);
    EXPECT_EQ(cursor_trail().back(), at(kName2Col, kRow2));
}

TEST_F(Form, AnswerNEditsAgainAndYConfirms) {
    EXPECT_EQ(run("<End>n<Enter>"), key::Esc);
    EXPECT_EQ(cursor_trail().back(), at(kName1Col, kRow1));
    EXPECT_TRUE(shown("Is the Information correct? N")) << "dialog mode upper-cases";

    SetUp();
    keys("JOHN SMITH<Enter><Enter><Enter>2<Enter><Enter><Enter><Enter>");
    EXPECT_EQ(run_correction_form(kTitle, form_), 0);
    EXPECT_EQ(form_[0].first_value, "JOHN SMITH");
    EXPECT_EQ(form_[0].second_value, "1");
    EXPECT_EQ(form_[1].first_value, "MARY SMITH");
    EXPECT_EQ(form_[1].second_value, "2");
    EXPECT_EQ(con::keys_left(), 0u);
}

TEST_F(Form, AFilledFormIsShownThenAskedAbout) {
    form_[0].first_value = "JOHN SMITH";
    form_[0].second_value = "1";
    EXPECT_EQ(run(""), key::Esc);
    ASSERT_EQ(waits_.size(), 1u);
    EXPECT_EQ(cursor_trail()[0], at(kAnswerCol, kQuestionRow));
    EXPECT_EQ(row1(), "NAME (MISSPELLED): JOHN SMITH" + std::string(20, '_') + "  NUMBER: 1____");
}

TEST_F(Form, EscFromAnyValue) {
    for (const char* script : {"", "<Enter>", "<Enter><Enter>", "<End>"}) {
        SCOPED_TRACE(script);
        SetUp();
        EXPECT_EQ(run(script), key::Esc);
    }
}
