// The Ahnentafel chart of ancestors ("AHN").
// Not printed yet: the command is read with its arguments and prints nothing.
#include "printer/reports.h"

void print_ahnentafel(const std::string&) {}
