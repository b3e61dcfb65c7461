// The family group records ("GRPS").
// Not printed yet: the command is read with its arguments and prints nothing.
#include "printer/reports.h"

void print_family_groups(const std::string&) {}
