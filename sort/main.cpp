// Program start of the external sort utility ORVSORT: the command line, the
// disk-space check and the error boxes around the sort of sort/external_sort.
//
//   ORVSORT file [N]     N (only as the second of exactly two arguments)
//                        switches on the progress display every N characters
// Exit status 0 after a sort, 255 without a file name, when the disk has no
// room, and after every "SORT ERROR:" box.
#include "shared/screen_kit.h"
#include "shared/temp_files.h"
#include "sort/external_sort.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kFailure = 255;
constexpr const char* kTypeEnter = "Type ENTER to continue...";

// The interval of argument 2, or 0 (no display) when it is not a positive
// number: the display divides by it.
int progress_interval(const char* text) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || n <= 0 || n > 32767) {
        return 0;
    }
    return static_cast<int>(n);
}

} // namespace

int main(int argc, char** argv) {
    orvsort::Progress progress;
    if (argc == 3) {
        progress.interval = progress_interval(argv[2]);
    }
    if (argc < 2) {
        return kFailure;
    }
    const std::string name = argv[1];

    if (check_disk_space(name) != 0) {
        message_box("NO ROOM ON DISK TO SORT", name, "", kTypeEnter, 1);
        return kFailure;
    }

    orvsort::SortParams params;
    if (progress.interval > 0) {
        params.progress = &progress;
    }
    const orvsort::SortResult result = orvsort::sort_file(name, params);
    if (result.status != 0) {
        // ORVSORT loads no settings, so the box comes out in monochrome.
        message_box("SORT ERROR:", result.message, result.name, kTypeEnter, 1);
        return kFailure;
    }
    return 0;
}
