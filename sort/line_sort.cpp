// The line order of ORVSORT and the in-memory sort of one load: signed
// byte comparison, quicksort of the offset table in groups, and the merge of
// the groups through an ordered list.
#include "sort/external_sort.h"

#include <cstring>
#include <utility>

namespace orvsort {

void set_line_keys(const char* base, LineRef* refs, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        refs[i].key = line_key(base + refs[i].off, refs[i].len);
    }
}

void quicksort_lines(const char* base, LineRef* a, size_t n, int median_of_three_at) {
    while (n > 1) {
        size_t p = n / 2;
        if (n >= static_cast<size_t>(median_of_three_at) && n >= 3) {
            // The median of the middle element and its two neighbours.
            size_t lo = p - 1;
            size_t hi = p + 1;
            if (compare_refs(base, a[lo], a[p]) > 0) {
                std::swap(lo, p);
            }
            if (compare_refs(base, a[p], a[hi]) > 0) {
                std::swap(p, hi);
                if (compare_refs(base, a[lo], a[p]) > 0) {
                    std::swap(lo, p);
                }
            }
        }
        const LineRef pivot = a[p];
        // Three-way partition: [0, lt) below the pivot, [lt, gt) equal to
        // it, [gt, n) above. The equal ones are done.
        size_t lt = 0;
        size_t i = 0;
        size_t gt = n;
        while (i < gt) {
            const int c = compare_refs(base, a[i], pivot);
            if (c < 0) {
                std::swap(a[lt++], a[i++]);
            } else if (c > 0) {
                std::swap(a[i], a[--gt]);
            } else {
                ++i;
            }
        }
        const size_t below = lt;
        const size_t above = n - gt;
        // Recursion on the smaller side keeps the stack shallow.
        if (below < above) {
            quicksort_lines(base, a, below, median_of_three_at);
            a += gt;
            n = above;
        } else {
            quicksort_lines(base, a + gt, above, median_of_three_at);
            n = below;
        }
    }
}

void sort_load(const char* base, std::vector<LineRef>& lines, std::vector<LineRef>& out,
               const SortLimits& limits) {
    out.clear();
    const size_t n = lines.size();
    if (n <= 1) {
        out = lines;
        return;
    }
    out.reserve(n);
    set_line_keys(base, lines.data(), n);

    struct Group {
        size_t pos;
        size_t end;
    };
    std::vector<Group> groups;
    size_t start = 0;
    size_t left = n;
    for (int g = limits.max_groups < 1 ? 1 : limits.max_groups; g > 0; --g) {
        const size_t take = left / static_cast<size_t>(g);
        if (take > 0) {
            quicksort_lines(base, lines.data() + start, take, limits.median_of_three_at);
            groups.push_back({start, start + take});
        }
        start += take;
        left -= take;
    }

    // The ordered list of the groups' current first lines, largest first so
    // that the smallest is taken from the back; new entries by binary
    // insertion.
    std::vector<size_t> list;
    list.reserve(groups.size());
    auto insert = [&](size_t gi) {
        const LineRef& x = lines[groups[gi].pos];
        size_t lo = 0;
        size_t hi = list.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (compare_refs(base, lines[groups[list[mid]].pos], x) > 0) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(lo), gi);
    };
    for (size_t gi = 0; gi < groups.size(); ++gi) {
        insert(gi);
    }
    while (!list.empty()) {
        const size_t gi = list.back();
        list.pop_back();
        out.push_back(lines[groups[gi].pos++]);
        if (groups[gi].pos < groups[gi].end) {
            insert(gi);
        }
    }
}

} // namespace orvsort
