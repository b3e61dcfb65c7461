// The line order of ORVSORT and the in-memory sort of one load: signed
// byte comparison, quicksort of the offset table in groups, and the merge of
// the groups through an ordered list.
#include "sort/external_sort.h"

#include <bit>
#include <cstring>
#include <utility>

namespace orvsort {

int compare_lines(const char* a, size_t alen, const char* b, size_t blen) {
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

namespace {

inline int compare_refs(const char* base, const LineRef& x, const LineRef& y) {
    return compare_lines(base + x.off, x.len, base + y.off, y.len);
}

} // namespace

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
