// Two-sided books printed by the real programs, headless, to a printer port
// written to a file: ORVBOOK alone (spool files, both sides, the paper
// turned over, a reprint of sheets) and the whole chain from the planner's
// 2 SIDE key through ORVSORT to ORVBOOK on a small database. Printouts are
// built from the page layout by hand.
#include "planner_e2e.h"

using namespace planner_e2e;
using orvtest::crlf;
using orvtest::read_file;
using orvtest::TempDir;
using orvtest::write_file;

namespace {

const char* const kToday = "SOURCE_DATE_EPOCH=1720526400"; // 9 July 2024

std::string sp(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}
std::string nl(int n) {
    return std::string(static_cast<size_t>(n), '\n');
}
std::string centred(const std::string& s) {
    return sp(static_cast<int>((80 - s.size()) / 2)) + s;
}
// The padding of a page holding `lines` lines and its number line (none
// for 0), without the form feed.
std::string page_foot(int lines, int number) {
    std::string s = nl(58 - lines);
    if (number != 0) {
        s += centred("-" + std::to_string(number) + "-") + "\n";
    }
    return s;
}

// "ORVEN.DAT" of base KIN or SAMPLE, printer type 0, heading 1 OCCUPATION,
// USA dates, printing to LPT1.
std::string settings(const std::string& base) {
    return crlf(base + "\n0\nOCCUPATION\n\n\n\n\nN\nY\nN\nLPT1\n");
}

// The screens that <snap> took, then the final one.
std::vector<std::string> snapped(const std::string& file) {
    std::vector<std::string> out;
    const std::string all = read_file(file);
    for (size_t start = 0, end; (end = all.find("----\n", start)) != std::string::npos;
         start = end + 5) {
        out.push_back(all.substr(start, end - start));
    }
    return out;
}

bool exists(const char* f) {
    return fs::exists(f);
}

} // namespace

TEST(TwoSidedRun, PrinterPortGetsBothSidesAndAReprintOfSheets) {
    TempDir dir;
    write_file("ORVEN.DAT", settings("KIN"));
    write_file("KIN.NAM", crlf("JOHN SMITH|1|12 JAN 1900|a\n"));
    // Each heading starts an odd page; the last page is not ended by the
    // script.
    write_file("BOOK.TMP", crlf("TWOSIDE|SETUP\nHEAD|ONE\nHEAD|TWO\nHEAD|THREE\nTWOSIDE|PRINT\n"));
    // Turn the paper; reprint pages 2 to 5, widened to the sheets 1 to 6;
    // turn the paper; no more reprints.
    write_file("keys", "<Enter>Y<Enter>2<Enter>5<Enter><Enter><Enter><snap>N<Enter>");
    EXPECT_EQ(
        orvtest::run_program("ORVBOOK", {},
                             {kToday, "ORV_KEYS=keys", "ORV_SCREEN=screen", "ORV_LPT1=PORT.OUT"}),
        0);

    auto heading_page = [](const std::string& text, int number) {
        return crlf("\n\n" + centred(text) + "\n\n" + page_foot(4, number));
    };
    auto blank_page = [](int number) { return crlf("\n" + page_foot(1, number)); };
    const std::string p1 = heading_page("ONE", 1), p2 = blank_page(2), p3 = heading_page("TWO", 3),
                      p4 = blank_page(4), p5 = heading_page("THREE", 5);
    EXPECT_EQ(read_file("TWOSIDE1.TMP"), p1 + "\f" + p3 + "\f" + p5 + "\f");
    EXPECT_EQ(read_file("TWOSIDE2.TMP"), p2 + "\f" + p4 + "\f");
    // The book, first side then second side; then the reprint: every form
    // feed goes with the page after it.
    // The reprint's last page, 6, does not exist; the form feed that ends
    // page 4 counts with it and goes out.
    EXPECT_PRINTED(read_file("PORT.OUT"), p1 + "\f" + p3 + "\f" + p5 + "\f" + p2 + "\f" + p4 +
                                              "\f" + p1 + "\f" + p3 + "\f" + p5 + p2 + "\f" + p4 +
                                              "\f");
    const auto screens = snapped("screen");
    ASSERT_EQ(screens.size(), 2u);
    // The snap comes at the first look at the keyboard after the paper was
    // turned: the first form feed of the second side.
    EXPECT_NE(screens[0].find("PRINTING SECOND SIDE"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("Page: 4"), std::string::npos) << screens[0];
    EXPECT_NE(screens[1].find("REMOVING TEMPORARY FILES"), std::string::npos);
    EXPECT_FALSE(exists("BOOK.TMP"));
}

TEST(TwoSidedRun, FailedSetUpPrintsTheBookOneSided) {
    TempDir dir;
    write_file("ORVEN.DAT", settings("KIN"));
    write_file("KIN.NAM", crlf("JOHN SMITH|1|12 JAN 1900|a\n"));
    write_file("BOOK.TMP", crlf("TWOSIDE|SETUP\nODDPAGE\nHEAD|ONE\nODDPAGE\nHEAD|TWO\n"
                                "TWOSIDE|PRINT\n"));
    // "TWOSIDE2.TMP" is a directory: it cannot be created.
    fs::create_directory("TWOSIDE2.TMP");
    write_file("keys", "<snap><Enter>");
    EXPECT_EQ(
        orvtest::run_program("ORVBOOK", {},
                             {kToday, "ORV_KEYS=keys", "ORV_SCREEN=screen", "ORV_LPT1=PORT.OUT"}),
        0);
    const auto screens = snapped("screen");
    ASSERT_GE(screens.size(), 1u);
    EXPECT_NE(screens[0].find("CANNOT OPEN:"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("TWOSIDE2.TMP"), std::string::npos) << screens[0];
    // Without spooling "ODDPAGE" does nothing and "HEAD" starts a page.
    EXPECT_EQ(read_file("PORT.OUT"),
              crlf("\n\n" + centred("ONE") + "\n\n" + page_foot(4, 1) + "\f" + "\n\n" +
                   centred("TWO") + "\n\n" + page_foot(4, 2) + "\f"));
}

// The chain: the plan of a title, a name list, the miscellaneous
// information and a time line of subgroup a, printed with 2 SIDE.
TEST(TwoSidedRun, PlannerTwoSideKeyPrintsTheWholeChain) {
    TempDir dir;
    copy_case("twoside_chain");
    write_file("ORVEN.DAT", settings("SAMPLE"));
    // The plan and F5; then the printer: turn the paper, reprint pages 3
    // and 4, turn the paper, no more reprints; then leave the planner.
    const std::string keys = "The Smiths<Enter><Enter><Enter><Enter>NAML<Enter><Enter>MISC<Enter>"
                             "<Enter>TIME<Enter>SUBGROUP a<Enter><F5>"
                             "<Enter>Y<Enter>3<Enter><Enter><Enter><Enter>N<Enter><Esc>";
    EXPECT_EQ(run_menu(keys, {kToday, "ORV_LPT1=PORT.OUT"}), 0);

    // Title page: no number, alone on its sheet; the back is empty.
    const std::string title =
        crlf(nl(10) + sp(15) + std::string(50, '-') + "\n" + sp(17) + std::string(46, '-') +
             "\n\n\n" + centred("The Smiths") + "\n\n\n" + sp(34) + "JUL 9 2024\n\n\n" + sp(17) +
             std::string(46, '-') + "\n" + sp(15) + std::string(50, '-') + "\n" + nl(36));
    const std::string back = crlf(nl(58));
    // Page 1: the name list in birth-date order.
    auto name = [](const std::string& n, const std::string& number, const std::string& born) {
        std::string s = sp(11) + n + sp(31 - static_cast<int>(n.size())) + " #" + number +
                        sp(5 - static_cast<int>(number.size()));
        if (!born.empty()) {
            s += "   Born: " + sp(12 - static_cast<int>(born.size())) + born;
        }
        return s + "\n";
    };
    const std::string p1 =
        crlf("\n\n" + centred("NAMES AND REFERENCE NUMBERS") + "\n\n" +
             name("JOHN SMITH", "1", "12 JAN 1900") + name("MARY (POLLY) JONES", "2", "1901") +
             name("ANN SMITH", "3", "4 JUL 1925") + name("TOM SMITH, JR", "4", "") + "\n" +
             page_foot(9, 1));
    // Page 3: birthdays and occupations of everybody.
    auto item = [](const std::string& text, const std::string& who) {
        return sp(8) + text + std::string(32 - text.size(), '.') + " " + who + "\n";
    };
    const std::string p3 =
        crlf("\n\n" + centred("MISCELLANEOUS INFORMATION") + "\n\n" + "\n\n        BIRTHDAYS:\n\n" +
             item("January 12", "JOHN SMITH (#1)") + item("July 4", "ANN SMITH (#3)") +
             "\n\n        OCCUPATION:\n\n" + item("FARMER", "JOHN SMITH (#1)") +
             item("TEACHER", "MARY (POLLY) JONES (#2)") + page_foot(16, 3));
    // Page 5: the time line of John and Ann, the marriage once.
    auto event = [](const std::string& date, const std::string& rest) {
        return sp(10) + sp(12 - static_cast<int>(date.size())) + date + " |" + rest + "\n";
    };
    const std::string p5 = crlf(
        "\n\n" + centred("FAMILY TIME LINE") + "\n\n" +
        event("12 JAN 1900", " JOHN SMITH (#1) was born") + event("", "") +
        event("1 JUN 1924", " JOHN SMITH (#1) married") + event("", " MARY (POLLY) JONES (#2)") +
        event("", "") + event("4 JUL 1925", " ANN SMITH (#3) was born") + event("", "") +
        event("3 MAR 1970", " JOHN SMITH (#1) died") + event("", "") + page_foot(13, 5));
    // Pages 2 and 4: empty, so that each section starts on an odd page.
    const std::string p2 = crlf("\n" + page_foot(1, 2)), p4 = crlf("\n" + page_foot(1, 4));

    EXPECT_PRINTED(read_file("PORT.OUT"), title + "\f" + p1 + "\f" + p3 + "\f" + p5 + "\f" + back +
                                              "\f" + p2 + "\f" + p4 + "\f" +
                                              // the reprint of pages 3 and 4
                                              "\f" + p3 + "\f" + p4);
    EXPECT_EQ(read_file("TWOSIDE1.TMP"), title + "\f" + p1 + "\f" + p3 + "\f" + p5 + "\f");
    EXPECT_EQ(read_file("TWOSIDE2.TMP"), back + "\f" + p2 + "\f" + p4 + "\f");
    for (const auto& e : fs::directory_iterator(".")) {
        const std::string f = e.path().filename().string();
        if (e.path().extension() == ".TMP") {
            EXPECT_TRUE(f == "TWOSIDE1.TMP" || f == "TWOSIDE2.TMP") << f << " was left behind";
        }
    }
    // Every key was read where it was meant: the planner is left with Esc.
    const auto s = screens();
    ASSERT_FALSE(s.empty());
    EXPECT_NE(s.back().find("BOOK OUTLINE"), std::string::npos) << s.back();
}
