// The SETUP INFORMATION screen: the database's base name with the existing
// databases listed, the date format, the printout destination, the printer
// type, the printer's own new-lines and the five item headings.
#pragma once

// Edits the settings; leaving always saves them.
void setup_screen();
// "Existing ORVANDEL data files..." and the .NAM files beside the base name.
void list_databases();
