// The report sections that this printer does not print yet. Each command is
// read with its arguments by the interpreter and prints nothing; an entry
// moves to its own source file when its report is written.
#include "printer/book_script.h"
#include "printer/reports.h"

void print_descendant_chart(const std::string&) {}
void print_box_chart(const std::string&) {}
void print_genealogy(const std::string&) {}

void print_data_form(const std::string&) {
    // A blank form is printed once, whatever the selection.
    book_run.blank_form = 0;
}

void print_ahnentafel(const std::string&) {}
void print_trees(const std::string&) {}
void print_name_list(const std::string&) {}
void print_audit(const std::string&) {}
void print_misc_information(const std::string&) {}
void print_time_line(const std::string&) {}
void print_family_groups(const std::string&) {}
void two_sided_command(const std::string&) {}
