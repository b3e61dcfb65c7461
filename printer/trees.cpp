// Trees and data sheets ("TREE").
// Not printed yet: the command is read with its arguments and prints nothing.
#include "printer/reports.h"

void print_trees(const std::string&) {}
