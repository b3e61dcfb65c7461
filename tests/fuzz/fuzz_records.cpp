// Feeds arbitrary bytes to the field reader, the name-line reader and the
// record reader as a DOS text file.
#include "shared/records.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {
const std::string kPath = "/dev/shm/orv_fuzz_records.txt";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (FILE* f = std::fopen(kPath.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        dos::StreamPtr in = dos::open(kPath, "r", 7); // a small buffer crosses CR LF pairs
        char buf[32];
        int size_arg = size > 0 ? data[0] % 33 : 1;
        while (in && read_field(buf, size_arg < 1 ? 1 : size_arg, *in) != -1) {
        }
    }
    {
        dos::StreamPtr in = dos::open(kPath, "r");
        NameEntry e;
        while (in && read_name_entry(e, *in) != -1) {
        }
    }
    {
        dos::StreamPtr in = dos::open(kPath, "r");
        std::string number;
        while (in && read_field(number, 6, *in) != -1 && read_person(*in) != -1) {
        }
    }
    {
        dos::StreamPtr in = dos::open(kPath, "r");
        std::string text;
        if (in) {
            read_text_entry(*in, "7", text);
        }
    }
    return 0;
}
