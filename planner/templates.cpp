// Templates: saving the book plan to a .TEM file, loading it again, and the
// prompt that lists the existing templates and asks for the name.
#include "planner/templates.h"

#include "planner/outline.h"
#include "planner/screen_image.h"
#include "planner/text.h"
#include "platform/dos.h"
#include "platform/dos_file.h"
#include "shared/config.h"
#include "shared/records.h"
#include "shared/screen_kit.h"

// Edited in place by template_prompt and then normalized, so it always holds the last name as cut
// to a template name.
std::string template_name = "BOOK.TEM";

namespace {

// The window spans 66 columns and 11 rows, from (7, 9) to (72, 19).
constexpr int kLeft = 7, kTop = 9, kRight = 72, kBottom = 19;
// Four names a row, 15 columns each; the sixth name (i = 5) lands on row 13, column 11 + 15 = 26.
constexpr int kListCol = 11, kListRow = 12, kPerRow = 4;
// Row 18 is the TEMPLATE NAME row of the window. The field is 29 wide, but normalize_template_name
// keeps at most 8 characters plus ".TEM".
constexpr int kNameCol = 35, kNameRow = 18, kNameSize = 29;
constexpr uint8_t kWindowAttr = 0x1F; // white on blue

// Every cell of the window gets the same attribute, whatever its position or glyph.
uint8_t window_attr(uint8_t, int, int) {
    return kWindowAttr;
}

const ScreenImage& template_window() {
    static const ScreenImage image = [] {
        const int width = kRight - kLeft + 1;
        // "║ " + text + padding + "║" makes exactly width characters; a text longer than width - 3
        // = 63 does not fit this.
        auto inner = [&](const std::string& text) {
            return "║ " + text + std::string(static_cast<size_t>(width - 3) - text.size(), ' ') +
                   "║";
        };
        std::vector<std::string> rows;
        rows.push_back(frame_row("╔", "═", "╗", width));
        rows.push_back(inner(" EXISTING TEMPLATES..."));
        for (int r = 0; r < 7; ++r) {
            rows.push_back(inner(""));
        }
        // Eleven rows in all: frame, heading, seven blank rows for the list (screen rows 11 to
        // 17), the name row at screen row 18, frame.
        rows.push_back(inner(std::string(11, ' ') + "TEMPLATE NAME:"));
        rows.push_back(frame_row("╚", "═", "╝", width));
        return make_image(rows, width, kBottom - kTop + 1, window_attr);
    }();
    return image;
}

// The drive and directory part of the base name, where the templates of
// that database are looked for.
std::string base_prefix() {
    const std::string base = cut_to(suite_config.base_name, 33);
    const size_t last = base.find_last_of("\\:/");
    return last == std::string::npos ? std::string() : base.substr(0, last + 1);
}

void list_templates() {
    const std::vector<std::string> names = dos::find_files(base_prefix() + "*.TEM");
    const uint8_t a = screen_attr(kWindowAttr);
    for (size_t i = 0; i < names.size(); ++i) {
        const int row = kListRow + static_cast<int>(i) / kPerRow;
        if (row > 25) {
            break; // the rest would be written below the screen
        }
        const std::string& n = names[i];
        // Drops the last four characters, the ".TEM" that the search pattern asked for.
        const std::string stem = n.size() > 4 ? n.substr(0, n.size() - 4) : std::string();
        goto_xy(kListCol + 15 * (static_cast<int>(i) % kPerRow), row);
        put_cells(format("%-15s", stem.c_str()), a);
    }
}

} // namespace

// For example "family.txt" is cut to "family.t", then to "family", giving "family.TEM"; the
// letters keep their case.
std::string normalize_template_name(const std::string& typed) {
    std::string name = cut_to(typed, 8);
    name = name.substr(0, name.find('.'));
    return name.empty() ? name : name + ".TEM";
}

int template_prompt() {
    const std::string under = save_area(kLeft, kTop, kRight, kBottom);
    template_window().show(kLeft, kTop);
    list_templates();
    // Put back afterwards, as the caller may already be in dialog mode.
    const bool was_dialog = dialog_mode;
    dialog_mode = true;
    const int k = edit_at(kNameCol, kNameRow, kNameSize, template_name);
    dialog_mode = was_dialog;
    // Normalized even when Escape ended the edit, so a cancelled prompt still keeps what was
    // typed.
    template_name = normalize_template_name(template_name);
    restore_area(under, kLeft, kTop, kRight, kBottom);
    return k;
}

void load_template() {
    if (template_name.empty()) {
        return;
    }
    dos::StreamPtr in = dos::open(template_name, "r");
    if (!in) {
        return;
    }
    std::string base;
    // The same order in which save_template writes, one value a line, each read capped at its
    // size.
    read_field(book_plan.title, 50, *in);
    read_field(book_plan.subtitle, 50, *in);
    read_field(book_plan.author, 31, *in);
    read_field(base, 32, *in);
    for (PlanEntry& e : book_plan.entries) {
        read_field(e.code, 5, *in);
        read_field(e.options, 29, *in);
    }
    // The template is closed before a database switch begins.
    in.reset();
    base = upper_case(base);
    // Compared after upper-casing, as the base name is kept in upper case; an empty or equal base
    // name leaves the database as it is.
    if (!base.empty() && base != suite_config.base_name) {
        suite_config.base_name = base;
        change_base_name();
    }
}

void save_template() {
    if (template_name.empty()) {
        return;
    }
    dos::StreamPtr out = dos::open(template_name, "w");
    if (!out) {
        return;
    }
    // The file is closed when out goes out of scope at the end of the function.
    out->printf("%s\n%s\n%s\n%s\n", book_plan.title.c_str(), book_plan.subtitle.c_str(),
                book_plan.author.c_str(), suite_config.base_name.c_str());
    for (const PlanEntry& e : book_plan.entries) {
        out->printf("%s\n%s\n", e.code.c_str(), e.options.c_str());
    }
}
