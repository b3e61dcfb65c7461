// The register genealogy of the shipped SAMPLE book: the template's
// "TRAD" entry (register numbering, Josiah Tallowby) printed through the
// whole chain of ORVMENU, ORVSORT and ORVBOOK. The lines below were worked
// out from the SAMPLE records by the rules of the genealogy.
#include "planner_e2e.h"

using namespace planner_e2e;
using orvtest::read_file;
using orvtest::TempDir;

namespace {

void copy_shipped_data() {
    for (const auto& e : fs::directory_iterator(fs::path(orvtest::source_dir()) / "data")) {
        if (e.is_regular_file() && e.path().filename().string()[0] != '.') {
            fs::copy_file(e.path(), e.path().filename());
        }
    }
}

// The printed lines, without their CR LF.
std::vector<std::string> book_lines() {
    const std::string book = read_file("BOOK.PRN");
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = book.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(book.substr(start, end - start));
    }
    return lines;
}

// Where the line stands from position `from` on, or lines.size().
size_t find_line(const std::vector<std::string>& lines, const std::string& text, size_t from) {
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i] == text) {
            return i;
        }
    }
    return lines.size();
}

TEST(GenealogySample, RegisterOfJosiahTallowby) {
    TempDir dir;
    copy_shipped_data();
    ASSERT_EQ(run_menu("<F4><Esc>", {"SOURCE_DATE_EPOCH=0"}), 0);
    ASSERT_TRUE(fs::exists("BOOK.PRN"));
    const std::vector<std::string> lines = book_lines();
    // In this order, each after the one before.
    const std::vector<std::string> expected = {
        std::string(34, ' ') + "Generation 1",
        "        1  Josiah Tallowby born in Harrowmere, Wexcombe, 12 MAR 1821;",
        "           There are 5 known children of Josiah Tallowby:",
        "        2    i.  William Tallowby",
        "        3   ii.  Sarah Tallowby",
        "           iii.  Samuel Tallowby born in Harrowmere, Wexcombe, 1852;",
        "        4   iv.  Edwin Tallowby",
        "             v.  Martha Tallowby born in Calder Ford, Wexcombe, 1865;",
        std::string(34, ' ') + "Generation 2",
        "        2  William Tallowby born in Harrowmere, Wexcombe, 2 APR 1847;",
        "           There are 2 known children of William Tallowby:",
        "        5    i.  William Tallowby, JR",
        "        6   ii.  Rose Tallowby",
        std::string(34, ' ') + "Generation 6",
        "       12  Michael Tallowby born in Calder Ford, Wexcombe, 2/28/1952;",
        "           Michael Tallowby had 2 children:",
        "             i.  Daniel Tallowby born in Brackenridge, 14 JAN 1980;",
        "            ii.  Emily Tallowby born in Brackenridge, 22 AUG 1983;",
    };
    size_t at = 0;
    for (const std::string& text : expected) {
        at = find_line(lines, text, at);
        ASSERT_LT(at, lines.size()) << "not found in order: " << text;
    }
    // Michael's children have none: no seventh generation.
    EXPECT_EQ(find_line(lines, std::string(34, ' ') + "Generation 7", 0), lines.size());
    // A child printed only in the genealogy has its index line.
    bool indexed = false;
    for (const std::string& l : lines) {
        indexed = indexed || l.rfind("        TALLOWBY, Martha (#11) - ", 0) == 0;
    }
    EXPECT_TRUE(indexed);
}

} // namespace
