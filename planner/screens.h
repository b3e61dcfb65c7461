// The screens that the BOOK OUTLINE's function keys open, each in its own
// source file.
#pragma once

void name_list_screen(); // F2 "NAMES"
void search_screen();    // F3 "SEARCH"
void date_audit();       // F6 "DATES" (opens the printout destination itself)
