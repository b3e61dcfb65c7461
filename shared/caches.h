// The name and record caches and the person lookups that rest on them.
//
// When memory allows, the whole .NAM file (NameCache) and the whole .GEN
// file (GenCache) are held in memory as read in text mode, each with an
// index of 10000 entries from reference number to the offset of that
// person's line. Built with each copy, once, are lookup tables (number,
// name -> line; number -> references in other records) that answer every
// lookup without a scan. When a copy cannot be had (not enough free memory,
// see dos::free_memory), the same lookups scan the file on disk instead;
// callers see the same results either way.
#pragma once

#include "shared/records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Numbers 0 to 9999 have an index entry.
inline constexpr int kIndexSize = 10000;
// Memory left free for the index and the rest of the program when a copy
// is loaded.
inline constexpr uint32_t kReservedMemory = 50000;

struct NameTables;
struct GenTables;

// An in-memory copy of a database file: its bytes as read in text mode,
// followed by a 0 byte; a read position for the in-memory field reader; and
// the number index (offset of each number's line; 0 for numbers not
// present, which is also the offset of the first line). The index is empty
// when the file holds a number of 10000 or more.
struct FileCopy {
    bool loaded = false;
    std::string bytes;
    size_t read_pos = 0;
    std::vector<uint32_t> index;
};

struct NameCache {
    FileCopy copy;
    std::shared_ptr<const NameTables> tables;
};

struct GenCache {
    FileCopy copy;
    std::shared_ptr<const GenTables> tables;
};

extern NameCache name_cache;
extern GenCache gen_cache;

// The birth date and flag of the .NAM line that the last find_name matched.
extern std::string found_birth_date;
extern std::string found_flag;

// The in-memory field reader: like read_field on the copy, from its read
// position. A 0 byte is the end (the position stays on it, -1 returned).
int read_field(std::string& out, int size, FileCopy& copy);

// The far memory still free: what the machine offers (dos::free_memory)
// less what the copies and their indexes hold.
uint32_t free_far_memory();

// 1 when the copy is (already) in memory, 0 when it is not.
int load_name_cache();
int load_gen_cache();
void release_name_cache();
void release_gen_cache();
// Releases both copies, their indexes and lookup tables.
void free_caches();

// Completes a name and number pair from the name list: a number given
// alone gets its name, a name alone its number; with both, the number is
// kept only when the pair is in the list. When nothing matches the number
// is emptied and the name stays. found_birth_date and found_flag hold the
// matched line's birth date and flag (empty when nothing matched).
void find_name(std::string& name, std::string& number);

// True when every blank-separated word of the pattern (upper case) occurs
// in the name in that order, from the first occurrence of the pattern's
// first letter on, letters compared without regard to case: the rule of
// match_name for one name.
bool name_matches(const std::string& pattern, const std::string& name);

// A text "?PATTERN" becomes the number of the first name that matches the
// pattern's blank-separated words in order, case ignored, or "0" when none
// does; any other text stays as it is.
void match_name(std::string& text);

// Fills current_person with the record of the number; 1 when found, 0
// otherwise. A record without a sex takes it from how other records refer
// to the person (father "M", mother "F", spouse the opposite of that
// record's sex).
int find_person(const std::string& number);

// Completes the current record's spouses from records that name the person
// as a spouse; returns how many were added.
int add_reciprocal_spouses(const std::string& number);

// Empties every field of the current record.
void clear_person();

// The C library's decimal conversion of a number text (leading blanks, a
// sign, digits; 0 when there are none), without its overflow: values stay
// within +-10^9.
long decimal_value(const std::string& text);
