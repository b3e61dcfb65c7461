// The SETUP INFORMATION screen: edits the settings record in upper case,
// lists the databases found beside the base name, and saves the settings
// whenever it is left.
#include "planner/setup_screen.h"

#include "planner/form.h"
#include "planner/screen_image.h"
#include "planner/text.h"
#include "platform/dos.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/screen_kit.h"

namespace {

// Ten editable fields: the five settings and the five item headings, in the order that
// setup_fields fills and that Up, Down, Home and End walk through.
constexpr int kFieldCount = 10;
// The database list starts at column 12 of row 5, six names a row, ten columns each; the eighth
// name (i = 7) lands on row 5 + 7 / 6 = 6, column 12 + 10 * (7 % 6) = 22.
constexpr int kListCol = 12, kListRow = 5, kPerRow = 6;

// One editable field: its screen position, its width and the setting it edits. The edit writes
// straight into suite_config through the pointer.
struct SetupField {
    int column;
    int row;
    int width;
    std::string* text;
};

void setup_fields(SetupField (&f)[kFieldCount]) {
    SuiteConfig& c = suite_config;
    f[0] = {46, 10, 32, &c.base_name};
    f[1] = {76, 11, 2, &c.usa_dates};
    f[2] = {46, 13, 32, &c.destination};
    f[3] = {76, 14, 2, &c.printer_type};
    f[4] = {76, 15, 2, &c.auto_newline};
    for (int i = 0; i < 5; ++i) {
        f[5 + i] = {46, 18 + i, 32, &c.item_headings[i]};
    }
}

// Built once, on the first call. Rows 2 to 8 stay blank for the database list, and the rows that
// follow carry the captions at the rows setup_fields edits.
const ScreenImage& setup_image() {
    static const ScreenImage image = [] {
        const std::string blank = "║" + std::string(78, ' ') + "║";
        const std::string rule = "╟" + repeat("─", 78) + "╢";
        std::vector<std::string> rows;
        rows.push_back(frame_row("╔", "═", "╗", 80, " SETUP INFORMATION "));
        for (int r = 2; r <= 8; ++r) {
            rows.push_back(blank);
        }
        rows.push_back(rule);
        rows.push_back(caption_row("FILE NAME FOR DATA FILES", 44));
        rows.push_back(caption_row("USA DATE FORMAT (MONTH-DAY-YEAR)?", 74));
        rows.push_back(rule);
        rows.push_back(caption_row("PRINTOUT DESTINATION", 44));
        rows.push_back(caption_row("PRINTER TYPE (See HELP screen (F1) for more information)", 74));
        rows.push_back(caption_row("DOES YOUR PRINTER AUTOMATICALLY ADD NEW-LINES?", 74));
        rows.push_back(rule);
        const std::string misc = "MISCELLANEOUS INFORMATION TO INCLUDE WITH GENEALOGICAL DATA";
        // The heading is 59 characters, so before = (78 - 59) / 2 = 9 blanks and 10 after: the odd
        // blank goes to the right.
        const size_t before = (78 - misc.size()) / 2;
        rows.push_back("║" + std::string(before, ' ') + misc +
                       std::string(78 - before - misc.size(), ' ') + "║");
        for (int i = 1; i <= 5; ++i) {
            rows.push_back(caption_row(format("ITEM #%d HEADING", i), 44));
        }
        rows.push_back(frame_row("╚", "═", "╝", 80));
        return make_image(rows, 80, 25, form_attr);
    }();
    return image;
}

// Redraws everything: the frame, the key bar, the database list and the current value of every
// field. Any change of colour mode or base name needs this full redraw.
void draw_setup(const SetupField (&f)[kFieldCount]) {
    setup_image().show(1, 1);
    // F2 is labelled with the mode it switches to, not the one in effect.
    draw_key_bar("HELP", suite_config.monochrome == "Y" ? "COLOR" : "MONO", "", "", "", "", "",
                 "SAVE", "", "");
    list_databases();
    for (const SetupField& s : f) {
        goto_xy(s.column, s.row);
        show_field(*s.text, s.width);
    }
}

} // namespace

// Only the first 33 characters of the base name count. Everything up to its last '\', ':' or '/'
// becomes the search prefix, so a bare name searches with "*.NAM" alone.
void list_databases() {
    const std::string base = cut_to(suite_config.base_name, 33);
    const size_t last = base.find_last_of("\\:/");
    const std::string prefix = last == std::string::npos ? std::string() : base.substr(0, last + 1);
    const uint8_t a = screen_attr(0x1F);
    goto_xy(11, 3);
    put_cells("Existing ORVANDEL data files...", a);
    const std::vector<std::string> names = dos::find_files(prefix + "*.NAM");
    for (size_t i = 0; i < names.size(); ++i) {
        const int row = kListRow + static_cast<int>(i) / kPerRow;
        // With six names a row, the 127th name (i = 126) is the first that stops the list.
        if (row > 25) {
            break; // the rest would be written below the screen
        }
        goto_xy(kListCol + 10 * (static_cast<int>(i) % kPerRow), row);
        // The stem is the file name up to its first '.'.
        const std::string stem = names[i].substr(0, names[i].find('.'));
        put_cells(format("%-10s", stem.c_str()), a);
    }
}

void setup_screen() {
    load_config(); // edits not saved are dropped
    // After every edit the base name is compared with this copy to notice a new database.
    std::string in_effect = suite_config.base_name;
    dialog_mode = true;
    SetupField f[kFieldCount];
    setup_fields(f);
    const int last = kFieldCount - 1;
    // Repeats until the base name is not empty: leaving with it empty starts over with the
    // defaults applied and the cursor on the first field.
    for (;;) {
        apply_setup_defaults();
        draw_setup(f);
        int i = 0;
        bool leave = false;
        while (!leave) {
            // Kept so that a change of colour mode by F2 can be noticed after the switch and the
            // screen redrawn in the new attributes.
            const std::string monochrome = suite_config.monochrome;
            const int k = edit_at(f[i].column, f[i].row, f[i].width, *f[i].text);
            // Checked before the key is handled, so the key that ended the edit is dropped and the
            // cursor stays on the same field.
            if (suite_config.base_name != in_effect) {
                // A new database: its name cut to a file stem, its headings.
                normalize_base_name();
                in_effect = suite_config.base_name;
                draw_setup(f);
                continue;
            }
            switch (k) {
            case 0:
            case key::Right:
            case key::Down:
                // Enter, Right and Down stop on the last field; there is no wrap to the first.
                i = i < last ? i + 1 : i;
                break;
            case key::Left:
            case key::Up:
                i = i > 0 ? i - 1 : i;
                break;
            case key::Home:
                i = 0;
                break;
            case key::End:
                i = last;
                break;
            case key::F1:
                show_help("SETUP.HLP");
                break;
            case key::F2:
                suite_config.monochrome = suite_config.monochrome == "Y" ? "N" : "Y";
                break;
            case key::F8:
                // F8 saves without leaving; leaving saves again in any case.
                save_config();
                break;
            // Escape, PgUp and PgDn all leave the same way; none of them drops the edits.
            case key::Esc:
            case key::PgUp:
            case key::PgDn:
                leave = true;
                break;
            default:
                break;
            }
            if (suite_config.monochrome != monochrome) {
                draw_setup(f);
            }
        }
        if (!suite_config.base_name.empty()) {
            break;
        }
    }
    dialog_mode = false;
    // Saved on every way out, Escape included.
    save_config();
    free_caches(); // its database may have changed
}
