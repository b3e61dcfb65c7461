// The tabular descendant chart ("DESC").
// Not printed yet: the command is read with its arguments and prints nothing.
#include "printer/reports.h"

void print_descendant_chart(const std::string&) {}
