// The name list, the miscellaneous information and the time line ("NAML", "MISC", "TIME").
// Not printed yet: the command is read with its arguments and prints nothing.
#include "printer/reports.h"

void print_name_list(const std::string&) {}

void print_misc_information(const std::string&) {}

void print_time_line(const std::string&) {}
