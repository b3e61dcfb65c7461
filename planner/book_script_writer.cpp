// Turning the book plan into the book script: the plan codes, the option
// words of report entries, the key substitution and the printed count; then
// the working files that the printer reads beside the script.
#include "planner/book_script_writer.h"

#include "planner/outline.h"
#include "planner/text.h"
#include "planner/working_files.h"

#include <cstring>

namespace {

constexpr size_t kOptionsWidth = 28;

// Codes that print a report section: their lines are the option lines.
const char* const kReportCodes[] = {"TREE", "BIO",  "GRPS", "REF", "AHN",  "DESC", "BOX",
                                    "TRAD", "FORM", "NAML", "AUD", "MISC", "TIME"};

bool is_report_code(const std::string& code) {
    for (const char* c : kReportCodes) {
        if (code == c) {
            return true;
        }
    }
    return false;
}

// The option words in the order they are tried, each with the line it
// writes and the characters it consumes.
struct OptionWord {
    const char* word;
    const char* line;
};
const OptionWord kOptionWords[] = {
    {"SORT NUMBER", "SORT|NUMBER\n"},
    {"SORT NAMES", "SORT|NAME\n"},
    {"SORT DOBS", "SORT|DOB\n"},
    {"TC LONG", "TC|LONG\n"},
    {"TC SHORT", "TC|SHORT\n"},
    {"SUBGROUP ", nullptr},
    {"EXPAND", "EXPAND\n"},
    {"ALL", "ALL\n"},
    {"NGSQ", "NGSQ\n"},
    {"BLANK", nullptr},
    {"REGISTER", "REGISTER\n"},
};

bool ends_number(char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= ' ' || u == 127;
}

} // namespace

void substitute_key(std::string& options, const std::string& key_text) {
    if (key_text.empty()) {
        return;
    }
    size_t upper = options.find("KEY");
    size_t lower = options.find("key");
    size_t at = std::min(upper, lower);
    if (at == std::string::npos) {
        return;
    }
    options = cut_to(options.substr(0, at) + key_text, kOptionsWidth);
}

void write_option_lines(dos::Stream& out, const std::string& code, const std::string& options) {
    const std::string text = upper_case(options);
    const size_t end = text.size();
    bool number_found = false;
    size_t p = 0;
    while (p < end) {
        bool matched = false;
        for (const OptionWord& w : kOptionWords) {
            const size_t len = std::strlen(w.word);
            if (text.compare(p, len, w.word) != 0) {
                continue;
            }
            matched = true;
            if (std::strcmp(w.word, "SUBGROUP ") == 0) {
                // The flag character as typed. A "SUBGROUP " that ends the
                // text has none: it writes nothing and the scan ends there.
                if (p + len < end) {
                    out.printf("SUBGROUP|%c\n", options[p + len]);
                    p += len + 1;
                } else {
                    p = end;
                }
            } else if (std::strcmp(w.word, "BLANK") == 0) {
                if (code == "FORM") {
                    out.write("FORM|BLANK\n");
                }
                p += len;
            } else {
                out.write(w.line);
                p += len;
            }
            break;
        }
        if (!matched && text[p] >= '0' && text[p] <= '9') {
            uint16_t value = 0;
            for (size_t q = p; q < end && text[q] >= '0' && text[q] <= '9'; ++q) {
                value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(text[q] - '0'));
            }
            out.printf("%s|%u\n", code.c_str(), static_cast<unsigned>(value));
            number_found = true;
            while (p < end && !ends_number(text[p])) {
                ++p;
            }
        }
        if (p >= end) {
            break;
        }
        // Each word is followed by one separating character, skipped unseen.
        ++p;
    }
    if (!number_found) {
        out.printf("%s|0\n", code.c_str());
    }
}

int write_plan_entry(dos::Stream& out, std::string& code, std::string& options, int mode,
                     ScriptRun& run) {
    substitute_key(options, run.key_text);
    const std::string c = upper_case(code);
    // What follows a '/' is a remark, except in the options of a report.
    const std::string o = upper_case(options.substr(0, options.find('/')));
    if (c.empty()) {
        return 0;
    }
    if (c == "PAGE") {
        out.printf("PAGE|%u\n", static_cast<unsigned>(number_value(o)));
        return 0;
    }
    if (c == "HEAD" || c == "FILE") {
        if (o.empty()) {
            return 0;
        }
        out.printf("%s|%s\n", c.c_str(), o.c_str());
        return 1;
    }
    if (c == "KEY") {
        run.key_text = o;
        return 0;
    }
    if (is_report_code(c)) {
        if (mode == 2) {
            out.write("ODDPAGE\n");
        }
        write_option_lines(out, c, options);
        if (c == "MISC") {
            ++run.misc_count;
        } else if (c == "TIME") {
            ++run.time_count;
        }
        return 1;
    }
    if (c == "BBL") {
        if (mode == 2) {
            out.write("ODDPAGE\n");
        }
        out.write("BBL\n");
    } else if (c == "TC") {
        run.contents_wanted = true;
    } else if (c == "INDX") {
        run.index_wanted = true;
    }
    return 0;
}

int write_book_script(int mode) {
    ScriptRun run;
    {
        dos::StreamPtr out = dos::open("BOOK.TMP", "w");
        if (!out) {
            return 0;
        }
        if (mode == 2) {
            out->write("TWOSIDE|SETUP\n");
        }
        if (!book_plan.title.empty() || !book_plan.subtitle.empty()) {
            out->printf("COVER|%s|%s|%s\n", book_plan.title.c_str(), book_plan.subtitle.c_str(),
                        book_plan.author.c_str());
        }
        for (PlanEntry& e : book_plan.entries) {
            run.printed_count += write_plan_entry(*out, e.code, e.options, mode, run);
        }
        if (run.index_wanted) {
            out->write("INDEX\n");
        }
        if (run.contents_wanted) {
            out->write("CONTENTS\n");
        }
        if (mode == 2) {
            out->write("TWOSIDE|PRINT\n");
        }
    }
    write_selection_lists();
    write_biography_list();
    write_reference_list();
    write_sorted_records();
    write_couples();
    if (run.misc_count != 0) {
        write_item_lists();
    }
    if (run.time_count != 0) {
        write_time_line();
    }
    return run.printed_count;
}
