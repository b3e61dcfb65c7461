// The bookkeeping of runs: temporary file names, the merge order that fits
// the sort buffer, and the sequence of merges that brings the runs back into
// the input file.
#include "sort/external_sort.h"

namespace orvsort {

int merge_order(uint32_t buffer_size, uint32_t slot, const SortLimits& limits) {
    // need = (nway + 1) * L + stream_buffer * nway: nway line slots, one
    // spare slot and a stream buffer per input. 64 bits cannot overflow here.
    int nway = limits.max_merge_order;
    uint64_t need = (static_cast<uint64_t>(nway) + 1) * slot +
                    static_cast<uint64_t>(limits.stream_buffer) * static_cast<uint64_t>(nway);
    while (nway >= 2 && buffer_size <= need) {
        need -= static_cast<uint64_t>(slot) + limits.stream_buffer;
        --nway;
    }
    return nway;
}

std::string temp_name(uint32_t index) {
    // Index 0 is the input file; the first 676 temporary files are "srtaa"
    // to "srtzz", and each further tier adds a letter.
    uint64_t k = index == 0 ? 0 : index - 1;
    int letters = 2;
    uint64_t tier = 26 * 26;
    while (k >= tier) {
        k -= tier;
        ++letters;
        tier *= 26;
    }
    std::string name(3 + static_cast<size_t>(letters), 'a');
    name[0] = 's';
    name[1] = 'r';
    name[2] = 't';
    for (int i = letters - 1; i >= 0; --i) {
        name[3 + static_cast<size_t>(i)] = static_cast<char>('a' + k % 26);
        k /= 26;
    }
    return name;
}

std::vector<MergeStep> plan_merges(uint32_t runs, int nway) {
    std::vector<MergeStep> steps;
    if (runs == 0) {
        return steps;
    }
    const uint32_t order = nway < 1 ? 1 : static_cast<uint32_t>(nway);
    uint32_t s = 1;
    uint32_t next = runs + 1; // the next temporary file to be created
    if (runs > order && order >= 2) {
        // A first, partial merge leaves a number of runs that full merges of
        // `order` runs reduce to exactly one last full merge.
        uint32_t k = runs % (order - 1);
        if (k == 0) {
            k = order - 1;
        }
        if (k != 1) {
            steps.push_back({1, k, next++});
            s = k + 1;
        }
    }
    if (order >= 2) {
        while (s + order < next) {
            steps.push_back({s, s + order - 1, next++});
            s += order;
        }
    }
    steps.push_back({s, next - 1, 0});
    return steps;
}

} // namespace orvsort
