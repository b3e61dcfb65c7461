// Birth-date reconciliation: every person's date of birth is kept twice, in
// the name list line and in the record. reconcile_birth_dates makes the two
// copies agree, asking the user where both are filled but differ.
//
// Working files, all in the current directory:
//   NAME.TMP   number|new date CR LF    one line per name-list date that changes
//   GEN.TMP    the whole record file, each date of birth replaced
//   NAME1.TMP  the whole name list as name|number|date|flag CR LF
#pragma once

// The screens of the two programs that run the reconciliation: ORVFIX
// writes line by line on a plain screen; ORVMENU works in pop-up boxes
// inside the status box of its date audit.
enum class ReconcileScreens { Teletype, Boxes };

// Compares the dates of birth of the name list and the record file of the
// current base name and, when anything changed, replaces both files with
// rewritten copies (record file first). Esc answered with "Y" during either
// pass sets report.quit_requested and leaves the database as it was.
void reconcile_birth_dates(ReconcileScreens screens);
