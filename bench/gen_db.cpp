// gen_db: writes synthetic inputs for benchmarks and large tests.
//   gen_db db DIR [-n PEOPLE] [-s SEED] [-b BASE]   database files BASE.NAM ...
//   gen_db gentmp FILE [-n PEOPLE] [-s SEED]         the unsorted GEN.TMP of it
//   gen_db lines FILE -m MEGABYTES [-s SEED]         random CR LF lines
#include "bench/synthdb.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage: gen_db db DIR [-n PEOPLE] [-s SEED] [-b BASE]\n"
                         "       gen_db gentmp FILE [-n PEOPLE] [-s SEED]\n"
                         "       gen_db lines FILE -m MEGABYTES [-s SEED]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return usage();
    }
    const std::string mode = argv[1];
    const std::string target = argv[2];
    synthdb::Options options;
    std::string base = "SAMPLE";
    double megabytes = 0;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const char* value = argv[i + 1];
        if (flag == "-n") {
            options.people = std::atoi(value);
        } else if (flag == "-s") {
            options.seed = std::strtoull(value, nullptr, 10);
        } else if (flag == "-b") {
            base = value;
        } else if (flag == "-m") {
            megabytes = std::atof(value);
        } else {
            return usage();
        }
    }
    bool ok = false;
    if (mode == "db") {
        ok = synthdb::write_database(synthdb::generate(options), target, base);
    } else if (mode == "gentmp") {
        ok = synthdb::write_gen_tmp(synthdb::generate(options), target);
    } else if (mode == "lines" && megabytes > 0) {
        ok = synthdb::write_random_lines(target, static_cast<uint64_t>(megabytes * 1024 * 1024),
                                         options.seed);
    } else {
        return usage();
    }
    if (!ok) {
        std::fprintf(stderr, "gen_db: cannot write %s\n", target.c_str());
        return 1;
    }
    return 0;
}
