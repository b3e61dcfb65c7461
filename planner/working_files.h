// The working files that the printer reads beside the book script, written
// from the database into the current directory and sorted by ORVSORT. Each
// line that needs an order starts with its sort key.
//
// NAMES.TMP    name key|name|number|birth date|flag      "SMITH, JOHN|JOHN SMITH|12|12 JAN 1900|"
// DOBS.TMP     date key or name key|name|number|birth date|flag
//                                                        "19000112|JOHN SMITH|12|12 JAN 1900|"
// NUMBERS.TMP  %05u|name|number|birth date|flag          "00012|JOHN SMITH|12|12 JAN 1900|"
// BIOCK.TMP, REFCK.TMP  number (file order, unsorted)    "12"
// GEN.TMP      date key|number|fields 2-25 of the record "19000112|12|12 JAN 1900|BOSTON|...|M"
// GENCK.TMP    number (unsorted)                         "12"
// GRP.TMP      %05u|%05u husband, wife                   "00012|00013"
// GRPCK.TMP    %u husband or father (unsorted, repeats)  "12"
// EXTRA0.TMP   mmdd + date in words|number               "0704July 4|12"
// EXTRA1-5.TMP item text|number                          "FARMER|12"
// TIME.TMP     date key + A/B/C|first|second|verb|date   "19000112A|12|0|was born|12 JAN 1900"
//
// A missing flag is written as an empty field. Every file is rewritten from
// scratch on every print; the printer deletes them.
#pragma once

#include <string>

// "SURNAME, Given names, suffix" from a name as typed; parentheses dropped.
std::string name_key(const std::string& name);

// Runs ORVSORT on a working file and waits for it.
void sort_working_file(const std::string& file);

// NAMES.TMP, DOBS.TMP and NUMBERS.TMP, then sorted in that order.
void write_selection_lists();
// BIOCK.TMP and REFCK.TMP: who has a biography, who has a reference.
void write_biography_list();
void write_reference_list();
// GEN.TMP (sorted) and GENCK.TMP.
void write_sorted_records();
// GRP.TMP (sorted) and GRPCK.TMP.
void write_couples();
// EXTRA0.TMP (birthdays) to EXTRA5.TMP (the five items with a heading).
void write_item_lists();
// TIME.TMP, sorted.
void write_time_line();

// The name list written to NAMES.TMP with a key for the order chosen in the
// name list browser; the order is recorded in the settings. 0 when the file
// was written, -1 when there is no name list or the file cannot be created.
enum class NameOrder { Surname, BirthDate, Number };
int write_name_sort_file(NameOrder order);
