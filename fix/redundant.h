// ORVFIX REDNDT: a redundant (misspelled) person merged into the person who
// is kept, and every database file rewritten so that the redundant number
// occurs nowhere any more.
#pragma once

#include "shared/records.h"

#include <string>

// The redundant person's record while it is merged; emptied after each
// merge.
extern PersonRecord saved_person;

// The dialog: the correction form asks for both names until Esc or an
// empty name, and each confirmed pair is merged.
void correct_misspelled_names();

// Rewrites the name list, records, biographies, references and addresses
// through working files and replaces them only when every rewrite is done.
// False when the procedure stopped (the database files are then unchanged)
// or a file could not be replaced (a box named it).
bool replace_references(const std::string& redundant, const std::string& kept);

// Merges the record of the redundant person into the kept person's record,
// asking where both hold different values; leaves the result in
// current_person.
void merge_records(const std::string& redundant, const std::string& kept);

// One field: an empty kept value takes the redundant one; two different
// values are settled by the user, who edits the kept value at width w.
void merge_field(const std::string& label, std::string& kept, const std::string& redundant, int w);
