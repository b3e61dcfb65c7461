// The name and record caches: every lookup gives the same answer from the
// in-memory copy as from a scan of the file when the memory is refused.
#include "platform/dos.h"
#include "platform/dos_faults.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "tests/support/console_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

using orvtest::crlf;
using orvtest::TempDir;
using orvtest::write_file;

namespace {

// Memory uses the loaded copy. Scan sets free memory to zero so each load is refused and lookups
// read the file.
enum class Path { Memory, Scan };
const Path kPaths[] = {Path::Memory, Path::Scan};
const char* path_name(Path p) {
    return p == Path::Memory ? "copy in memory" : "file scan";
}

// The database DB.NAM / DB.GEN in the current directory, lookups by the
// given path.
void use_database(const std::string& nam, const std::string& gen, Path path) {
    // Frees the caches and resets the faults before a new database is set up, so no copy or memory
    // limit from the previous case stays. Both files are written with CR LF line ends.
    free_caches();
    dos::reset_faults();
    if (path == Path::Scan) {
        dos::faults().free_memory_bytes = 0;
    }
    suite_config = SuiteConfig{};
    suite_config.base_name = "DB";
    derive_base_files();
    orvtest::fresh_console();
    write_file("DB.NAM", crlf(nam));
    write_file("DB.GEN", crlf(gen));
}

struct CacheTest : ::testing::Test {
    TempDir dir;
    // Clears the caches and faults so the next test starts with full memory and nothing loaded.
    void TearDown() override {
        free_caches();
        dos::reset_faults();
    }
};

// A .GEN line: number, the 23 data fields, sex.
std::string gen(const std::string& number, const std::string& sex, const std::string& father = "",
                const std::string& mother = "", std::initializer_list<const char*> spouses = {},
                const std::string& birth = "") {
    // Fields in order: number, birth date, birth place, death date, death place, father, mother.
    // For example, gen("8", "", "1") begins "8|||||1|".
    std::string s = number + "|" + birth + "|||";
    s += "|" + father + "|" + mother;
    int slots = 0;
    for (const char* sp : spouses) {
        s += std::string("|") + sp + "|PLACE " + sp + "|DATE " + sp;
        ++slots;
    }
    // Empty slots pad the spouse slots up to four. Each slot is spouse, place and date.
    for (; slots < 4; ++slots) {
        s += "|||";
    }
    // Five empty item fields, then the sex.
    s += "||||||" + sex + "\n";
    return s;
}

const std::string kNames = "JOHN SMITH|1|12 JAN 1900|A\n"
                           "MARY JONES|2|1902|\n"
                           "PETER SMITH|3|1925|a\n"
                           "ANN SMITH|4|1927\n"
                           "JOHN SMITH|5|1950|B\n"
                           "SMITH JOHNNY|6||\n"
                           "|7|1960|C\n";

} // namespace

// find_name fills whichever of name or number is empty from the first matching line, and sets
// found_birth_date and found_flag from that line. When nothing matches, those two are cleared, and
// so is a number that disagrees with the name. Number 0 counts as no number, and numbers are
// compared as text, so "03" does not find 3.
TEST_F(CacheTest, FindNameCompletesThePair) {
    struct Case {
        const char* id;
        std::string name, number;
        std::string want_name, want_number, want_birth, want_flag;
    } cases[] = {
        {"number alone gives the name", "", "3", "PETER SMITH", "3", "1925", "a"},
        {"line without a flag", "", "4", "ANN SMITH", "4", "1927", ""},
        {"name alone gives its first number", "JOHN SMITH", "", "JOHN SMITH", "1", "12 JAN 1900",
         "A"},
        {"name and number of the same line", "JOHN SMITH", "5", "JOHN SMITH", "5", "1950", "B"},
        {"name and number of different lines", "JOHN SMITH", "2", "JOHN SMITH", "", "", ""},
        {"unknown name", "NOBODY", "", "NOBODY", "", "", ""},
        {"names compare case-sensitively", "john smith", "", "john smith", "", "", ""},
        {"name with number 0 counts as no number", "MARY JONES", "0", "MARY JONES", "2", "1902",
         ""},
        {"unknown number", "", "99", "", "", "", ""},
        {"number of 10000 and more", "", "12345", "", "", "", ""},
        {"nothing given", "", "", "", "", "", ""},
        {"number not numeric", "", "abc", "", "", "", ""},
        {"number compared as text", "", "03", "", "", "", ""},
        {"line with an empty name", "", "7", "", "7", "1960", "C"},
    };
    for (Path path : kPaths) {
        use_database(kNames, "", path);
        for (const Case& c : cases) {
            // Presetting the outputs shows that every call overwrites them, even when nothing is
            // found.
            found_birth_date = "OLD";
            found_flag = "X";
            std::string name = c.name, number = c.number;
            find_name(name, number);
            EXPECT_EQ(name, c.want_name) << c.id << ", " << path_name(path);
            EXPECT_EQ(number, c.want_number) << c.id << ", " << path_name(path);
            EXPECT_EQ(found_birth_date, c.want_birth) << c.id << ", " << path_name(path);
            EXPECT_EQ(found_flag, c.want_flag) << c.id << ", " << path_name(path);
        }
        // After the lookups, load_name_cache reports whether a copy is held: 1 for memory, 0 after
        // the refusal.
        EXPECT_EQ(load_name_cache(), path == Path::Memory ? 1 : 0);
    }
}

// A "?" pattern returns the number of the first line, in file order, whose name words start with
// the pattern words, in the same order and ignoring case. So "?SMI JO" gives 6, not JOHN SMITH.
// Extra spaces, or a bare "?", give "0". Text without "?" is left unchanged.
TEST_F(CacheTest, MatchNameFindsTheFirstNameWithThePatternWords) {
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"?SMITH", "1"},   {"?smith", "1"},   {"?jones", "2"}, {"?SMI JO", "6"},
        {"?PET SMI", "3"}, {"?SMI PET", "0"}, {"?XYZ", "0"},   {"?SMITH ", "0"},
        {"?SMI  JO", "0"}, {"? SMITH", "0"},  {"?", "0"},      {"SMITH", "SMITH"},
        {"", ""},          {"12", "12"},
    };
    for (Path path : kPaths) {
        use_database(kNames, "", path);
        for (const auto& c : cases) {
            std::string text = c.text;
            match_name(text);
            EXPECT_EQ(text, c.result) << "'" << c.text << "', " << path_name(path);
        }
    }
}

// A number of 10000 or more still lets both copies load, only without their number index. Lookups
// of both small and large numbers still succeed.
TEST_F(CacheTest, NumberOf10000LoadsTheCopyWithoutIndex) {
    for (const char* big : {"10000", "99999"}) {
        use_database(kNames + "BIG ONE|" + big + "|2000|\nLATE ONE|8|2001|\n",
                     gen("1", "M") + gen(big, "F") + gen("8", "", "1"), Path::Memory);
        ASSERT_EQ(load_name_cache(), 1);
        EXPECT_TRUE(name_cache.copy.index.empty()) << big;
        ASSERT_EQ(load_gen_cache(), 1);
        EXPECT_TRUE(gen_cache.copy.index.empty()) << big;
        std::string name, number = "8";
        find_name(name, number);
        EXPECT_EQ(name, "LATE ONE");
        name.clear();
        number = big;
        find_name(name, number);
        EXPECT_EQ(name, "BIG ONE");
        EXPECT_EQ(find_person("8"), 1);
        EXPECT_EQ(current_person.father, "1");
        EXPECT_EQ(find_person(big), 1);
        EXPECT_EQ(current_person.sex, "F");
    }
}

// The copy drops the CRs and ends with a 0 byte, and index[n] is the byte offset of the first line
// with number n. For example, "A|3|\n" takes 5 bytes, so B's line is at 5, and the second 3 does
// not replace offset 0.
TEST_F(CacheTest, IndexHoldsTheFirstLineOfEachNumber) {
    use_database("A|3|\nB|5|\nC|3|\n", "", Path::Memory);
    ASSERT_EQ(load_name_cache(), 1);
    ASSERT_EQ(name_cache.copy.index.size(), 10000u);
    EXPECT_EQ(name_cache.copy.index[3], 0u);
    EXPECT_EQ(name_cache.copy.index[5], 5u);
    EXPECT_EQ(name_cache.copy.bytes, std::string("A|3|\nB|5|\nC|3|\n") + '\0');
    std::string field;
    name_cache.copy.read_pos = name_cache.copy.index[5];
    // read_field returns the separator that ended the field. At the final 0 it returns -1 and does
    // not move.
    EXPECT_EQ(read_field(field, 31, name_cache.copy), '|');
    EXPECT_EQ(field, "B");
    name_cache.copy.read_pos = name_cache.copy.bytes.size() - 1;
    EXPECT_EQ(read_field(field, 31, name_cache.copy), -1);
    EXPECT_EQ(name_cache.copy.read_pos, name_cache.copy.bytes.size() - 1) << "stays on the 0";
    std::string name, number = "3";
    find_name(name, number);
    EXPECT_EQ(name, "A");
}

// The file is 20 bytes on disk, so the copy loads only when free memory exceeds 50000 + 20. An
// exact match is refused.
TEST_F(CacheTest, MemoryIsRefusedBelowTheFileLengthPlusTheReserve) {
    const std::string nam = "JOHN SMITH|1|1900|\n"; // 20 bytes on disk with CR LF
    for (int64_t spare : {int64_t{0}, int64_t{1}, int64_t{1000}}) {
        use_database(nam, "", Path::Memory);
        dos::faults().free_memory_bytes = 50000 + 20 + spare;
        EXPECT_EQ(load_name_cache(), spare >= 1 ? 1 : 0) << spare;
    }
}

TEST_F(CacheTest, TheRecordCopyMustFitBesideTheNameCopy) {
    const std::string records = gen("1", "M") + gen("2", "", "1");
    use_database(kNames, records, Path::Memory);
    const int64_t gen_length = static_cast<int64_t>(orvtest::read_file("DB.GEN").size());
    for (int64_t spare : {int64_t{0}, int64_t{1}}) {
        free_caches();
        dos::faults().free_memory_bytes = 10'000'000;
        ASSERT_EQ(load_name_cache(), 1);
        // After loading, the name copy holds its bytes plus 40000, as measured from
        // free_far_memory.
        const int64_t held = 10'000'000 - static_cast<int64_t>(free_far_memory());
        EXPECT_EQ(held, static_cast<int64_t>(name_cache.copy.bytes.size()) + 40000);
        // The record copy then needs at least one byte more than held + 50000 + the DB.GEN length.
        // The lookups below must answer the same whether it loaded or not.
        dos::faults().free_memory_bytes = held + 50000 + gen_length + spare;
        EXPECT_EQ(load_gen_cache(), spare >= 1 ? 1 : 0) << spare;
        // Either way the lookups answer alike.
        EXPECT_EQ(find_person("2"), 1);
        EXPECT_EQ(current_person.father, "1");
        std::string name, number = "3";
        find_name(name, number);
        EXPECT_EQ(name, "PETER SMITH");
    }
}

// With both files removed, nothing loads, find_name clears the number, and both record lookups
// return 0.
TEST_F(CacheTest, MissingFilesFindNothing) {
    for (Path path : kPaths) {
        use_database("", "", path);
        dos::remove_file("DB.NAM");
        dos::remove_file("DB.GEN");
        EXPECT_EQ(load_name_cache(), 0);
        std::string name, number = "1";
        find_name(name, number);
        EXPECT_EQ(number, "");
        EXPECT_EQ(find_person("1"), 0);
        EXPECT_EQ(add_reciprocal_spouses("1"), 0);
    }
}

TEST_F(CacheTest, FindPersonInfersTheSexFromOtherRecords) {
    // 10 is named as mother in a child's record after her own.
    // 11 is named as father before his own record.
    // 12 is only the spouse of a woman; 16 the spouse of a person of no sex.
    // 13 is named as father before his record and as mother after it.
    // 14 is named as mother, then as father, both after the record.
    // 15 has no record of its own but is named as father.
    // 17 has the sex F although named as a father.
    const std::string records =
        gen("30", "", "11") + gen("31", "F", "13", "", {"12"}) + gen("10", "") + gen("11", "") +
        gen("12", "") + gen("13", "") + gen("14", "") + gen("16", "") + gen("17", "F") +
        gen("32", "", "15", "10") + gen("33", "", "", "13") + gen("34", "", "", "14") +
        gen("35", "", "14") + gen("36", "", "17", "", {"16"});
    struct Case {
        const char* number;
        int found;
        const char* sex;
    } cases[] = {{"10", 1, "F"}, {"11", 1, "M"}, {"12", 1, "M"}, {"13", 1, "M"},
                 {"14", 1, "F"}, {"15", 0, "M"}, {"16", 1, ""},  {"17", 1, "F"},
                 {"31", 1, "F"}, {"99", 0, ""},  {"", 0, ""}};
    for (Path path : kPaths) {
        use_database("", records, path);
        for (const Case& c : cases) {
            EXPECT_EQ(find_person(c.number), c.found) << c.number << ", " << path_name(path);
            EXPECT_EQ(current_person.sex, c.sex) << c.number << ", " << path_name(path);
            // current_person.number is cleared when the lookup fails.
            EXPECT_EQ(current_person.number, c.found ? c.number : "") << c.number;
        }
    }
}

TEST_F(CacheTest, FindPersonFillsTheWholeRecord) {
    const std::string line =
        "7|1 MAY 1901|SALEM|2 JUN 1980|BOSTON|3|4|8|CHURCH|1925|9|TOWN|1930|||||||"
        "COUGH|SMITH|PRESBYTERIAN|ITEM4|ITEM5|M\n";
    for (Path path : kPaths) {
        use_database("", gen("1", "F") + line, path);
        ASSERT_EQ(find_person("7"), 1);
        const PersonRecord& p = current_person;
        EXPECT_EQ(p.birth_date, "1 MAY 1901");
        EXPECT_EQ(p.death_place, "BOSTON");
        EXPECT_EQ(p.mother, "4");
        EXPECT_EQ(p.spouses[1].spouse, "9");
        EXPECT_EQ(p.spouses[1].place, "TOWN");
        EXPECT_EQ(p.spouses[2].spouse, "");
        EXPECT_EQ(p.items[0], "COUGH");
        EXPECT_EQ(p.items[4], "ITEM5");
        EXPECT_EQ(p.sex, "M");
        // clear_person empties every field, items included.
        clear_person();
        EXPECT_EQ(current_person.number, "");
        EXPECT_EQ(current_person.items[0], "");
    }
}

// A last record cut short by the end of the file is not found, while the records before it still
// are.
TEST_F(CacheTest, RecordCutShortByTheEndOfTheFileIsNotFound) {
    for (Path path : kPaths) {
        use_database("", gen("1", "M") + "2|1900|SALEM|", path);
        EXPECT_EQ(find_person("1"), 1) << path_name(path);
        EXPECT_EQ(find_person("2"), 0) << path_name(path);
    }
}

// add_reciprocal_spouses fills the free slots with people whose records name 20 as a spouse,
// taking place and date from that record's slot. It returns how many it added. 21 is already in
// slot 0 and is not added again. 25 finds no slot left once 22, 23 and 24 fill slots 1 to 3.
TEST_F(CacheTest, ReciprocalSpousesComeWithTheirPlaceAndDate) {
    const std::string records =
        gen("20", "M", "", "", {"21"}) + gen("21", "F", "", "", {"20"}) +
        gen("22", "F", "", "", {"5", "20"}) + gen("23", "F", "", "", {"20"}) +
        gen("24", "F", "", "", {"20", "20"}) + gen("25", "F", "", "", {"20"});
    for (Path path : kPaths) {
        use_database("", records, path);
        ASSERT_EQ(find_person("20"), 1);
        EXPECT_EQ(add_reciprocal_spouses("20"), 3) << path_name(path);
        const Marriage* m = current_person.spouses;
        EXPECT_EQ(m[0].spouse, "21");
        EXPECT_EQ(m[0].place, "PLACE 21");
        EXPECT_EQ(m[1].spouse, "22");
        EXPECT_EQ(m[1].place, "PLACE 20") << "22 names 20 in her second slot";
        EXPECT_EQ(m[1].date, "DATE 20");
        EXPECT_EQ(m[2].spouse, "23");
        EXPECT_EQ(m[3].spouse, "24");
        EXPECT_EQ(add_reciprocal_spouses("20"), 0) << "all four slots are taken";

        // A person without a record of her own collects her marriages.
        clear_person();
        // With no current record, the marriages are collected from the other records alone; 21
        // gets 20 with 20's slot date.
        EXPECT_EQ(add_reciprocal_spouses("21"), 1);
        EXPECT_EQ(current_person.spouses[0].spouse, "20");
        EXPECT_EQ(current_person.spouses[0].date, "DATE 21");
    }
}

// A small generator of awkward databases: duplicate and non-canonical
// numbers, missing sexes, people named as both father and mother.
struct Lcg {
    // Each seed gives a fixed sequence, and next(n) takes the high bits of the state modulo n.
    uint64_t state;
    uint32_t next(uint32_t n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state >> 33) % n;
    }
};

TEST_F(CacheTest, CopyAndScanAgreeOnRandomDatabases) {
    const char* sexes[] = {"", "M", "F", "", "m"};
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Lcg rng{seed};
        std::string nam, recs;
        // A draw of 0 gives an empty number and a draw of 1 gives the non-canonical "007", so
        // duplicates and odd numbers both appear.
        auto number = [&] {
            uint32_t n = rng.next(40);
            return n == 0 ? std::string() : n == 1 ? std::string("007") : std::to_string(n);
        };
        for (int i = 0; i < 50; ++i) {
            std::string num = number();
            nam += "NAME " + std::to_string(rng.next(10)) + "|" + num + "|" +
                   std::to_string(1900 + i) + (rng.next(3) ? "|F\n" : "\n");
            std::string sp[4];
            for (std::string& s : sp) {
                s = rng.next(3) == 0 ? number() : "";
            }
            recs += gen(num, sexes[rng.next(5)], rng.next(2) ? number() : "",
                        rng.next(2) ? number() : "",
                        {sp[0].c_str(), sp[1].c_str(), sp[2].c_str(), sp[3].c_str()});
        }
        struct Result {
            int found;
            PersonRecord person;
            int added;
            std::string name, number, birth, flag;
        };
        std::vector<Result> results[2];
        for (Path path : kPaths) {
            use_database(nam, recs, path);
            // Numbers 0 to 40 are looked up, then "007" when n is 41.
            for (uint32_t n = 0; n < 42; ++n) {
                const std::string num = n == 41 ? "007" : std::to_string(n);
                Result r;
                r.found = find_person(num);
                r.added = add_reciprocal_spouses(num);
                // The record is stored after add_reciprocal_spouses, so added slots are compared
                // too.
                r.person = current_person;
                r.number = num;
                find_name(r.name, r.number);
                r.birth = found_birth_date;
                r.flag = found_flag;
                // The by-name lookup gives its number in none, and the two answers are joined in
                // r.name for the comparison.
                std::string by_name = "NAME " + std::to_string(n % 10);
                std::string none;
                find_name(by_name, none);
                r.name += "/" + none;
                results[path == Path::Memory ? 0 : 1].push_back(r);
            }
        }
        // Entry i of the memory results and of the scan results come from the same lookup, and
        // every field compared must match.
        for (size_t i = 0; i < results[0].size(); ++i) {
            const Result& a = results[0][i];
            const Result& b = results[1][i];
            const std::string where =
                "seed " + std::to_string(seed) + " number " + std::to_string(i);
            EXPECT_EQ(a.found, b.found) << where;
            EXPECT_EQ(a.added, b.added) << where;
            EXPECT_EQ(a.person.sex, b.person.sex) << where;
            EXPECT_EQ(a.person.number, b.person.number) << where;
            EXPECT_EQ(a.person.father, b.person.father) << where;
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(a.person.spouses[k].spouse, b.person.spouses[k].spouse) << where;
                EXPECT_EQ(a.person.spouses[k].date, b.person.spouses[k].date) << where;
            }
            EXPECT_EQ(a.name, b.name) << where;
            EXPECT_EQ(a.number, b.number) << where;
            EXPECT_EQ(a.birth, b.birth) << where;
            EXPECT_EQ(a.flag, b.flag) << where;
        }
    }
}
