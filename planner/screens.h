// The screens that the BOOK OUTLINE's function keys open, each in its own
// source file.
#pragma once

void browse_names();      // F2 "NAMES"
void search_data_files(); // F3 "SEARCH"
void date_audit();        // F6 "DATES" (opens the printout destination itself)
