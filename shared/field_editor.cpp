// The one-line field editor through which every value is typed: insert and
// overwrite modes, the editing keys, the keys that end a field, and how the
// text typed becomes the field's new value.
#include "platform/console.h"
#include "shared/screen_kit.h"

#include <algorithm>

namespace {

// A field being edited: where it stands, its visible width (size - 1), the
// text it started with, the work buffer and the cursor position p in it.
// The buffer never holds more than width characters and p never passes the
// end of the buffer; p == width means behind the last column.
struct Field {
    int col = 0; // 0-based screen position of the first column
    int row = 0;
    int width = 0;
    std::string original;
    std::string buf;
    int p = 0;

    int len() const { return static_cast<int>(buf.size()); }
};

enum class Step { GoOn, End };

void draw_at(const Field& f, int i, char ch) {
    if (f.col + i < con::kCols) {
        con::cell(f.col + i, f.row) = {static_cast<uint8_t>(ch), screen_attr(attr::Editing)};
    }
}

// Shows the buffer from column `from` to the end of the field, '_' where the
// buffer ends.
void draw_from(const Field& f, int from) {
    for (int i = from; i < f.width; ++i) {
        draw_at(f, i, i < f.len() ? f.buf[static_cast<size_t>(i)] : '_');
    }
}

void place_cursor(const Field& f) {
    con::set_cursor(f.col + f.p, f.row);
}

bool ends_editing(int k) {
    return k < 32 || k == key::PgUp || k == key::PgDn || (k >= key::F1 && k <= key::F10);
}

void delete_at(Field& f) {
    if (f.p < f.len()) {
        f.buf.erase(static_cast<size_t>(f.p), 1);
    }
    draw_from(f, f.p);
}

// The column left behind shows '_' but the buffer keeps its character;
// backing over the first column brings the starting value back.
void backspace(Field& f) {
    if (f.p == 0) {
        con::beep();
        return;
    }
    --f.p;
    draw_at(f, f.p, '_');
    if (f.p == 0) {
        f.buf = f.original;
        draw_from(f, 0);
        con::beep();
    }
}

void enter_char(Field& f, int k) {
    char ch = static_cast<char>(k);
    if (f.p == f.width) {
        // Behind the last column the character replaces the last one.
        if (f.width > 0) {
            f.buf[static_cast<size_t>(f.p - 1)] = ch;
            draw_at(f, f.p - 1, ch);
        }
        con::beep();
        return;
    }
    if (insert_mode) {
        f.buf.insert(static_cast<size_t>(f.p), 1, ch);
        if (f.len() > f.width) {
            f.buf.resize(static_cast<size_t>(f.width));
        }
        draw_from(f, f.p);
    } else {
        bool replacing_old_value = f.p == 0 && !f.buf.empty();
        if (f.p < f.len()) {
            f.buf[static_cast<size_t>(f.p)] = ch;
        } else {
            f.buf += ch;
        }
        draw_at(f, f.p, ch);
        if (replacing_old_value) {
            // The old value is being replaced: the rest of the field shows
            // empty, though the buffer still holds it until the field ends.
            for (int i = 1; i < f.width; ++i) {
                draw_at(f, i, '_');
            }
        }
    }
    ++f.p;
}

Step handle_key(Field& f, int k) {
    if (k == 0 || k == '|' || k == key::Tab || k == key::Other) {
        return Step::GoOn; // '|' separates the fields of the data files
    }
    switch (k) {
    case key::Ins:
        insert_mode = !insert_mode;
        if (!insert_mode) {
            f.p = 0;
        }
        break;
    case key::Del:
        delete_at(f);
        break;
    case key::Bksp:
        backspace(f);
        break;
    case key::Right:
        if (!insert_mode) {
            return Step::End;
        }
        if (f.p < f.len() && f.p + 1 < f.width) {
            ++f.p;
        }
        break;
    case key::Left:
        if (!insert_mode) {
            return Step::End;
        }
        if (f.p > 0) {
            --f.p;
        }
        break;
    case key::Home:
        if (!insert_mode || f.p == 0) {
            return Step::End;
        }
        f.p = 0;
        break;
    case key::End:
        if (!insert_mode || f.p >= f.len()) {
            return Step::End;
        }
        f.p = f.len();
        break;
    default:
        if (ends_editing(k)) {
            return Step::End;
        }
        enter_char(f, k); // 32 and above, Ctrl-Home and the like included
        break;
    }
    place_cursor(f);
    return Step::GoOn;
}

bool blank_or_control(char c) {
    auto u = static_cast<uint8_t>(c);
    return u <= ' ' || u == 0x7F;
}

// The field's new value when the editing ends.
std::string result(const Field& f) {
    std::string text = f.buf;
    if (f.p == 1 && !text.empty() && blank_or_control(text[0])) {
        text.clear();
    } else if (!insert_mode && f.p > 0) {
        // Overwrite mode drops what lies right of the cursor; ending at
        // p = 0 keeps the buffer, the old value unless Del changed it.
        text.resize(std::min(static_cast<size_t>(f.p), text.size()));
    }
    if (std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; })) {
        text.clear();
    }
    return text;
}

} // namespace

int FieldEditor(std::string& text, int size) {
    if (size == 0) {
        insert_mode = false;
        return 0;
    }
    if (size == -1) {
        insert_mode = true;
        return 0;
    }
    if (size < 1) {
        return 0;
    }
    Field f;
    f.col = con::cursor_col();
    f.row = con::cursor_row();
    f.width = size - 1;
    f.original = text.substr(0, static_cast<size_t>(f.width));
    f.buf = f.original;
    draw_from(f, 0);
    place_cursor(f);

    int k = 0;
    for (;;) {
        if (insert_mode) {
            half_cursor();
        } else {
            block_cursor();
        }
        k = get_key();
        hide_cursor();
        if (dialog_mode && k >= 'a' && k <= 'z') {
            k = k - 'a' + 'A';
        }
        if (handle_key(f, k) == Step::End) {
            break;
        }
    }

    text = result(f);
    con::set_cursor(f.col, f.row);
    show_field(text, size);
    return (k == key::Enter || k == '\n') ? 0 : k;
}
