// Rewriting a database file through a working copy: the name-list lines as
// the planner copies them, and the finished copy put in the place of the
// database file only when every byte of it reached the disk.
//
// .NAM  name|number|birth date|flag CR LF       "JOHN SMITH|12|12 JAN 1900|A"
//       read with the widths 30, 5, 11 and 1; a line that ends after the
//       birth date has no flag and is written back with an empty one.
#pragma once

#include "platform/dos_file.h"
#include "shared/records.h"

#include <string>

// Reads the next line of the name list for a copy; false at the end. A last
// line without its line end is still a line when it holds a name or a
// number, so that a copy never loses it.
bool next_name_line(dos::Stream& in, NameEntry& e);

// Writes "name|number|birth date|flag\n".
void write_name_line(dos::Stream& out, const NameEntry& e);

// Copies the rest of the line up to and including its line end; false when
// the file ended first.
bool copy_rest_of_line(dos::Stream& in, dos::Stream& out);

// Closes the working copy and puts it in the place of the database file,
// then releases the caches, which hold the old contents. A copy that did
// not reach the disk whole ("CANNOT WRITE:") or cannot be put in place
// ("CANNOT REPLACE:") is removed after its box and the database file stays
// as it was; false then.
bool put_in_place(dos::StreamPtr& out, const std::string& working, const std::string& database);
