// The subgroup-flags screen, opened by FLAGS in the name list browser: sets
// a flag character on one person, on a person's ancestors or descendants
// (optionally every n-th generation only), and clears flags.
#pragma once

#include <string>

// Runs until Escape, or until the records cannot be loaded for SET. The
// subgroup-flags person is as it was on entry when it returns.
void flags_screen();

// Rewrites the name list with the flag character on every person the last
// walk reached at a level L with L + 1 divisible by modulus.
void write_level_flags(const std::string& flag, unsigned modulus);

// Asks whether to clear all flags or those of one character, and rewrites
// the name list without them.
void clear_flags();
