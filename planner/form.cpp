// The form editor: edits one field after another of a field table, moves by
// the keys and each field's up and down steps, and completes the linked
// name and number fields of a person as they are typed.
#include "planner/form.h"

#include "planner/text.h"
#include "platform/console.h"
#include "shared/screen_kit.h"

int form_cursor = 0;
FlagsPerson flags_person;

namespace {

// Shown for the offered new number and the name it would get.
constexpr uint8_t kHighlight = 0xCE;

// A person's name (30 characters) directly followed by the person's number
// (5 characters) is a linked pair.
constexpr int kNameWidth = 31;
constexpr int kNumberWidth = 6;

int last_index(const FormField* fields) {
    int i = 0;
    while (fields[i + 1].column != 0) {
        ++i;
    }
    return i;
}

int next_index(const FormField* fields, int i) {
    return fields[i + 1].column != 0 ? i + 1 : i;
}

bool is_pair_name(const FormField* fields, int i) {
    return fields[i].width == kNameWidth && fields[i + 1].column != 0 &&
           fields[i + 1].width == kNumberWidth;
}

bool is_pair_number(const FormField* fields, int i) {
    return i > 0 && fields[i].width == kNumberWidth && fields[i - 1].width == kNameWidth;
}

void draw_field(const FormField& f) {
    goto_xy(f.column, f.row);
    show_field(*f.text, f.width);
}

enum class Link { Move, EditAgain, Stepped };

// Offers to add the person whose name is not in the name list: the name and
// the next free number are highlighted and one key decides. Escape empties
// both fields; any other key appends the name.
Link offer_new_person(const FormField& name_field, const FormField& number_field, Link added) {
    std::string& name = *name_field.text;
    std::string& number = *number_field.text;
    goto_xy(name_field.column, name_field.row);
    put_cells(format("%-30s", name.c_str()), screen_attr(kHighlight));
    goto_xy(number_field.column, number_field.row);
    con::beep();
    put_cells(format("%-5u", next_free_number()), screen_attr(kHighlight));
    if (get_key() == key::Esc) {
        name.clear();
        number.clear();
        draw_field(name_field);
        draw_field(number_field);
        return Link::EditAgain;
    }
    append_name(name, "", "", number);
    draw_field(name_field);
    draw_field(number_field);
    return added;
}

// The name of a pair was changed.
Link name_changed(FormField* fields, int i) {
    std::string name = *fields[i].text;
    std::string number = *fields[i + 1].text;
    if (name.empty() && !number.empty()) {
        number.clear();
    }
    resolve_person(name, number);
    *fields[i].text = name;
    *fields[i + 1].text = number;
    draw_field(fields[i]);
    draw_field(fields[i + 1]);
    if (check_person_pair(*fields[i].text, *fields[i + 1].text)) {
        draw_field(fields[i + 1]);
        return Link::EditAgain;
    }
    if (!fields[i].text->empty() && fields[i + 1].text->empty()) {
        return offer_new_person(fields[i], fields[i + 1], Link::Stepped);
    }
    return Link::Move;
}

// The number of a pair was changed.
Link number_changed(FormField* fields, int i) {
    if (check_person_pair(*fields[i - 1].text, *fields[i].text)) {
        draw_field(fields[i]);
        return Link::EditAgain;
    }
    if (!fields[i - 1].text->empty() && fields[i].text->empty()) {
        return offer_new_person(fields[i - 1], fields[i], Link::Move);
    }
    return Link::Move;
}

} // namespace

void draw_form_values(const FormField* fields) {
    for (int i = 0; fields[i].column != 0; ++i) {
        draw_field(fields[i]);
    }
}

int edit_form(FormField* fields, int start, int mode) {
    const std::string entry_name = flags_person.name;
    const std::string entry_number = flags_person.number;
    const int last = last_index(fields);
    int i = start < 0 ? 0 : start > last ? last : start;
    for (;;) {
        const std::string before = *fields[i].text;
        int k = edit_at(fields[i].column, fields[i].row, fields[i].width, *fields[i].text);
        form_cursor = i;
        if (k == key::Esc) {
            return k;
        }
        if (*fields[i].text != before) {
            Link link = Link::Move;
            if (is_pair_name(fields, i)) {
                link = name_changed(fields, i);
            } else if (is_pair_number(fields, i)) {
                link = number_changed(fields, i);
            }
            if (link == Link::EditAgain) {
                continue;
            }
            if (link == Link::Stepped) {
                ++i;
            }
        }
        // A change of the watched person goes back to its form, unless the
        // name was just typed and its number is still to come.
        if (flags_person.name != entry_name || flags_person.number != entry_number) {
            if (flags_person.name.empty() || !flags_person.number.empty()) {
                return k;
            }
            k = 0;
        }
        const FormField& f = fields[i];
        switch (k) {
        case 0:
            if (mode == 1 && f.down_step == 0) {
                return k;
            }
            i = next_index(fields, i);
            break;
        case key::Right:
            i = next_index(fields, i);
            break;
        case key::Left:
            if (i > 0) {
                --i;
            }
            break;
        case key::Up:
            if (mode == 1 && f.up_step == 0) {
                return k;
            }
            i -= f.up_step;
            break;
        case key::Down:
            if (mode == 1 && f.down_step == 0) {
                return k;
            }
            i += f.down_step;
            break;
        case key::Home:
            if (mode == 1 && f.up_step == 0) {
                return k;
            }
            i = 0;
            break;
        case key::End:
            if (mode == 1 && f.down_step == 0) {
                return k;
            }
            i = last;
            break;
        case key::PgUp:
        case key::PgDn:
        case key::F1:
        case key::F2:
        case key::F3:
        case key::F4:
        case key::F5:
        case key::F6:
        case key::F7:
        case key::F8:
        case key::F9:
        case key::F10:
            return k;
        default:
            i = next_index(fields, i);
            break;
        }
        // Steps are made to stay inside their table; a table that says
        // otherwise stops at its ends.
        i = i < 0 ? 0 : i > last ? last : i;
    }
}
