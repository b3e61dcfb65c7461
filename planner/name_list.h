// The name list browser's data: the list as it is read page by page, the
// ten rows of a page with the values as read kept beside them, and what
// saving and re-sorting do to the name list on disk. The window and its
// keys are in name_list_screen.cpp.
#pragma once

#include "planner/form.h"
#include "planner/working_files.h"
#include "platform/dos_file.h"
#include "shared/records.h"

#include <string>
#include <vector>

inline constexpr int kBrowserRows = 10;

// One row of the page: what is on the screen, and what was read.
struct BrowserRow {
    std::string number; // 5; empty for an empty row or a name typed in
    std::string name;   // 30
    std::string birth_date;
    std::string flag;
    std::string read_name;
    std::string read_birth_date;
    std::string read_flag;

    // Shows an entry (an empty one empties the row).
    void show(const NameEntry& e);
    // A person shown whose name, birth date or flag was changed.
    bool edited() const;
    // A name typed into a row without a person.
    bool added() const;
};

// The name list as the browser reads it: the lines of the NameCache when it
// can be loaded, otherwise of the .NAM file, each found by its line start.
// A list that cannot be read has no lines.
class NameList {
  public:
    void open();
    void close();
    size_t size() const { return starts_.size(); }
    NameEntry entry(size_t line);

  private:
    bool cached_ = false;
    dos::StreamPtr file_;
    size_t next_ = 0; // the line the file stands at
    std::vector<size_t> starts_;
};

struct Browser {
    NameList list;
    size_t position = 0;   // the next line to read
    std::string find_text; // 30
    bool searching = false;
    BrowserRow rows[kBrowserRows];
    FormField fields[3 * kBrowserRows + 1];
};

// The find text is the entry's number, or matches its name word by word.
bool entry_matches(const std::string& find_text, const NameEntry& e);

// The list read again from the start, with no find text and no search.
void reopen_list(Browser& b);

bool changes_pending(const Browser& b);

// Appends the names typed into empty rows, then rewrites the name list with
// the edited rows through "NAME.TMP", deleting from the database every
// person whose name was emptied. Leaves the list reopened, ready for the
// page to be filled again from the person at its top (a search for the
// first row's number), or from the start when no row has a number.
void save_rows(Browser& b);

// Writes "NAMES.TMP" in the order, sorts it with ORVSORT and rebuilds the
// name list from it. Leaves the "SORTING" status box up.
void sort_name_list(NameOrder order);
