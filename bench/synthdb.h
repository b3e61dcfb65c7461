// A deterministic generator of synthetic family databases for benchmarks and
// large tests: N people (up to 9,999) in several generations with marriages,
// remarriages, dates in the forms people type, places, the five items,
// biographies, references, addresses and subgroup flags, written as the
// suite's database files (BASE.NAM, .GEN, .BIO, .REF, .ADR and BASE.DAT,
// CR LF line ends). The same (people, seed) gives the same bytes on every
// machine: the generator uses its own random numbers, never the standard
// library's distributions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synthdb {

constexpr int kMaxPeople = 9999;

struct Options {
    int people = kMaxPeople;
    uint64_t seed = 1;
};

struct Marriage {
    int spouse = 0; // 0 = slot unused
    std::string place;
    std::string date;
};

struct Person {
    int number = 0;
    std::string name; // at most 30 characters
    char sex = 'M';   // 'M', 'F' or 0 (unknown)
    std::string birth_date;
    std::string birth_place;
    std::string death_date;
    std::string death_place;
    int father = 0;
    int mother = 0;
    Marriage marriages[4];
    std::string items[5];
    std::string flag; // "" or one letter A-E
    int generation = 0;
    std::vector<std::string> biography; // paragraphs; empty = no entry
    std::vector<std::string> reference;
    bool has_address = false;
    std::string address[7]; // label name, street, city, zip, home, work, memo
};

struct Database {
    // people[i].number == i + 1
    std::vector<Person> people;
    std::string item_headings[5];
};

// Builds the database for the options (people clamped to 1..9,999).
Database generate(const Options& options);

// Writes base + ".NAM", ".GEN", ".BIO", ".REF", ".ADR" and ".DAT" into dir
// (which must exist). The name list is in number order. False on a write
// failure.
bool write_database(const Database& db, const std::string& dir, const std::string& base);

// One .GEN line without its line end: "number|birth date|...|sex".
std::string gen_line(const Person& p);

// The record working file the planner writes before sorting: per record the
// birth-date key "%04u%02u%02u" (as the date parser reads the stored date;
// all zeros without one), "|", then the record line. Unsorted, record order.
// About 2 MB for 9,999 people.
bool write_gen_tmp(const Database& db, const std::string& path);

// `bytes` bytes (rounded up to a whole line) of random lines of printable
// ASCII, 0 to 120 characters each, CR LF line ends.
bool write_random_lines(const std::string& path, uint64_t bytes, uint64_t seed);

} // namespace synthdb
