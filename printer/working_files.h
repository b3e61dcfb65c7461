// The printer's own working files: "GEN.TMP" reduced to record layout and
// the couple list "GRP1.TMP" made once per run from the planner's files,
// and the descendants files ("DESC.TMP", "DESC1.TMP" and the tree files)
// with the children counts "CHILDREN.TMP".
#pragma once

#include "platform/dos_file.h"

#include <cstdint>
#include <string>

// Children listed by list_children since the last reset (the box chart
// prints it; the reports that collect descendants reset it to 0).
extern uint16_t descendant_counter;

// Rewrites "GEN.TMP" without its sort-key column and makes "GRP1.TMP",
// each couple of "GRP.TMP" once, husband first.
void prepare_printer_files();

// True when some field of the file, converted to an integer, equals the
// number converted to an integer.
bool is_listed(const std::string& number, const std::string& file);

// Writes "%05u|%s\n" (generation, child's number) for each child of the
// parent, in birth order, appends "%s|%u\n" (parent, count) to
// "CHILDREN.TMP" and adds the count to descendant_counter. The parent is
// compared as text with the father and mother fields, so callers pass it
// as "%u" text.
int list_children(dos::Stream& out, const std::string& parent, int generation);

// Copies a descendants file, inserting after each person of generation - 1
// that person's children at the given generation. Returns how many.
int extend_descendants(const std::string& input, const std::string& output, int generation);

// Collects the descendants of the root into "DESC.TMP", generation by
// generation, depth first; with markers also "CHILDREN.TMP" with a "0|%u"
// line before each generation. Returns the number of generations collected
// counting the root's own (1 without children, at most 32), or 0 when
// "DESC.TMP" could not be created.
int collect_descendants(const std::string& root, bool markers);

// The children and check lists are read once per run and answered from
// memory; prepare_printer_files and the end of the run forget them.
void forget_working_file_tables();
