// ORVSORT's engine: sorts the lines of one DOS text file in place with a
// bounded buffer. Lines are gathered into runs of one buffer load each,
// sorted in memory, written to the temporary files "srtaa", "srtab", ... in
// the current directory and merged back into the input in several passes.
//
// Line order: whole lines compared byte by byte as signed 8-bit values (so
// bytes 128-255 come before 0-127); a line that is a prefix of another comes
// first. Files are DOS text (CR LF on disk, Ctrl-Z ends the input).
//
// Temporary files: the probe "srtaa" is created and removed before anything
// else. After a successful sort no temporary file remains. After an error
// the registry leaves only what holds lines that exist nowhere else: while
// the input file is intact every temporary file is removed; once the final
// merge has begun to overwrite the input, the runs of that merge stay (they
// hold every line) and nothing else exists by then.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace orvsort {

// The named constants of the sort. Tests override them to force many runs
// and merge passes on small inputs.
struct SortLimits {
    // The sort buffer is min(free memory, max_buffer) bytes.
    uint32_t max_buffer = 32767;
    // Less memory than this cannot hold a line: "Cannot allocate sort buffer".
    uint32_t min_buffer = 16;
    // Bytes of one entry of the line offset table (a 16-bit offset).
    uint32_t offset_bytes = 2;
    // The line-slot length L starts here.
    uint32_t first_slot = 512;
    // The stream buffer of one merge input, as counted by the merge order.
    uint32_t stream_buffer = 512;
    // The largest merge order.
    int max_merge_order = 10;
    // A load is sorted in at most this many groups, then merged.
    int max_groups = 32;
    // Quicksort takes the median of three from this many elements on.
    int median_of_three_at = 16;
    // Buffer size handed to every file stream of the sort. The merge order
    // still counts stream_buffer (512) per input, as DOS memory did, so the
    // runs, passes and names stay as they were; larger stream buffers only
    // save system calls.
    size_t io_buffer = 32768;
};

// One line of a load: its offset in the sort buffer, its length without
// the newline, and its order key (line_key, filled in by the sort).
struct LineRef {
    uint32_t off;
    uint32_t len;
    uint64_t key = 0;
};

// Negative, zero or positive as line a sorts before, with or after line b.
// Inline: every comparison of the sort and the merges comes through here.
inline int compare_lines(const char* a, size_t alen, const char* b, size_t blen) {
    const size_t n = alen < blen ? alen : blen;
    size_t i = 0;
    // Eight bytes at a time to the first difference; that byte decides, taken
    // as signed (the working files rely on bytes 128-255 sorting first).
    for (; i + 8 <= n; i += 8) {
        uint64_t x;
        uint64_t y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
            const uint64_t d = x ^ y;
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(d)
                                                                       : std::countl_zero(d);
            const size_t k = i + static_cast<size_t>(bit / 8);
            return static_cast<signed char>(a[k]) - static_cast<signed char>(b[k]);
        }
    }
    for (; i < n; ++i) {
        if (a[i] != b[i]) {
            return static_cast<signed char>(a[i]) - static_cast<signed char>(b[i]);
        }
    }
    // Equal up to the shorter one: the line that ends first comes first.
    return alen < blen ? -1 : (alen > blen ? 1 : 0);
}

// The first eight bytes of a line as one number that orders as the line
// order does: each byte with its sign bit flipped (so that signed order
// becomes unsigned order), the first byte highest, missing bytes 0. Lines
// with different keys are in key order; equal keys need compare_lines.
inline uint64_t line_key(const char* p, size_t len) {
    constexpr uint64_t kFlip = 0x8080808080808080ull;
    uint64_t k = 0;
    if (len >= 8) {
        std::memcpy(&k, p, 8);
        if constexpr (std::endian::native == std::endian::little) {
            k = __builtin_bswap64(k);
        }
        return k ^ kFlip;
    }
    for (size_t i = 0; i < len; ++i) {
        k |= static_cast<uint64_t>(static_cast<uint8_t>(p[i]) ^ 0x80) << (56 - 8 * i);
    }
    return k;
}

inline int compare_refs(const char* base, const LineRef& x, const LineRef& y) {
    if (x.key != y.key) {
        return x.key < y.key ? -1 : 1;
    }
    return compare_lines(base + x.off, x.len, base + y.off, y.len);
}

// Fills in the keys of refs[0..n).
void set_line_keys(const char* base, LineRef* refs, size_t n);

// Quicksort of refs[0..n) (keys set) by the lines they point to in base: middle element
// as pivot (median of it and its two neighbours from median_of_three_at
// elements on), three-way partitioning, recursion on the smaller side.
void quicksort_lines(const char* base, LineRef* refs, size_t n, int median_of_three_at);

// Puts the lines of one load in order: the table is cut into at most
// max_groups groups (r / g lines for the next of g groups when r are left),
// each group is quicksorted, and the groups are merged through an ordered
// list kept by binary insertion. out receives the sorted table.
void sort_load(const char* base, std::vector<LineRef>& lines, std::vector<LineRef>& out,
               const SortLimits& limits);

// The merge order for a buffer of buffer_size bytes and the line-slot length
// slot (L): from max_merge_order down while the buffer is not larger than
// (nway + 1) * L + stream_buffer * nway. Never below 1.
int merge_order(uint32_t buffer_size, uint32_t slot, const SortLimits& limits);

// Name of temporary file i (from 1): "srtaa" to "srtzz" for the first 676,
// then three letters ("srtaaa" to "srtzzz"), then four and so on, so that
// names stay distinct for any number of runs (up to five letters, that is
// 12,356,604 files, a name keeps to eight characters).
std::string temp_name(uint32_t index);

// One merge of runs first..last into target (a new temporary file, or 0 for
// the input file).
struct MergeStep {
    uint32_t first;
    uint32_t last;
    uint32_t target;
};
// The merges for `runs` temporary files at merge order nway: a first,
// partial merge of k = runs mod (nway - 1) runs (nway - 1 when that is 0;
// none when k is 1 or runs <= nway) so that every later pass merges nway
// runs, then full merges, then the last merge into the input file.
// Requires nway >= 2 when runs > 1.
std::vector<MergeStep> plan_merges(uint32_t runs, int nway);

// The progress display of run formation (argument 2 of ORVSORT).
struct Progress {
    int interval = 0;     // N; 0 = off
    uint16_t counter = 1; // lines read so far plus one; 16 bits, it wraps
};
// Called after every read with the number of characters it returned (0 at
// the end of the input): redraws when that is a multiple of the interval,
// then counts the line.
void progress_read(Progress& progress, size_t chars);
// Draws the counter: 8 columns left of the cursor on its row, 16 cells from
// the highest bit, character 2 for a 1 bit and character 1 for a 0 bit, in
// the current text attribute; the cursor stays where it was.
void draw_counter(uint16_t counter);

struct SortParams {
    // Buffer size before the max_buffer cap; 0 takes the free memory.
    uint32_t buffer_size = 0;
    SortLimits limits;
    Progress* progress = nullptr;
};

// What a sort did, for tests and the benchmark.
struct SortStats {
    uint32_t buffer = 0;     // sort buffer size
    uint32_t runs = 0;       // temporary files written by run formation
    uint32_t slot = 0;       // L
    int nway = 0;            // merge order (0 when no merge was needed)
    uint32_t temp_files = 0; // temporary files created in all
};

struct SortResult {
    int status = 0;      // 0, or 255 after an error
    std::string message; // "Can't open", "File too large", ...
    std::string name;    // the file it concerns, "sorting"/"merging", or empty
    SortStats stats;
};

// The message when the buffer cannot hold two merge inputs at once (merge
// order below 2) and there is more than one run to merge.
constexpr const char* kLinesTooLong = "Lines too long to merge";

// Sorts the file in place. Shows nothing: the caller puts a failure into the
// "SORT ERROR:" box.
SortResult sort_file(const std::string& name, const SortParams& params);

} // namespace orvsort
