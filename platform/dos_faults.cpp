// The fault-injection double of the file layer: counters for opens, writes
// and renames, and pretend figures for free space and free memory.
#include "platform/dos_faults.h"

#include <cstdlib>

namespace dos {

namespace {

long env_long(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') {
        return fallback;
    }
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    return (end != nullptr && *end == '\0') ? n : fallback;
}

Faults from_environment() {
    Faults f;
    f.fail_open_at = env_long("ORV_FAIL_OPEN", 0);
    f.fail_write_at = env_long("ORV_FAIL_WRITE", 0);
    f.fail_rename_at = env_long("ORV_FAIL_RENAME", 0);
    f.disk_free_bytes = env_long("ORV_DISK_FREE", -1);
    f.free_memory_bytes = env_long("ORV_FREE_MEMORY", -1);
    return f;
}

bool count(long& calls, long fail_at) {
    ++calls;
    return fail_at > 0 && calls >= fail_at;
}

} // namespace

Faults& faults() {
    static Faults f = from_environment();
    return f;
}

void reset_faults() { faults() = Faults{}; }

bool fault_open() { return count(faults().opens, faults().fail_open_at); }
bool fault_write() { return count(faults().writes, faults().fail_write_at); }
bool fault_rename() { return count(faults().renames, faults().fail_rename_at); }

} // namespace dos
