// The suite settings: the configuration file "ORVEN.DAT" (found by the drive
// rule), the base settings file <base>.DAT of the current database, and the
// five database file names derived from the base name.
#pragma once

#include <string>

struct SuiteConfig {
    std::string base_name = "SAMPLE"; // 31
    std::string printer_type;         // 1: '0'..'4'
    std::string item_headings[5];     // 31 each, upper case
    std::string auto_newline;         // 1: 'Y' or 'N'
    std::string usa_dates;            // 1: 'Y' or 'N'
    std::string monochrome;           // 1: 'Y' or 'N'
    std::string destination = "LPT1"; // 31
    std::string name_order;           // 1: 'S', 'B', 'N' or empty
};

struct BaseFileSet {
    std::string addresses;   // .ADR
    std::string biographies; // .BIO
    std::string references;  // .REF
    std::string records;     // .GEN
    std::string names;       // .NAM
};

extern SuiteConfig suite_config;
extern BaseFileSet base_files;

// Name of "ORVEN.DAT" by the drive rule: "B:ORVEN.DAT" from drive A:,
// "A:ORVEN.DAT" from drive B:, else "ORVEN.DAT".
std::string config_file_name();

void load_config();
void reload_base_settings();
void save_config();
void normalize_base_name();
void apply_setup_defaults();
// Forms the five database file names from base_name.
void derive_base_files();
