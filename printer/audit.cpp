// The audit of missing information ("AUD").
// Not printed yet: the command is read with its arguments and prints nothing.
#include "printer/reports.h"

void print_audit(const std::string&) {}
