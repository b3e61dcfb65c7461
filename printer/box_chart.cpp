// The box chart of descendants ("BOX").
// Not printed yet: the command is read with its arguments and prints nothing.
#include "printer/reports.h"

void print_box_chart(const std::string&) {}
