// The CLEAR/SET SUBGROUP FLAGS window: its form (the person as a linked
// name and number, the four settings), SET for one person, ancestors or
// descendants, and CLEAR; each rewrites the whole name list through a
// working copy ("NAME.TMP" or "CLEAR.TMP").
#include "planner/flags_screen.h"

#include "planner/database_rewrite.h"
#include "planner/form.h"
#include "planner/relations.h"
#include "planner/screen_image.h"
#include "planner/text.h"
#include "platform/console.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/screen_kit.h"
#include "shared/temp_files.h"

namespace {

constexpr int kLeft = 13, kTop = 10, kRight = 68, kBottom = 19;
constexpr int kWidth = kRight - kLeft + 1;
constexpr const char* kWorking = "NAME.TMP";
constexpr const char* kClearing = "CLEAR.TMP";

// The status box's last line: row 13, 44 columns from column 19.
constexpr int kBoxLastRow = 13, kBoxTextCol = 19, kBoxTextWidth = 44;

struct FlagSettings {
    std::string ancestors = "Y";
    std::string descendants = "Y";
    std::string flag = "x";
    std::string generations = "0";
};

// A caption with dot leaders up to column 63 and its one-character field
// at column 65.
std::string setting_row(const std::string& caption) {
    // "║" is three bytes but one column, so row.size() - 2 counts columns; dots run to column 51
    // of the window (screen column 63), and four spaces plus the closing "║" make 56, the window
    // width. For example, "FLAG CHARACTER TO USE" takes 23 columns and gets 28 dots.
    std::string row = "║ " + caption;
    while (row.size() - 2 < 63 - kLeft + 1) { // "║": three bytes, one column
        row += '.';
    }
    return row + std::string(4, ' ') + "║";
}

const ScreenImage& flags_image() {
    // Built once, on the first call, and reused for every redraw.
    static const ScreenImage image = [] {
        const std::string blank = "║" + std::string(kWidth - 2, ' ') + "║";
        std::vector<std::string> rows;
        rows.push_back(frame_row("╔", "═", "╗", kWidth, " CLEAR/SET SUBGROUP FLAGS "));
        rows.push_back(blank);
        rows.push_back(blank);
        // 56 columns, window row 3 (screen row 13), the row the name and number fields edit on.
        rows.push_back("║ NAME." + std::string(32, ' ') + "NUMBER.." + std::string(8, ' ') + "║");
        rows.push_back(blank);
        rows.push_back(setting_row("SET FLAGS FOR ANCESTORS"));
        rows.push_back(setting_row("SET FLAGS FOR DESCENDANTS"));
        rows.push_back(setting_row("FLAG CHARACTER TO USE"));
        rows.push_back(setting_row("NUMBER OF GENERATIONS TO SKIP"));
        rows.push_back(frame_row("╚", "═", "╝", kWidth));
        return make_image(rows, kWidth, kBottom - kTop + 1, form_attr);
    }();
    return image;
}

// The name and number form a linked pair: typing one finds the other.
void build_form(FormField (&f)[7], FlagSettings& s) {
    // The editor links a name field and the number field after it only by their widths (31 and 6),
    // so these widths decide whether typing completes the pair.
    f[0] = {21, 13, width::Name + 1, 0, 2, &flags_person.name};
    f[1] = {61, 13, width::Number + 1, 0, 1, &flags_person.number};
    f[2] = {65, 15, 2, 1, 1, &s.ancestors};
    f[3] = {65, 16, 2, 1, 1, &s.descendants};
    f[4] = {65, 17, 2, 1, 1, &s.flag};
    f[5] = {65, 18, 2, 1, 0, &s.generations};
    // A zero column ends the table for the editor and for draw_form_values.
    f[6] = {};
}

// Centres the running total in the status box: a total of 1234 (4 characters) goes to column 19 +
// (44 - 4) / 2 = 39.
void show_total(unsigned total) {
    const std::string text = format("%u", total);
    goto_xy(kBoxTextCol + (kBoxTextWidth - static_cast<int>(text.size())) / 2, kBoxLastRow);
    put_cells(text, con::text_attr());
}

// One pass for the ancestors or the descendants of the person.
void flag_relatives(Direction direction, const std::string& flag, unsigned modulus) {
    const bool up = direction == Direction::Ancestors;
    const std::string& name = flags_person.name;
    status_box(up ? "LOCATING ANCESTORS OF:" : "LOCATING DESCENDANTS OF:", name, "", "");
    // The walk records a level for each person reached, and write_level_flags then reads those
    // levels.
    walk_relatives(static_cast<unsigned>(decimal_value(flags_person.number)), direction,
                   show_total);
    status_box("", "", "", "");
    status_box(up ? "SETTING FLAGS FOR ANCESTORS OF:" : "SETTING FLAGS FOR DESCENDANTS OF:", name,
               "", "");
    write_level_flags(flag, modulus);
    status_box("", "", "", "");
}

// Neither ancestors nor descendants: the person alone.
void flag_person(const std::string& flag) {
    // The number is compared as text, so it must match the name list's field exactly.
    dos::StreamPtr in = open_reported(base_files.names, "r");
    if (!in) {
        return;
    }
    dos::StreamPtr out = create_temp(kWorking, base_files.names);
    if (!out) {
        return;
    }
    status_box("SETTING FLAG FOR:", flags_person.name, "", "");
    NameEntry e;
    while (next_name_line(*in, e)) {
        if (e.number == flags_person.number) {
            e.flag = flag;
        }
        write_name_line(*out, e);
    }
    // Closes the name list before put_in_place replaces it with the copy.
    in.reset();
    put_in_place(out, kWorking, base_files.names);
    status_box("", "", "", "");
}

// F3. False when the records could not be loaded, which ends the screen.
bool set_flags(FlagSettings& s) {
    // Computed before any check. Generations "0" gives modulus 1, which flags every level; "1"
    // gives 2, which flags levels 1, 3, 5 and so on.
    const unsigned modulus = static_cast<unsigned>(decimal_value(s.generations)) + 1;
    s.ancestors = upper_case(s.ancestors);
    s.descendants = upper_case(s.descendants);
    // With no person chosen, nothing is written and the screen stays open.
    if (flags_person.number.empty()) {
        return true;
    }
    if (load_relations() == 0) {
        return false;
    }
    // Comparison comes after upper-casing, so "y" also counts. With both set, the name list is
    // rewritten twice, once for each walk.
    if (s.ancestors == "Y") {
        flag_relatives(Direction::Ancestors, s.flag, modulus);
    }
    if (s.descendants == "Y") {
        flag_relatives(Direction::Descendants, s.flag, modulus);
    }
    if (s.ancestors != "Y" && s.descendants != "Y") {
        flag_person(s.flag);
    }
    return true;
}

} // namespace

void write_level_flags(const std::string& flag, unsigned modulus) {
    dos::StreamPtr in = dos::open(base_files.names, "r");
    if (!in) {
        return;
    }
    dos::StreamPtr out = create_temp(kWorking, base_files.names);
    if (!out) {
        return;
    }
    NameEntry e;
    while (next_name_line(*in, e)) {
        const unsigned level = relation_level(e.number);
        // Level 0 is never flagged. With modulus 3, levels 2, 5 and 8 are flagged.
        if (level != 0 && (level + 1) % modulus == 0) {
            e.flag = flag;
            show_name_number(e.name, e.number);
        }
        write_name_line(*out, e);
    }
    in.reset();
    put_in_place(out, kWorking, base_files.names);
}

void clear_flags() {
    std::string answer = "Y";
    // dialog_mode is changed only for the first question and is then restored.
    const bool was = dialog_mode;
    dialog_mode = true;
    int k = input_box("Clear subgroup flags", "", "Do you wish to clear all flags?", answer, 2);
    dialog_mode = was;
    if (k == key::Esc) {
        return;
    }
    // The answer is not upper-cased, so only an exact "Y" clears everything; any other answer asks
    // for one flag to clear.
    const bool all = answer == "Y";
    std::string only; // letter case matters
    if (!all) {
        k = input_box("Clear subgroup flags", "", "Clear only names flagged with", only, 2);
        if (k == key::Esc || only.empty()) {
            return;
        }
    }
    dos::StreamPtr in = open_reported(base_files.names, "r");
    if (!in) {
        return;
    }
    dos::StreamPtr out = create_temp(kClearing, base_files.names);
    if (!out) {
        return;
    }
    status_box("CLEARING NAME FLAGS", "", "", "");
    NameEntry e;
    while (next_name_line(*in, e)) {
        // In the second case the flag must match the typed text exactly, letter case included.
        if (all ? !e.flag.empty() : e.flag == only) {
            e.flag.clear();
            show_name_number(e.name, e.number);
        }
        write_name_line(*out, e);
    }
    in.reset();
    put_in_place(out, kClearing, base_files.names);
    status_box("", "", "", "");
}

void flags_screen() {
    // Saved here and put back at the end, so the person edited on this screen does not outlast it.
    const FlagsPerson on_entry = flags_person;
    const std::string under = save_area(kLeft, kTop, kRight, kBottom);
    draw_key_bar("HELP", "CLEAR", "SET", "", "", "", "", "", "", "");
    FlagSettings settings;
    FormField form[7];
    build_form(form, settings);
    bool leave = false;
    while (!leave) {
        // Every pass starts with an empty person, but the settings carry over from one SET to the
        // next.
        flags_person = FlagsPerson{};
        form_cursor = 0;
        for (;;) {
            // Redrawn on every round, because the help, the clear boxes and the status boxes draw
            // over the window.
            flags_image().show(kLeft, kTop);
            draw_form_values(form);
            // In mode 1 the editor returns keys that leave the table's ends. Those keys, other
            // than F1, F2 and F3, simply start a new round at the field in form_cursor.
            const int k = edit_form(form, form_cursor, 1);
            if (k == key::Esc) {
                leave = true;
                break;
            }
            if (k == key::F1) {
                show_help("FLAGS.HLP");
            } else if (k == key::F2) {
                clear_flags();
            } else if (k == key::F3) {
                // After SET, the outer loop empties the person for the next one. The screen ends
                // only when loading the records failed.
                leave = !set_flags(settings);
                break;
            }
        }
    }
    // Runs on every exit, whether or not SET loaded the records.
    release_relations();
    restore_area(under, kLeft, kTop, kRight, kBottom);
    flags_person = on_entry;
}
