// The book script "BOOK.TMP" written from the plan for the printer: one line
// per command, fields separated by '|', CR LF line ends.
//
//   TWOSIDE|SETUP          two-sided only, first line
//   COVER|title|subtitle|author
//   ODDPAGE                before each report group and BBL, two-sided only
//   SORT|NAME  TC|LONG  SUBGROUP|x  EXPAND  ALL  NGSQ  REGISTER  FORM|BLANK
//   DESC|123               a report line: the code and a person's number, or 0
//   PAGE|5  HEAD|text  FILE|name  BBL
//   INDEX  CONTENTS        when the plan asks for them
//   TWOSIDE|PRINT          two-sided only, last line
#pragma once

#include "platform/dos_file.h"

#include <string>

// What one script-writing run keeps besides the lines it writes.
struct ScriptRun {
    std::string key_text; // set by a KEY entry, 28 characters
    bool index_wanted = false;
    bool contents_wanted = false;
    int misc_count = 0;
    int time_count = 0;
    int printed_count = 0;
};

// Mode 1 one-sided (PRINT), mode 2 two-sided (2 SIDE). Writes the script and
// then the working files; returns how many plan entries print a section.
int write_book_script(int mode);

// Writes the lines of one plan entry (after the key substitution, which
// changes the entry itself); returns 1 when it prints a section.
int write_plan_entry(dos::Stream& out, std::string& code, std::string& options, int mode,
                     ScriptRun& run);
// The option lines and report lines of a report entry.
void write_option_lines(dos::Stream& out, const std::string& code, const std::string& options);
// Replaces the first "KEY" or "key" in the options, and all after it, by the
// key text, within the 28 characters of the options.
void substitute_key(std::string& options, const std::string& key_text);
