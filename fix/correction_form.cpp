// The correction form: passes that draw the rows from the top of the screen,
// editing from a target row on, the arrow keys that move between values by
// starting a new pass, and the name rows that complete a name and a record
// number from each other.
//
// Screen of the REDNDT form after its first pass (rows 1 to 11):
//
//   CORRECT REFERENCES TO MISSPELLED NAME           (row 3)
//   NAME (MISSPELLED): ______________________________  NUMBER: _____   (row 7)
//   NAME (CORRECT SPELLING): ______________________________  NUMBER: _____
//   Is the Information correct? Y                   (row 11)
#include "fix/correction_form.h"

#include "platform/dos_file.h"
#include "shared/caches.h"
#include "shared/screen_kit.h"

namespace {

// Where editing resumes in the target row.
enum class Resume { None, First, Second };

// A target row after the last row: editing goes on at the question.
constexpr int kAfterLastRow = 100;
// run_pass and ask_question: the form goes on with a new pass.
constexpr int kNewPass = -1;

struct FormRun {
    CorrectionForm& rows;
    bool edit = false; // values are being edited, not only shown
    int target = 0;    // the row at which editing is to resume, or 0
    Resume resume = Resume::None;
    int counter = 0; // used rows processed in this pass
    int passes = 0;
    std::string answer = "Y";

    void start_editing() {
        edit = true;
        target = 0;
        resume = Resume::None;
    }
};

void say(const std::string& text) {
    dos::std_out().write(text);
}

bool is_name_row(const FormRow& row) {
    return row.first_size == 31 && row.second_size == 6;
}

bool ends_row(int k) {
    return k == key::Esc || k == key::Home || k == key::End || k == key::PgUp || k == key::PgDn;
}

// Shows row r again from the next pass on and resumes editing at its name.
void redraw_at_name(FormRun& f, int r) {
    f.target = r == 1 ? 0 : r;
    f.resume = Resume::First;
    f.edit = false;
}

// A name row after its name was edited: "?PATTERN" becomes the number of
// the first matching name, a number is replaced by its name, and a name
// alone gets its number.
void resolve_name_row(FormRun& f, FormRow& row, int r) {
    std::string& name = row.first_value;
    std::string& number = row.second_value;
    if (!name.empty() && name[0] == '?') {
        match_name(name);
    }
    if (!name.empty() && name[0] >= '0' && name[0] <= '9') {
        number = name;
        name.clear();
        find_name(name, number);
        redraw_at_name(f, r);
    } else if (!name.empty() && number.empty()) {
        find_name(name, number);
        if (!number.empty()) {
            redraw_at_name(f, r);
        }
    }
}

// PgUp and PgDn in a name row with a number step to the record before or
// after it (never below 1); true when they did.
bool step_record(FormRow& row, int k) {
    const long n = decimal_value(row.second_value);
    if ((k != key::PgUp && k != key::PgDn) || n <= 0) {
        return false;
    }
    const long next = k == key::PgUp ? (n > 1 ? n - 1 : 1) : n + 1;
    row.first_value = std::to_string(next);
    row.second_value.clear();
    return true;
}

// Edits the first value of row r; returns the key the row goes on with.
int edit_first_value(FormRun& f, FormRow& row, int r) {
    int k;
    for (;;) {
        print_prompt(row.first_label + " ");
        k = FieldEditor(row.first_value, row.first_size);
        if (r == 1 && (k == key::Left || k == key::Up || k == key::Home)) {
            say("\r"); // nothing lies above the first row
            continue;
        }
        break;
    }
    if (is_name_row(row)) {
        if (step_record(row, k)) {
            k = 0;
        }
        resolve_name_row(f, row, r);
    }
    switch (k) {
    case key::Right:
        return 0;
    case key::Left:
    case key::Up:
        f.target = r - 1;
        f.resume = k == key::Left ? Resume::Second : Resume::First;
        f.edit = false;
        return 0;
    case key::Down:
        f.edit = false; // the second value is only shown
        return k;
    default:
        return k;
    }
}

// Edits the second value of row r. Returns a key that ends the row, 0 when
// the row is done, or key::Left to edit the first value again.
int edit_second_value(FormRun& f, FormRow& row, int r) {
    const int k = FieldEditor(row.second_value, row.second_size);
    switch (k) {
    case key::Esc:
    case key::Home:
    case key::End:
    case key::PgUp:
    case key::PgDn:
    case key::Left:
        return k;
    case key::Up:
        f.target = r > 1 ? r - 1 : 1;
        f.resume = Resume::Second;
        f.edit = false;
        return 0;
    case key::Down:
        f.target = r + 1;
        f.resume = Resume::Second;
        f.edit = false;
        return 0;
    default:
        return 0; // Enter, Right and the keys the form does not use
    }
}

// Shows or edits one row; returns the key that ended it (0 to go on).
int process_row(FormRun& f, FormRow& row) {
    if (row.first_label.empty()) {
        if (f.counter + 1 == f.target) {
            f.start_editing();
        }
        return 0;
    }
    const int r = ++f.counter;
    if (r == f.target && (row.second_value.empty() || f.resume == Resume::First)) {
        f.start_editing();
    }
    if (f.target != 0 && r != f.target) {
        say("\n\n"); // the row's earlier text stays on the screen
        return 0;
    }
    for (;;) {
        int k = 0;
        if (!f.edit || f.resume == Resume::Second) {
            print_prompt(row.first_label + " ");
            show_field(row.first_value, row.first_size);
        } else {
            k = edit_first_value(f, row, r);
            if (ends_row(k)) {
                say("\n\n");
                return k;
            }
        }
        if (!row.second_label.empty()) {
            if (r == f.target && f.resume == Resume::Second) {
                f.start_editing();
            }
            print_prompt("  " + row.second_label + " ");
            if (!f.edit) {
                show_field(row.second_value, row.second_size);
            } else {
                const int k2 = edit_second_value(f, row, r);
                if (k2 == key::Left) {
                    say("\r");
                    continue;
                }
                if (ends_row(k2)) {
                    say("\n\n");
                    return k2;
                }
            }
        }
        if (k == key::Down) {
            f.edit = true; // editing goes on at the next row
            k = 0;
        }
        say("\n\n");
        return k;
    }
}

// Asks "Is the Information correct? " while editing, or only shows it.
// Returns the code the form ends with, or kNewPass.
int ask_question(FormRun& f) {
    if (!f.edit) {
        print_prompt("Is the Information correct? ");
        show_field(f.answer, 2);
        if (f.target == 0) {
            f.edit = true; // a form just drawn is edited from its first row
        }
        return kNewPass;
    }
    f.target = 0;
    f.resume = Resume::None;
    for (;;) {
        print_prompt("Is the Information correct? ");
        const bool was_dialog = dialog_mode;
        dialog_mode = true;
        const int k = FieldEditor(f.answer, 2);
        dialog_mode = was_dialog;
        switch (k) {
        case key::End:
        case key::Right:
        case key::Down:
            say("\r");
            continue;
        case key::Esc:
        case key::PgUp:
        case key::PgDn:
            return k;
        case key::Home:
            return kNewPass;
        case key::Left:
        case key::Up:
            f.target = f.counter;
            f.resume = k == key::Left ? Resume::Second : Resume::First;
            f.edit = false;
            return kNewPass;
        default:
            if (!f.answer.empty() && f.answer[0] == 'Y') {
                return 0;
            }
            f.edit = true;
            return kNewPass;
        }
    }
}

// One pass over the rows and the question; returns the code the form ends
// with, or kNewPass.
int run_pass(FormRun& f, const std::string& title) {
    goto_xy(1, 1);
    f.counter = 0;
    if (!title.empty()) {
        say("\n" + title + "\n\n");
    }
    for (FormRow& row : f.rows) {
        const int k = process_row(f, row);
        if (k == key::Esc || k == key::PgUp || k == key::PgDn) {
            return k;
        }
        if (k == key::Home) {
            return kNewPass;
        }
        if (k == key::End) {
            f.target = kAfterLastRow;
            f.edit = false;
        }
    }
    if (f.target > kFormRows) {
        f.edit = true;
    }
    if (f.passes == 0 && !f.rows[0].first_value.empty()) {
        f.edit = true; // a filled form is first shown, then asked about
    }
    ++f.passes;
    f.answer.assign(1, 'Y'); // not = "Y", which GCC 12 warns about wrongly
    return ask_question(f);
}

} // namespace

int run_correction_form(const std::string& title, CorrectionForm& form) {
    FormRun f{form};
    for (;;) {
        const int k = run_pass(f, title);
        if (k != kNewPass) {
            return k;
        }
    }
}
