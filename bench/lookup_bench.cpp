// lookup_bench: the printer's lookups on the synthetic 9,999-person
// database: find_person and find_name for every number (from the copies in
// memory, and a sample by file scan with the memory refused), is_listed,
// and collect_descendants of the person with the most descendants.
//   lookup_bench [-n PEOPLE] [-s SEED] [-r ROUNDS]
#include "bench/synthdb.h"
#include "platform/dos_faults.h"
#include "printer/working_files.h"
#include "shared/caches.h"
#include "shared/config.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed time on the steady clock since start, in seconds as a double, so it is unaffected by
// changes to the wall clock.
double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The best of `rounds` timings of fn, in seconds.
double best_of(int rounds, const std::function<void()>& fn) {
    // Starts far above any real timing so the first round always replaces it; main keeps rounds at
    // least 1, so a measured value is always returned.
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        auto t = Clock::now();
        fn();
        best = std::min(best, seconds_since(t));
    }
    return best;
}

// GEN.TMP as the planner leaves it: key lines sorted as the sort utility
// sorts them (bytes compared as signed characters).
void write_sorted_gen_tmp(const synthdb::Database& db) {
    // Writes the unsorted file, then reads it back; getline strips only the '\n', so each line
    // keeps its '\r' and gets the '\n' back, and the rewritten file keeps CR LF ends.
    synthdb::write_gen_tmp(db, "GEN.TMP");
    std::ifstream in("GEN.TMP", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line + "\n");
    }
    in.close();
    // Compares bytes as signed characters, so a byte above 127 is negative and sorts before every
    // ASCII byte, e.g. 0xE9 before 'A'.
    std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                return static_cast<signed char>(x) < static_cast<signed char>(y);
            });
    });
    // The input stream is closed above before the same file is truncated and rewritten.
    std::ofstream out("GEN.TMP", std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines) {
        out << l;
    }
}

// The lines collect_descendants writes for each person: the person, then
// the lines of each child (a child of two descendants is listed twice).
int most_descendants(const synthdb::Database& db, int& lines) {
    const size_t n = db.people.size();
    // Indexed by person number, so it has n + 1 slots and slot 0 stays empty.
    std::vector<std::vector<int>> children(n + 1);
    for (const synthdb::Person& p : db.people) {
        // Parent numbers of 0 or beyond the table are skipped; a mother equal to the father is
        // skipped so a child is not listed twice under one parent.
        if (p.father > 0 && static_cast<size_t>(p.father) <= n) {
            children[static_cast<size_t>(p.father)].push_back(p.number);
        }
        if (p.mother > 0 && p.mother != p.father && static_cast<size_t>(p.mother) <= n) {
            children[static_cast<size_t>(p.mother)].push_back(p.number);
        }
    }
    // -1 marks a person not yet counted. count(p) is 1 plus count of each child, so a child
    // reached through two descendants is counted twice; e.g. a person with two children who each
    // have one child gives 1 + 2 + 2 = 5.
    std::vector<long> memo(n + 1, -1);
    std::function<long(int)> count = [&](int p) -> long {
        long& m = memo[static_cast<size_t>(p)];
        if (m < 0) {
            m = 1;
            for (int c : children[static_cast<size_t>(p)]) {
                m += count(c);
            }
        }
        return m;
    };
    // Strict greater-than keeps the lowest number among equal counts.
    int best = 1;
    for (size_t p = 1; p <= n; ++p) {
        if (count(static_cast<int>(p)) > count(best)) {
            best = static_cast<int>(p);
        }
    }
    lines = static_cast<int>(count(best));
    return best;
}

} // namespace

int main(int argc, char** argv) {
    synthdb::Options options;
    int rounds = 5;
    // Flags are read in pairs; a last flag with no value after it is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "-n") {
            options.people = std::atoi(argv[i + 1]);
        } else if (flag == "-s") {
            options.seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else if (flag == "-r") {
            rounds = std::max(1, std::atoi(argv[i + 1]));
        } else {
            std::fprintf(stderr, "usage: lookup_bench [-n PEOPLE] [-s SEED] [-r ROUNDS]\n");
            return 2;
        }
    }
    // The console stays headless: nothing here is for the screen.
    setenv("ORV_KEYS", "", 1);

    // A fresh directory named by the clock tick count. Every file below is written and read by
    // bare name, so working inside it keeps them together for remove_all at the end.
    const fs::path dir =
        fs::temp_directory_path() /
        ("lookup-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
    fs::create_directories(dir);
    const fs::path previous = fs::current_path();
    fs::current_path(dir);

    const synthdb::Database db = synthdb::generate(options);
    // "." as the directory gives the stem "./BENCH" in the fresh directory.
    synthdb::write_database(db, ".", "BENCH");
    write_sorted_gen_tmp(db);
    {
        // Lists every number not divisible by 3, so about two thirds of the is_listed tests find
        // their number: 1, 2, 4 and 5 are listed, 3 and 6 are not. The stream closes at the end of
        // this block, before any test reads it.
        std::ofstream genck("GENCK.TMP", std::ios::binary);
        for (const synthdb::Person& p : db.people) {
            if (p.number % 3 != 0) {
                genck << p.number << "\r\n";
            }
        }
    }
    // Matches the "BENCH" stem written above and is set before the two calls that follow.
    suite_config.base_name = "BENCH";
    derive_base_files();
    prepare_printer_files();
    const int people = static_cast<int>(db.people.size());
    std::vector<std::string> numbers;
    for (int i = 1; i <= people; ++i) {
        numbers.push_back(std::to_string(i));
    }
    std::printf("database: %d people, seed %llu, %ld bytes of records\n", people,
                static_cast<unsigned long long>(options.seed),
                static_cast<long>(fs::file_size("BENCH.GEN")));

    // find_person: the first call loads the copy and builds the tables.
    auto t = Clock::now();
    // Timed alone so the loading cost stays out of the per-lookup rounds below.
    find_person("1");
    std::printf("load record copy and tables:        %8.2f ms\n", seconds_since(t) * 1e3);
    int found = 0;
    double all = best_of(rounds, [&] {
        // Reset each round so the printed count is that of one round, not a sum over rounds.
        found = 0;
        for (const std::string& n : numbers) {
            found += find_person(n);
        }
    });
    std::printf("find_person, every number:          %8.2f ms  (%.0f ns a lookup, %d found)\n",
                all * 1e3, all * 1e9 / people, found);

    t = Clock::now();
    {
        // An empty name with a number given makes this a lookup by number; the lookups by name
        // below give the name and leave the number empty.
        std::string name, number = "1";
        find_name(name, number);
    }
    std::printf("load name copy and tables:          %8.2f ms\n", seconds_since(t) * 1e3);
    all = best_of(rounds, [&] {
        for (const std::string& n : numbers) {
            std::string name, number = n;
            find_name(name, number);
        }
    });
    std::printf("find_name by number, every number:  %8.2f ms  (%.0f ns a lookup)\n", all * 1e3,
                all * 1e9 / people);
    std::vector<std::string> names;
    for (const synthdb::Person& p : db.people) {
        names.push_back(p.name);
    }
    all = best_of(rounds, [&] {
        for (const std::string& nm : names) {
            std::string name = nm, number;
            find_name(name, number);
        }
    });
    std::printf("find_name by name, every name:      %8.2f ms  (%.0f ns a lookup)\n", all * 1e3,
                all * 1e9 / people);

    all = best_of(rounds, [&] {
        for (const std::string& n : numbers) {
            is_listed(n, "GENCK.TMP");
        }
    });
    std::printf("is_listed GENCK.TMP, every number:  %8.2f ms  (%.0f ns a test)\n", all * 1e3,
                all * 1e9 / people);

    int lines = 0;
    const std::string root = std::to_string(most_descendants(db, lines));
    int generations = 0;
    // Tables are forgotten before each first call so that call includes building the children
    // table, as its printed label says.
    forget_working_file_tables();
    t = Clock::now();
    generations = collect_descendants(root, true);
    const double first = seconds_since(t);
    const double again = best_of(rounds, [&] { collect_descendants(root, true); });
    // descendant_counter is read after the repeated rounds, so it holds the count of the last
    // call.
    std::printf("collect_descendants of #%s (%d lines, %d generations, %u descendants):\n"
                "    first, with the children table:  %8.2f ms\n"
                "    again:                           %8.2f ms\n",
                root.c_str(), lines, generations, static_cast<unsigned>(descendant_counter),
                first * 1e3, again * 1e3);

    // A made family of 1,200 descendants in 10 generations (each person two
    // children), among the 9,999 records.
    {
        std::ofstream gen_tmp("GEN.TMP", std::ios::binary | std::ios::trunc);
        for (int n = 2; n <= people; ++n) {
            // Person n gets father n / 2 up to n = 1201, so 1 has 2 and 3, 2 has 4 and 5, and so
            // on: 1,200 descendants, with 1024 to 1201 in the tenth generation. Number 1 itself
            // has no line. Each line has only the father and the sex filled in; every other field
            // is empty.
            const int father = n <= 1201 ? n / 2 : 0;
            gen_tmp << n << "|||||" << (father > 0 ? std::to_string(father) : "")
                    << "||||||||||||||||||M\r\n";
        }
    }
    // GEN.TMP was just replaced, so the tables built from the old file are dropped.
    forget_working_file_tables();
    t = Clock::now();
    generations = collect_descendants("1", true);
    const double made_first = seconds_since(t);
    const double made_again = best_of(rounds, [&] { collect_descendants("1", true); });
    std::printf("collect_descendants of a made family (%u descendants, %d generations):\n"
                "    first, with the children table:  %8.2f ms\n"
                "    again:                           %8.2f ms\n",
                static_cast<unsigned>(descendant_counter), generations, made_first * 1e3,
                made_again * 1e3);

    // The same lookups by file scan, the memory refused (a sample).
    free_caches();
    // With free memory set to zero after free_caches, the lookups below take the file-scan path;
    // reset_faults restores the normal state afterwards.
    dos::faults().free_memory_bytes = 0;
    const int sample = std::min(people, 100);
    t = Clock::now();
    for (int i = 0; i < sample; ++i) {
        // Spreads the sample evenly over all numbers: with 9,999 people and 100 samples the
        // indexes are 0, 99, 198 and so on.
        find_person(numbers[static_cast<size_t>(i * people / sample)]);
    }
    const double scan = seconds_since(t);
    std::printf("find_person by file scan (%d):     %8.2f ms  (%.0f us a lookup)\n", sample,
                scan * 1e3, scan * 1e6 / sample);
    dos::reset_faults();

    // Leaves the directory before removing it, since it is the current one.
    fs::current_path(previous);
    fs::remove_all(dir);
    return 0;
}
