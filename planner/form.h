// The form editor that every planner form uses (the BOOK OUTLINE, the name
// list browser, the subgroup-flags form), the linked name and number fields
// of those forms, the function-key bar and the help-file viewer.
#pragma once

#include <string>

// One field of a form. A form is a table of fields ended by one whose
// column is 0; a field's index is its place in that table.
struct FormField {
    int column = 0; // 1-based screen position of the first character
    int row = 0;
    int width = 0;               // text buffer size with the terminator: width - 1 characters
    int up_step = 0;             // fields back for Up; 0 = Up does not move
    int down_step = 0;           // fields on for Down; 0 = Down does not move
    std::string* text = nullptr; // owned by whoever owns the data
};

// The field being left after every edit, so that a form reopened with it
// resumes where the user was.
extern int form_cursor;

// The person the subgroup-flags form works on, whose name and number the
// form editor watches.
struct FlagsPerson {
    std::string name;   // 30
    std::string number; // 5
};
extern FlagsPerson flags_person;

// Mode 0 keeps the cursor inside the form at its edges; mode 1 returns to
// the caller when a movement key would leave it. Returns the key that ended
// the editing (Enter as 0).
int edit_form(FormField* fields, int start, int mode);
// Each field's text at its place, padded with '_'.
void draw_form_values(const FormField* fields);

// A name "?words" becomes the number of the first matching name in the name
// list; a name that begins with a digit moves to the number; then the pair
// is completed from the name list.
void resolve_person(std::string& name, std::string& number);
// True (after the "DATA ERROR!" box) when name and number are both given and
// do not belong together; the number is then replaced by the number of the
// name (empty when the name is not in the list).
bool check_person_pair(const std::string& name, std::string& number);
// The highest number of the name list plus 1; 1 for an empty or missing list.
unsigned next_free_number();
// Appends "name|number|birth|flag" to the name list with the next free
// number, which is written into number (also when the list cannot be
// opened). Nothing happens for an empty name.
void append_name(const std::string& name, const std::string& birth_date, const std::string& flag,
                 std::string& number);

// The function-key bar on rows 24 and 25; an empty label leaves its key
// barely visible.
void draw_key_bar(const std::string& l1, const std::string& l2, const std::string& l3,
                  const std::string& l4, const std::string& l5, const std::string& l6,
                  const std::string& l7, const std::string& l8, const std::string& l9,
                  const std::string& l10);

// Pages through a plain text file in a window until Escape; a file that
// cannot be opened shows nothing.
void show_help(const std::string& file);
