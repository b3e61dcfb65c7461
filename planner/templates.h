// Templates: a book plan kept in a file (BOOK.TEM or any name with .TEM),
// one value a line, and the prompt that names the template to load or save.
//
//   line 1 title (49 kept on loading)   line 4 base name (31)
//   line 2 subtitle (49)                line 5 + 2(n-1) code of entry n (4)
//   line 3 author (30)                  line 6 + 2(n-1) options of entry n (28)
//
// 64 lines of "%s\n" in text mode, for example "FAMILY HISTORY" CR LF. A
// template that ends early leaves the values after its end empty.
#pragma once

#include <string>

// The template named last, "BOOK.TEM" at start.
extern std::string template_name;

// Cuts a typed name at its ninth character or its first '.', whichever
// comes first, and appends ".TEM" when anything remains.
std::string normalize_template_name(const std::string& typed);

// Lists the templates beside the database and edits the template name;
// returns the key that ended the edit (Escape cancels).
int template_prompt();
// Loads the plan from template_name; a template that cannot be opened
// changes nothing. A base name in it that differs switches the database.
void load_template();
// Writes the plan to template_name; nothing when it cannot be created.
void save_template();
