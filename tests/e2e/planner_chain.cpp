// The whole chain on the shipped SAMPLE database: ORVMENU writes the book
// script and the working files, ORVSORT sorts them, ORVBOOK prints the book
// to the file named in the shipped settings and removes its working files.
#include "planner_e2e.h"

using namespace planner_e2e;
using orvtest::read_file;
using orvtest::TempDir;

namespace {

// Copies every regular file of the source's data folder whose name does not start with a dot.
// Without overwrite, copy_file throws if a file of that name already exists, so this needs a fresh
// directory.
void copy_shipped_data() {
    for (const auto& e : fs::directory_iterator(fs::path(orvtest::source_dir()) / "data")) {
        if (e.is_regular_file() && e.path().filename().string()[0] != '.') {
            fs::copy_file(e.path(), e.path().filename());
        }
    }
}

// The files checked for changes: the five database extensions plus .BBL and .TEM. The comparison
// is case-sensitive, so only upper-case extensions count.
std::vector<std::string> database_files() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(".")) {
        const std::string ext = e.path().extension().string();
        if (ext == ".NAM" || ext == ".GEN" || ext == ".BIO" || ext == ".REF" || ext == ".ADR" ||
            ext == ".BBL" || ext == ".TEM") {
            out.push_back(e.path().filename().string());
        }
    }
    return out;
}

// Any working file still present after the printer has run.
std::vector<std::string> working_files_left() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(".")) {
        if (e.path().extension() == ".TMP") {
            out.push_back(e.path().filename().string());
        }
    }
    return out;
}

} // namespace

TEST(PlannerChain, SampleBookPrintsFromTheShippedTemplate) {
    TempDir dir;
    copy_shipped_data();
    const auto before = snapshot(database_files());
    ASSERT_FALSE(fs::exists("BOOK.PRN"));
    // F4 prints the book; SOURCE_DATE_EPOCH=0 is passed in the environment of the run.
    EXPECT_EQ(run_menu("<F4><Esc>", {"SOURCE_DATE_EPOCH=0"}), 0);
    ASSERT_TRUE(fs::exists("BOOK.PRN")) << "the shipped settings print to BOOK.PRN";
    const std::string book = read_file("BOOK.PRN");
    EXPECT_NE(book.find("THE TALLOWBYS OF CALDER FORD"), std::string::npos) << "the title page";
    EXPECT_NE(book.find("INTRODUCTION"), std::string::npos) << "a HEAD line";
    EXPECT_NE(book.find("Josiah Tallowby (#1)"), std::string::npos) << "a biography";
    EXPECT_NE(book.find("\f"), std::string::npos) << "pages end with a form feed";
    EXPECT_TRUE(working_files_left().empty()) << "the printer removed every working file";
    EXPECT_EQ(snapshot(database_files()), before) << "printing changes no file of the database";
}

TEST(PlannerChain, TwoSidedKeepsOnlyTheSpoolFiles) {
    TempDir dir;
    copy_shipped_data();
    // F5 prints two-sided.
    EXPECT_EQ(run_menu("<F5><Esc>", {"SOURCE_DATE_EPOCH=0"}), 0);
    ASSERT_TRUE(fs::exists("BOOK.PRN"));
    EXPECT_NE(read_file("BOOK.PRN").find("THE TALLOWBYS OF CALDER FORD"), std::string::npos);
    // The loop also passes when no working file is left at all.
    for (const std::string& f : working_files_left()) {
        EXPECT_TRUE(f == "TWOSIDE1.TMP" || f == "TWOSIDE2.TMP") << f;
    }
}
