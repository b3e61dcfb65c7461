// Two-sided printing: spooling odd and even pages apart and replaying them ("TWOSIDE").
// Not printed yet: the command is read with its arguments and prints nothing.
#include "printer/reports.h"

void two_sided_command(const std::string&) {}
