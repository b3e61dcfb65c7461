// Rewriting a database file through a working copy, and the name-list lines
// as every rewrite of the planner reads and writes them.
#include "planner/database_rewrite.h"

#include "platform/dos.h"
#include "shared/caches.h"
#include "shared/screen_kit.h"
#include "shared/temp_files.h"

bool next_name_line(dos::Stream& in, NameEntry& e) {
    e = NameEntry{}; // the reader keeps what the end of the file leaves unread
    const int end = read_name_entry(e, in);
    return end != dos::kEof || !e.name.empty() || !e.number.empty();
}

void write_name_line(dos::Stream& out, const NameEntry& e) {
    out.printf("%s|%s|%s|%s\n", e.name.c_str(), e.number.c_str(), e.birth_date.c_str(),
               e.flag.c_str());
}

bool copy_rest_of_line(dos::Stream& in, dos::Stream& out) {
    for (int c = in.get(); c != dos::kEof; c = in.get()) {
        out.put(c);
        if (c == '\n') {
            return true;
        }
    }
    return false;
}

bool put_in_place(dos::StreamPtr& out, const std::string& working, const std::string& database) {
    const bool written = out->flush() == 0 && !out->error();
    out.reset();
    if (!written) {
        dos::remove_file(working);
        message_box("CANNOT WRITE:", working, "", "PRESS ENTER TO CONTINUE ", 1);
        return false;
    }
    if (replace_file(working, database) != 0) {
        dos::remove_file(working);
        message_box("CANNOT REPLACE:", database, "", "PRESS ENTER TO CONTINUE ", 1);
        return false;
    }
    free_caches();
    return true;
}
