// The BOOK OUTLINE: the stored screen image with its captions, dot leaders
// and entry numbers, the 64 fields of the plan at their places with their
// up and down steps, and the main loop that dispatches the function keys.
#include "planner/outline.h"

#include "planner/book_script_writer.h"
#include "planner/screen_image.h"
#include "planner/screens.h"
#include "planner/setup_screen.h"
#include "planner/templates.h"
#include "planner/text.h"
#include "platform/console.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/screen_kit.h"
#include "shared/temp_files.h"

BookPlan book_plan;

namespace {

constexpr uint8_t kNumberAttr = 0x1E; // yellow on blue: the entry numbers

uint8_t outline_attr(uint8_t ch, int col, int row) {
    if (ch >= '0' && ch <= '9' && row >= 7 && row < 23) {
        return kNumberAttr;
    }
    return form_attr(ch, col, row);
}

std::string entry_row(int left, int right) {
    return format("║ %2d", left) + std::string(36, ' ') + "│" + format(" %2d", right) +
           std::string(35, ' ') + "║";
}

const ScreenImage& outline_image() {
    static const ScreenImage image = [] {
        std::vector<std::string> rows;
        rows.push_back(frame_row("╔", "═", "╗", 80, " BOOK OUTLINE "));
        rows.push_back(caption_row("TITLE", 27));
        rows.push_back(caption_row("SUB-TITLE", 27));
        rows.push_back(caption_row("AUTHOR", 47));
        rows.push_back(caption_row("BASE FILE NAME", 47));
        rows.push_back("╟" + repeat("─", 39) + "┬" + repeat("─", 38) + "╢");
        rows.push_back("║    CODE OPTIONS" + std::string(23, ' ') + "│    CODE OPTIONS" +
                       std::string(22, ' ') + "║");
        for (int n = 1; n <= 15; ++n) {
            rows.push_back(entry_row(n, n + 15));
        }
        rows.push_back("╚" + repeat("═", 39) + "╧" + repeat("═", 38) + "╝");
        return make_image(rows, 80, 25, outline_attr);
    }();
    return image;
}

FormField g_fields[2 * kPlanEntries + 5];

void build_fields() {
    g_fields[0] = {29, 2, 51, 0, 1, &book_plan.title};
    g_fields[1] = {29, 3, 51, 1, 1, &book_plan.subtitle};
    g_fields[2] = {49, 4, 31, 1, 1, &book_plan.author};
    g_fields[3] = {49, 5, 31, 1, 1, &suite_config.base_name};
    for (int n = 1; n <= kPlanEntries; ++n) {
        PlanEntry& e = book_plan.entries[n - 1];
        const bool left = n <= 15;
        const int row = left ? 7 + n : n - 8;
        const int code_col = left ? 6 : 46;
        const int i = 4 + 2 * (n - 1);
        g_fields[i] = {code_col, row, 5, n == 1 ? 1 : 2, n == kPlanEntries ? 0 : 2, &e.code};
        g_fields[i + 1] = {code_col + 5, row, 29, 2, n == kPlanEntries ? 0 : 2, &e.options};
    }
    g_fields[4 + 2 * kPlanEntries] = {};
}

} // namespace

FormField* outline_fields() {
    // The base name lives in the settings record, which tests replace;
    // the table is rebuilt so that it always points at the live record.
    build_fields();
    return g_fields;
}

void clear_plan() {
    book_plan.title.clear();
    book_plan.subtitle.clear();
    book_plan.author.clear();
    for (PlanEntry& e : book_plan.entries) {
        e.code.clear();
        e.options.clear();
    }
}

namespace {

void draw_outline_key_bar() {
    draw_key_bar("HELP", "NAMES", "SEARCH", "PRINT", "2 SIDE", "DATES", "TMPLT", "SAVE", "SETUP",
                 "CLEAR");
}

} // namespace

void draw_outline() {
    outline_image().show(1, 1);
    draw_outline_key_bar();
}

void change_base_name() {
    status_box("", "CHANGING BASE FILE TO:", suite_config.base_name, "");
    reload_base_settings();
    save_config();
    con::sleep_ms(2000);
    status_box("", "", "", "");
}

void print_book(int mode) {
    status_box("", "CREATING TEMPORARY FILES", "", "");
    if (write_book_script(mode) != 0) {
        // The printer gets the memory of the name list's copy.
        free_caches();
        run_child("ORVBOOK.EXE", {});
    }
    status_box("", "", "", "");
}

void run_menu() {
    clear_plan();
    template_name = "BOOK.TEM";
    load_template();
    draw_outline();
    form_cursor = 0;
    FormField* fields = outline_fields();
    for (;;) {
        const std::string remembered = suite_config.base_name;
        draw_form_values(fields);
        const int k = edit_form(fields, form_cursor, 0);
        if (k == key::Esc) {
            return;
        }
        // Retyping the name in other letters counts as a change.
        if (!suite_config.base_name.empty() && suite_config.base_name != upper_case(remembered)) {
            change_base_name();
        }
        switch (k) {
        case key::F1:
            show_help("BOOK.HLP");
            break;
        case key::F2: {
            const int saved = form_cursor;
            browse_names();
            form_cursor = saved;
            draw_outline_key_bar();
            break;
        }
        case key::F3:
            search_data_files();
            draw_outline_key_bar();
            break;
        case key::F6:
            // The audit opens the printout destination itself, once, so a
            // printer gets one job and a destination that cannot be opened
            // one complaint.
            date_audit();
            break;
        case key::F4:
            print_book(1);
            break;
        case key::F5:
            print_book(2);
            break;
        case key::F7:
            if (template_prompt() != key::Esc) {
                load_template();
            }
            break;
        case key::F8:
            if (template_prompt() != key::Esc) {
                save_template();
            }
            break;
        case key::F9:
            setup_screen();
            draw_outline();
            break;
        case key::F10:
            clear_plan();
            draw_form_values(fields);
            break;
        default:
            break; // PgUp and PgDn
        }
    }
}
