// The relationship tables of the subgroup-flags screen: the father, the
// mother and the level of every person number from 0 to 32767, loaded from
// the records, and the walks that mark a person's ancestors or descendants
// generation by generation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Person numbers 0 to 32767 have an entry; higher ones are never reached.
inline constexpr unsigned kRelationEntries = 32768;

// Allocates the tables (releasing the NameCache first when far memory is
// short) and reads the father and mother of every record into them. The
// number of records read; 0 after "CANNOT ALLOCATE BUFFER" or "CANNOT
// OPEN:", or for an empty record file. Tables already loaded by an earlier
// call are used again (1).
unsigned load_relations();
// Frees the tables; the next load reads the records again.
void release_relations();

enum class Direction { Descendants = 0, Ancestors = 1 };

// Marks the relatives of start: level 1 for start, n + 1 for those reached
// from a person of level n. show_total is given the running number of
// people reached after each generation. Returns the number reached besides
// start (0 when start is 0 or outside the tables).
unsigned walk_relatives(unsigned start, Direction direction,
                        const std::function<void(unsigned)>& show_total = {});

// The level the last walk gave the person with this number (the decimal
// value of the text); 0 for a person not reached or outside the tables.
unsigned relation_level(const std::string& number);
