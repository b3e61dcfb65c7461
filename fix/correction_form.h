// The correction form of ORVFIX: up to eight rows of labelled values written
// down the screen like a teletype dialogue, edited one value after another,
// and closed by the question "Is the Information correct? ".
#pragma once

#include <array>
#include <string>

// One row: a first label and value, and an optional second pair. A row
// whose first label is empty is unused and takes no room on the screen. A
// row of sizes 31 and 6 is a name row: a person's name and record number,
// completed from each other through the name list.
struct FormRow {
    std::string first_label;
    std::string first_value;
    int first_size = 0;
    std::string second_label;
    std::string second_value;
    int second_size = 0;
};

constexpr int kFormRows = 8;
using CorrectionForm = std::array<FormRow, kFormRows>;

// Draws the form from the top of the screen (without clearing it) under the
// title, when the title is not empty, and lets the user edit it; the values
// are updated in place. Returns 0 when the user confirmed with an answer
// starting with "Y", 27 for Esc, or 202 or 203 for PgUp or PgDn.
int run_correction_form(const std::string& title, CorrectionForm& form);
