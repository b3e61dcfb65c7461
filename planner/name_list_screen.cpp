// The name list browser (F2 on the BOOK OUTLINE): a window that pages
// through the name list ten people at a time, where names, birth dates and
// subgroup flags are edited in place and saved, people added and deleted,
// found by name or number, the list re-sorted, and the subgroup flags set.
#include "planner/flags_screen.h"
#include "planner/form.h"
#include "planner/name_list.h"
#include "planner/screen_image.h"
#include "planner/screens.h"
#include "planner/text.h"
#include "shared/caches.h"
#include "shared/screen_kit.h"

#include <memory>

namespace {

constexpr int kLeft = 11, kTop = 5, kRight = 70, kBottom = 18;
constexpr int kFirstRow = 7;
constexpr int kNumberCol = 13, kNameCol = 19, kBornCol = 51, kFlagCol = 65;
constexpr int kFieldsPerRow = 3;
constexpr uint8_t kWindowAttr = 0x1F; // white on blue: captions and numbers
constexpr uint8_t kBlockAttr = 0x1B;  // light cyan on blue: the frame

uint8_t window_attr(uint8_t ch, int, int) {
    return ch == 219 ? kBlockAttr : kWindowAttr;
}

// Columns 11 to 70, rows 5 to 18: a frame of blocks, the captions on row 6
// above the name, birth date and flag fields, the rows 7 to 16 below.
const ScreenImage& window_image() {
    static const ScreenImage image = [] {
        const std::string side = "█" + std::string(58, ' ') + "█";
        std::vector<std::string> rows;
        rows.push_back(repeat("█", 60));
        rows.push_back("█" + std::string(7, ' ') + "NAME" + std::string(28, ' ') + "BORN" +
                       std::string(8, ' ') + "GROUP" + std::string(2, ' ') + "█");
        for (int r = 0; r < kBrowserRows + 1; ++r) {
            rows.push_back(side);
        }
        rows.push_back(repeat("█", 60));
        return make_image(rows, kRight - kLeft + 1, kBottom - kTop + 1, window_attr);
    }();
    return image;
}

void draw_browser_key_bar() {
    draw_key_bar("HELP", "", "FIND", "SORT", "FLAGS", "", "", "SAVE", "ADD", "SELECT");
}

// The browser form: name, birth date and flag of each row. Up or Home on
// the first row and Down or End on the last return to the browser.
void build_fields(Browser& b) {
    for (int r = 0; r < kBrowserRows; ++r) {
        const int up = r == 0 ? 0 : kFieldsPerRow;
        const int down = r == kBrowserRows - 1 ? 0 : kFieldsPerRow;
        const int row = kFirstRow + r;
        BrowserRow& br = b.rows[r];
        FormField* f = &b.fields[kFieldsPerRow * r];
        f[0] = {kNameCol, row, width::Name + 1, up, down, &br.name};
        f[1] = {kBornCol, row, width::Date + 1, up, down, &br.birth_date};
        f[2] = {kFlagCol, row, width::Flag + 1, up, down, &br.flag};
    }
    b.fields[kFieldsPerRow * kBrowserRows] = {};
}

void draw_row(Browser& b, int r) {
    goto_xy(kNumberCol, kFirstRow + r);
    put_cells(format("%5s", b.rows[r].number.c_str()), screen_attr(kWindowAttr));
    for (int i = 0; i < kFieldsPerRow; ++i) {
        const FormField& f = b.fields[kFieldsPerRow * r + i];
        goto_xy(f.column, f.row);
        show_field(*f.text, f.width);
    }
}

// One-character answers are typed in upper case.
int ask_upper(const std::string& l1, const std::string& l2, const std::string& l3,
              std::string& text, int size) {
    const bool was = dialog_mode;
    dialog_mode = true;
    const int k = input_box(l1, l2, l3, text, size);
    dialog_mode = was;
    return k;
}

bool wants_save() {
    std::string answer = "Y";
    ask_upper("", "Save changes?", "", answer, 2);
    return answer == "Y";
}

void no_matches(const std::string& find_text) {
    std::string ignored;
    input_box("No matches for:", find_text, "Type <ENTER> to continue", ignored, 2);
}

// Fills the rows from the reading position, skipping to the first match
// while searching; a search that reaches the end finds nothing and goes
// back to the start of the list with an empty page.
void fill_page(Browser& b) {
    int r = 0;
    while (r < kBrowserRows && b.position < b.list.size()) {
        NameEntry e = b.list.entry(b.position++);
        if (b.searching) {
            if (!entry_matches(b.find_text, e)) {
                continue;
            }
            b.searching = false;
        }
        b.rows[r].show(e);
        draw_row(b, r++);
    }
    for (; r < kBrowserRows; ++r) {
        b.rows[r].show(NameEntry{});
        draw_row(b, r);
    }
    if (b.searching) {
        no_matches(b.find_text);
        b.searching = false;
        b.position = 0;
        form_cursor = 0;
    }
}

void scroll_back(Browser& b, size_t lines) {
    b.position = b.position > lines ? b.position - lines : 0;
    fill_page(b);
}

// Back at the top of a freshly read list, the cursor on the first field.
void refill_from_top(Browser& b) {
    reopen_list(b);
    form_cursor = 0;
    fill_page(b);
}

// F3: a name, part of a name or a number. The same text again goes on after
// the page shown; a number is always looked for from the start.
void find(Browser& b) {
    if (decimal_value(b.find_text) != 0) {
        b.find_text.clear();
    }
    const std::string remembered = b.find_text;
    const int k = ask_upper("FIND A NAME", "", "Enter a name, partial name, or number", b.find_text,
                            width::Name + 1);
    if (k == key::Esc) {
        b.find_text.clear();
        return;
    }
    if (b.find_text.empty()) {
        return;
    }
    if (b.find_text != remembered) {
        b.position = 0;
        form_cursor = 0;
    }
    b.searching = true;
    fill_page(b);
}

// F4: the order is chosen with one key; any other key sorts nothing.
void resort(Browser& b) {
    status_box("PRESS FUNCTION KEY TO SORT NAME LIST BY", "SURNAME....................F2",
               "DATE OF BIRTH..............F3", "REFERENCE NUMBER...........F4");
    draw_key_bar("", "SURNAM", "DOB", "REF", "", "", "", "", "", "");
    const int k = get_key();
    status_box("", "", "", "");
    b.list.close();
    bool sorting = true;
    switch (k) {
    case key::F2:
        sort_name_list(NameOrder::Surname);
        break;
    case key::F3:
        sort_name_list(NameOrder::BirthDate);
        break;
    case key::F4:
        sort_name_list(NameOrder::Number);
        break;
    default:
        sorting = false;
        break;
    }
    draw_browser_key_bar();
    reopen_list(b);
    form_cursor = 0;
    if (sorting) {
        status_box("", "", "", "");
    }
    fill_page(b);
}

// F5: flags change the name list on disk, which is read again.
void set_flags(Browser& b) {
    b.list.close();
    flags_screen();
    free_caches();
    draw_browser_key_bar();
    refill_from_top(b);
}

void act(Browser& b, int k) {
    switch (k) {
    case key::F1:
        show_help("NAMES.HLP");
        break;
    case key::F3:
        find(b);
        break;
    case key::F4:
        resort(b);
        break;
    case key::F5:
        set_flags(b);
        break;
    case key::F9: // ten empty rows after the last line
        b.position = b.list.size();
        form_cursor = 0;
        fill_page(b);
        break;
    case key::Up: // on the first row
        scroll_back(b, kBrowserRows + 1);
        break;
    case key::Down: // on the last row
        scroll_back(b, kBrowserRows - 1);
        break;
    case key::Home:
        b.position = 0;
        fill_page(b);
        break;
    case key::End:
        b.position = b.list.size();
        scroll_back(b, kBrowserRows);
        break;
    case key::PgUp:
        form_cursor = 0;
        scroll_back(b, 2 * kBrowserRows);
        break;
    case key::PgDn:
        form_cursor = 0;
        fill_page(b);
        break;
    default:
        break; // edit again
    }
}

} // namespace

void browse_names() {
    auto b = std::make_unique<Browser>();
    build_fields(*b);
    b->list.open();
    form_cursor = 0;
    const std::string under = save_area(kLeft, kTop, kRight, kBottom);
    draw_browser_key_bar();
    window_image().show(kLeft, kTop);
    fill_page(*b);
    for (;;) {
        const int k = edit_form(b->fields, form_cursor, 1);
        if (k == key::Esc) {
            break; // unsaved edits are dropped
        }
        if (k == key::F8) {
            if (changes_pending(*b)) {
                save_rows(*b);
                fill_page(*b);
            }
            continue;
        }
        if (changes_pending(*b) && wants_save()) {
            save_rows(*b); // the key is not carried out
            fill_page(*b);
            continue;
        }
        if (k == key::F10) {
            break;
        }
        act(*b, k);
    }
    b->list.close();
    restore_area(under, kLeft, kTop, kRight, kBottom);
}
