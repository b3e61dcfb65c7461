// The traditional genealogy in register or NGSQ numbering ("TRAD").
// Not printed yet: the command is read with its arguments and prints nothing.
#include "printer/reports.h"

void print_genealogy(const std::string&) {}
