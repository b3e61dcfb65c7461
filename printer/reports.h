// The report sections of the book, one entry per book-script command. Each
// takes the command's argument fields as the script gives them; a number
// argument of 0 means every selected person (for_each_selected).
#pragma once

#include <string>

void print_title_page(const std::string& title, const std::string& subtitle,
                      const std::string& compiler);     // "COVER"
void print_file_command(const std::string& file_name);  // "FILE"
void print_descendant_chart(const std::string& number); // "DESC"
void print_box_chart(const std::string& number);        // "BOX"
void print_genealogy(const std::string& number);        // "TRAD"
void print_data_form(const std::string& number);        // "FORM"
void print_ahnentafel(const std::string& number);       // "AHN"
void print_biographies(const std::string& number);      // "BIO"
void print_references(const std::string& number);       // "REF"
void print_trees(const std::string& number);            // "TREE"
void print_name_list(const std::string& number);        // "NAML"
void print_audit(const std::string& number);            // "AUD"
void print_misc_information(const std::string& number); // "MISC"
void print_time_line(const std::string& number);        // "TIME"
void print_family_groups(const std::string& number);    // "GRPS"
void print_bibliography();                              // "BBL"
void print_index();                                     // "INDEX"
void print_contents();                                  // "CONTENTS"
void two_sided_command(const std::string& what);        // "TWOSIDE"
