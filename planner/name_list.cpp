// The name list as the browser reads, saves and re-sorts it. Saving appends
// the names typed into empty rows and rewrites the list with the edited rows
// through "NAME.TMP"; an emptied name deletes that person from the whole
// database. Re-sorting rebuilds the list from the sorted "NAMES.TMP":
//
//   NAMES.TMP  key|name|number|birth date|flag   "TALLOWBY, Josiah|Josiah Tallowby|1|12 MAR 1821|A"
//   .NAM       name|number|birth date|flag       "Josiah Tallowby|1|12 MAR 1821|A"
#include "planner/name_list.h"

#include "planner/database_rewrite.h"
#include "planner/person_deletion.h"
#include "platform/dos.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/screen_kit.h"
#include "shared/temp_files.h"

#include <algorithm>

namespace {

constexpr const char* kWorking = "NAME.TMP";
constexpr const char* kSortFile = "NAMES.TMP";
constexpr int kSortKeySize = 80; // the key is read and dropped

// The NameCache as a character source: its 0 byte is the end.
struct CacheReader {
    const std::string& bytes;
    size_t pos;
    int get() {
        const auto c = static_cast<unsigned char>(bytes[pos]);
        if (c == 0) {
            return -1;
        }
        ++pos;
        return c;
    }
};

// Line starts of every complete line, as the cache's own tables count lines.
template <class Source, class Tell>
void record_starts(Source& in, Tell tell, std::vector<size_t>& starts) {
    NameEntry e;
    for (;;) {
        const size_t start = tell();
        if (read_name_line(e, in) == -1) {
            return;
        }
        starts.push_back(start);
    }
}

} // namespace

void BrowserRow::show(const NameEntry& e) {
    number = e.number;
    name = read_name = e.name;
    birth_date = read_birth_date = e.birth_date;
    flag = read_flag = e.flag;
}

bool BrowserRow::edited() const {
    return !number.empty() &&
           (name != read_name || birth_date != read_birth_date || flag != read_flag);
}

bool BrowserRow::added() const {
    return !name.empty() && number.empty();
}

void NameList::open() {
    close();
    if (load_name_cache()) {
        cached_ = true;
        CacheReader in{name_cache.copy.bytes, 0};
        record_starts(
            in, [&in] { return in.pos; }, starts_);
    } else if ((file_ = dos::open(base_files.names, "r"))) {
        dos::Stream& in = *file_;
        record_starts(
            in, [&in] { return static_cast<size_t>(in.tell()); }, starts_);
        next_ = starts_.size();
    }
}

void NameList::close() {
    cached_ = false;
    file_.reset();
    starts_.clear();
    next_ = 0;
}

NameEntry NameList::entry(size_t line) {
    NameEntry e;
    if (cached_ && !name_cache.copy.loaded) {
        open(); // the copy was released under the browser: read it again
    }
    if (line >= starts_.size()) {
        return e;
    }
    if (cached_) {
        CacheReader in{name_cache.copy.bytes, starts_[line]};
        read_name_line(e, in);
        return e;
    }
    if (line != next_) {
        file_->seek(static_cast<long>(starts_[line]), 0);
    }
    read_name_line(e, *file_);
    next_ = line + 1;
    return e;
}

bool entry_matches(const std::string& find_text, const NameEntry& e) {
    return find_text == e.number || name_matches(find_text, e.name);
}

void reopen_list(Browser& b) {
    b.list.close();
    b.list.open();
    b.position = 0;
    b.find_text.clear();
    b.searching = false;
}

bool changes_pending(const Browser& b) {
    return std::any_of(std::begin(b.rows), std::end(b.rows),
                       [](const BrowserRow& r) { return r.edited() || r.added(); });
}

namespace {

const BrowserRow* edited_row(const BrowserRow (&rows)[kBrowserRows], const std::string& number) {
    for (const BrowserRow& r : rows) {
        if (r.edited() && r.number == number) {
            return &r;
        }
    }
    return nullptr;
}

// Only the lines of edited rows change: a person shown but not touched is
// written back as read, even one listed without a name.
void rewrite_edited_rows(BrowserRow (&rows)[kBrowserRows]) {
    dos::StreamPtr out = create_temp(kWorking, base_files.names);
    if (!out) {
        return;
    }
    dos::StreamPtr in = dos::open(base_files.names, "r");
    if (!in) {
        out.reset();
        dos::remove_file(kWorking);
        return;
    }
    std::vector<std::string> deleted;
    NameEntry e;
    while (next_name_line(*in, e)) {
        const BrowserRow* r = edited_row(rows, e.number);
        if (!r) {
            write_name_line(*out, e);
        } else if (!r->name.empty()) {
            write_name_line(*out, NameEntry{r->name, r->number, r->birth_date, r->flag});
        } else if (std::find(deleted.begin(), deleted.end(), e.number) == deleted.end()) {
            deleted.push_back(e.number);
        }
    }
    in.reset();
    // The rest of the database follows only a name list that changed.
    if (!put_in_place(out, kWorking, base_files.names)) {
        return;
    }
    for (BrowserRow& r : rows) {
        if (r.edited() && r.name.empty()) {
            r.number.clear();
        }
    }
    for (const std::string& number : deleted) {
        delete_person(number);
    }
}

} // namespace

void save_rows(Browser& b) {
    const bool edited = std::any_of(std::begin(b.rows), std::end(b.rows),
                                    [](const BrowserRow& r) { return r.edited(); });
    b.list.close();
    for (BrowserRow& r : b.rows) {
        if (r.added()) {
            append_name(r.name, r.birth_date, r.flag, r.number);
        }
    }
    if (edited) {
        rewrite_edited_rows(b.rows);
    }
    reopen_list(b);
    for (const BrowserRow& r : b.rows) {
        if (!r.number.empty()) {
            b.find_text = r.number;
            b.searching = true;
            return;
        }
    }
    form_cursor = 0;
}

namespace {

long count_lines(const std::string& file) {
    long lines = 0;
    if (dos::StreamPtr in = dos::open(file, "r")) {
        for (int c = in->get(); c != dos::kEof; c = in->get()) {
            lines += c == '\n';
        }
    }
    return lines;
}

// One line of the sorted file, its key dropped; false at the end. complete
// is false for a line the end of the file cut short.
bool read_sorted_line(dos::Stream& in, NameEntry& e, bool& complete) {
    std::string key;
    int end = read_field(key, kSortKeySize, in);
    if (end == dos::kEof && key.empty()) {
        return false;
    }
    e = NameEntry{};
    std::string* fields[] = {&e.name, &e.number, &e.birth_date, &e.flag};
    constexpr int sizes[] = {width::Name + 1, width::Number + 1, width::Date + 1, width::Flag + 1};
    for (int i = 0; i < 4 && end == '|'; ++i) {
        end = read_field(*fields[i], sizes[i], in);
    }
    if (end == '|') {
        end = skip_line(in);
    }
    complete = end == '\n';
    return true;
}

// The sorted lines become the name list, but only when every line came
// back whole: a sort that failed half-way leaves the list as it was and
// "NAMES.TMP" in place.
void rebuild_from_sorted(long expected) {
    dos::StreamPtr in = open_reported(kSortFile, "r");
    if (!in) {
        return;
    }
    dos::StreamPtr out = dos::open(kWorking, "w");
    if (!out) {
        message_box("CANNOT OPEN:", base_files.names, "", "PRESS ENTER TO CONTINUE ", 1);
        return;
    }
    long lines = 0;
    bool whole = true;
    NameEntry e;
    bool complete = true;
    while (read_sorted_line(*in, e, complete)) {
        write_name_line(*out, e);
        ++lines;
        whole = whole && complete;
    }
    in.reset();
    if (!whole || lines != expected) {
        out.reset();
        dos::remove_file(kWorking);
        return;
    }
    if (put_in_place(out, kWorking, base_files.names)) {
        dos::remove_file(kSortFile);
    }
}

const char* order_caption(NameOrder order) {
    switch (order) {
    case NameOrder::Surname:
        return "BY SURNAME";
    case NameOrder::BirthDate:
        return "BY DATE OF BIRTH";
    case NameOrder::Number:
        break;
    }
    return "BY REFERENCE NUMBER";
}

} // namespace

void sort_name_list(NameOrder order) {
    free_caches();
    status_box("SORTING", base_files.names, order_caption(order), "");
    if (write_name_sort_file(order) != 0) {
        return;
    }
    const long lines = count_lines(kSortFile);
    run_child("ORVSORT.EXE", {kSortFile, "5"});
    rebuild_from_sorted(lines);
    free_caches();
}
