// The filled and blank data forms ("FORM").
// Not printed yet: the command is read with its arguments and prints nothing.
#include "printer/book_script.h"
#include "printer/reports.h"

void print_data_form(const std::string&) {
    // A blank form is printed once, whatever the selection.
    book_run.blank_form = 0;
}
