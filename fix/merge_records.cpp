// Merging the redundant person's record into the kept person's, field by
// field in file order; a conflict is shown on the plain screen as
//
//           Correct date of birth:
//           (12 JAN 1900?): 1 JAN 1900__
//
// and the user edits the kept value in place.
#include "fix/redundant.h"

#include "platform/dos_file.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/screen_kit.h"

#include <cstdio>

PersonRecord saved_person;

namespace {

// Field editor sizes (characters + 1).
constexpr int kNumberSize = 6;
constexpr int kDateSize = 12;
constexpr int kPlaceSize = 25;
constexpr int kItemSize = 32;

const char* const kSpouseLabels[4] = {"first spouse's number", "second spouse's number",
                                      "third spouse's number", "fourth spouse's number"};

std::string marriage_label(const char* what, const std::string& name, const std::string& number) {
    char label[96];
    std::snprintf(label, sizeof label, "%s of marriage to %s (#%s)", what, name.c_str(),
                  number.c_str());
    return label;
}

// The spouse number merged; when the name list knows it, the place and the
// date of that marriage too. A number the name list lacks is emptied.
void merge_marriage(int slot, Marriage& kept, const Marriage& redundant) {
    merge_field(kSpouseLabels[slot], kept.spouse, redundant.spouse, kNumberSize);
    std::string name;
    find_name(name, kept.spouse);
    if (name.empty()) {
        return;
    }
    merge_field(marriage_label("place", name, kept.spouse), kept.place, redundant.place,
                kPlaceSize);
    merge_field(marriage_label("date", name, kept.spouse), kept.date, redundant.date, kDateSize);
}

} // namespace

void merge_field(const std::string& label, std::string& kept, const std::string& redundant, int w) {
    if (kept == redundant || redundant.empty()) {
        return;
    }
    if (kept.empty()) {
        kept = redundant;
        return;
    }
    dos::Stream& out = dos::std_out();
    out.printf("\n\tCorrect %s:\n", label.c_str());
    out.printf("        (%s?): ", redundant.c_str());
    FieldEditor(kept, w);
    out.write("\n");
}

void merge_records(const std::string& redundant, const std::string& kept) {
    saved_person = PersonRecord{};
    find_person(redundant);
    saved_person = current_person;
    find_person(kept);
    PersonRecord& k = current_person;
    const PersonRecord& r = saved_person;
    merge_field("father's number", k.father, r.father, kNumberSize);
    merge_field("mother's number", k.mother, r.mother, kNumberSize);
    merge_field("date of birth", k.birth_date, r.birth_date, kDateSize);
    merge_field("place of birth", k.birth_place, r.birth_place, kPlaceSize);
    merge_field("date of death", k.death_date, r.death_date, kDateSize);
    merge_field("place of death", k.death_place, r.death_place, kPlaceSize);
    for (int slot = 0; slot < 4; ++slot) {
        merge_marriage(slot, k.spouses[slot], r.spouses[slot]);
    }
    for (int i = 0; i < 5; ++i) {
        merge_field(suite_config.item_headings[i], k.items[i], r.items[i], kItemSize);
    }
    // Without a record of its own the kept person takes the whole of the
    // redundant record, the sex included.
    if (k.sex.empty()) {
        k.sex = r.sex;
    }
    for (Marriage& m : k.spouses) {
        if (m.spouse.empty()) {
            m.place.clear();
            m.date.clear();
        }
    }
}
