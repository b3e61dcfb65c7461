// The REDNDT dialog: the correction form asks for the misspelled name and
// the correct one, both are completed from the name list and checked, and
// the references to the first are replaced by the second; then the form
// starts again, empty, until Esc or an empty name.
#include "fix/correction_form.h"
#include "fix/redundant.h"

#include "platform/dos_file.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"

namespace {

constexpr const char* kTitle = "\nCORRECT REFERENCES TO MISSPELLED NAME\n\n";

CorrectionForm empty_form() {
    CorrectionForm form;
    form[0] = {"NAME (MISSPELLED):", "", 31, "NUMBER:", "", 6};
    form[1] = {"NAME (CORRECT SPELLING):", "", 31, "NUMBER:", "", 6};
    return form;
}

// Runs the form until it is confirmed or left with Esc. PgUp and PgDn leave
// the form at once; the merge cannot be undone, so instead of going on
// unconfirmed the form is shown again with its values and asked about.
int ask_for_names(CorrectionForm& form) {
    for (;;) {
        const int k = run_correction_form(kTitle, form);
        if (k != key::PgUp && k != key::PgDn) {
            return k;
        }
        clear_screen();
    }
}

void refuse(const std::string& text) {
    dos::std_out().write(text);
    screen_pause();
}

} // namespace

void correct_misspelled_names() {
    for (;;) {
        CorrectionForm form = empty_form();
        FormRow& misspelled = form[0];
        FormRow& correct = form[1];
        if (ask_for_names(form) == key::Esc || misspelled.first_value.empty() ||
            correct.first_value.empty()) {
            return;
        }
        find_name(misspelled.first_value, misspelled.second_value);
        find_name(correct.first_value, correct.second_value);
        if (misspelled.second_value.empty() || correct.second_value.empty()) {
            refuse("\n\nBoth names must appear in " + base_files.names + "\n");
        } else if (misspelled.second_value == correct.second_value) {
            refuse("\n\nBoth names must have different numbers\n");
        } else {
            replace_references(misspelled.second_value, correct.second_value);
            saved_person = PersonRecord{};
        }
        clear_screen();
    }
}
