// DOS services as the suite sees them: the current drive and file names with
// drive letters, directory search, free disk space, file length, rename and
// delete, today's date, free memory, child programs and waiting. Every source
// of non-determinism sits here, with a test double in dos_faults.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dos {

// The current drive letter, upper case ('C' unless ORV_DRIVE says otherwise).
char current_drive();

// The host path of a DOS file name: "X:" maps to the directory in
// ORV_DRIVE_X (else the current directory), '\' separates directories. When
// the exact name does not exist, a case-insensitive match of the last
// component in its directory is used.
std::string host_path(const std::string& dos_name);

// Names (as stored on disk, without directory) of the normal files that
// match a DOS wildcard pattern such as "*.TEM" or "B:*.NAM", compared without
// regard to case, in sorted order.
std::vector<std::string> find_files(const std::string& pattern);

// True when a normal file of that name exists.
bool is_file(const std::string& name);

// Length in bytes, or -1 when the file cannot be found.
long file_length(const std::string& name);

// 0 on success, -1 on failure.
int remove_file(const std::string& name);
// Replaces an existing target atomically (one rename on one file system).
// 0 on success, -1 on failure (also across file systems).
int rename_file(const std::string& from, const std::string& to);

// Free space of the current drive as DOS reports it. sectors_per_cluster
// 0xFFFF means "cannot tell". The product fits 32 bits, as on DOS.
struct DiskFree {
    uint32_t available_clusters;
    uint32_t bytes_per_sector;
    uint32_t sectors_per_cluster;
};
DiskFree disk_free();

// Today's date: SOURCE_DATE_EPOCH (UTC) when set, else the clock.
struct Date {
    int year;
    int month;
    int day;
};
Date today();

// Bytes of memory a program may still allocate (far memory on DOS).
uint32_t free_memory();

// Runs a child program synchronously with argument 0 "ORV" followed by args.
// "ORVSORT.EXE" and "ORVBOOK.EXE" name the executables ORVSORT and ORVBOOK,
// looked for beside the running program, then on PATH. No shell is used.
// Returns the child's exit status, or -1 when it could not be started.
int run_program(const std::string& program, const std::vector<std::string>& args);

// Directory holding the running executable.
std::string program_directory();

} // namespace dos
