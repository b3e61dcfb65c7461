// The book plan and the BOOK OUTLINE screen on which it is typed: the
// planner's main loop, its function keys, the base-name change and printing
// one-sided or two-sided.
#pragma once

#include "planner/form.h"

#include <string>

constexpr int kPlanEntries = 30;

struct PlanEntry {
    std::string code;    // 4
    std::string options; // 28
};

struct BookPlan {
    std::string title;    // 50
    std::string subtitle; // 50
    std::string author;   // 30
    PlanEntry entries[kPlanEntries];
};

extern BookPlan book_plan;

// The 64 fields of the BOOK OUTLINE, ended by a field of column 0.
FormField* outline_fields();
// Empties title, subtitle, author and every code and options text; the base
// name stays.
void clear_plan();
// The BOOK OUTLINE image and its key bar.
void draw_outline();

// Shows "CHANGING BASE FILE TO:" with the new base name, reloads the base
// settings, saves the settings and pauses two seconds.
void change_base_name();
// PRINT (mode 1) and 2 SIDE (mode 2): writes the book script and the working
// files, then runs the printer when anything in the plan prints.
void print_book(int mode);

// Runs until Escape on the BOOK OUTLINE.
void run_menu();
