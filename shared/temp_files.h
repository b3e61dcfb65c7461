// Opening files with a visible complaint, the disk-space check before a
// working file is written, replacing a database file by its rewritten copy,
// and starting the child programs.
#pragma once

#include "platform/dos_file.h"

#include <string>
#include <vector>

// Opens name with mode; on failure shows "CANNOT OPEN:" with the name and
// waits for a key, then returns null.
dos::StreamPtr open_reported(const std::string& name, const char* mode);

// 0 when the current drive has room for a working file derived from source
// (more than twice its length plus one cluster), -1 after a message on
// standard output when it has not. A missing source passes.
int check_disk_space(const std::string& source);

// The space check on source, then name created for writing in text mode.
dos::StreamPtr create_temp(const std::string& name, const std::string& source);

// Puts the working file in the place of the database file and removes the
// working file. The database file is never deleted before the new copy is
// in place: on one file system a rename replaces it atomically; otherwise
// the copy is written beside it under a temporary name and renamed over it.
// 0 on success; -1 leaves the database file as it was.
int replace_file(const std::string& working, const std::string& database);

bool file_exists(const std::string& name);

// Runs "ORVSORT.EXE" or "ORVBOOK.EXE" with argument 0 "ORV" and args, and
// waits for it. Its exit status is returned (-1 when it could not start).
int run_child(const std::string& program, const std::vector<std::string>& args);
