// Deleting a person from the records, biographies, references and addresses
// of the database, as the name list browser does when a name is emptied and
// saved (the name list itself is rewritten by the browser).
#pragma once

#include <string>

// Rewrites .GEN, .BIO, .REF and .ADR in that order, each through
// "DELETE1.TMP", without the person numbered `number`; a missing file is
// skipped, and when a working copy cannot be made the later files are left
// as they are. The subgroup-flags person is emptied when it is this person.
void delete_person(const std::string& number);
