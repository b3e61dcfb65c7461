// Test double for the file layer and the machine: fail the N-th open, write
// or rename, pretend a free-space or free-memory figure. Set from tests in
// process, or for whole-program tests from the environment:
//   ORV_FAIL_OPEN=N ORV_FAIL_WRITE=N ORV_FAIL_RENAME=N  (the N-th call fails,
//                                                       and every one after it)
//   ORV_DISK_FREE=bytes  ORV_FREE_MEMORY=bytes
#pragma once

#include <cstdint>

namespace dos {

struct Faults {
    // Countdown of successful calls before failures start; 0 = never fail.
    long fail_open_at = 0;
    long fail_write_at = 0;
    long fail_rename_at = 0;
    long opens = 0;
    long writes = 0;
    long renames = 0;
    // Overrides; negative = use the real figure.
    int64_t disk_free_bytes = -1;
    int64_t free_memory_bytes = -1;
};

// The process-wide fault settings (read from the environment on first use).
Faults& faults();
// Clears every fault and counter (tests).
void reset_faults();

// Called by the file layer; true when this call must fail.
bool fault_open();
bool fault_write();
bool fault_rename();

} // namespace dos
