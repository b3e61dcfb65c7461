// ORVSORT's run formation and merge passes, the registry that owns every
// temporary file, and the one error path through which every failure leaves.
#include "sort/external_sort.h"

#include "platform/dos.h"
#include "platform/dos_file.h"
#include "sort/line_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace orvsort {

namespace {

// The one error path: every failure throws this inside sort_file, which
// catches it once the streams have closed, lets the registry clean up and
// hands the message on for the "SORT ERROR:" box. It never leaves this file.
struct SortFailure {
    std::string message;
    std::string name;
};

[[noreturn]] void fail(std::string message, std::string name = {}) {
    throw SortFailure{std::move(message), std::move(name)};
}

// Owns every temporary file of the sort: the probe, the runs and the merge
// outputs. Knows which exist and removes them.
class TempRegistry {
  public:
    explicit TempRegistry(size_t io_buffer) : io_buffer_(io_buffer) {}

    // Creates "srtaa" and removes it again: can temporary files be made here?
    bool probe() {
        const std::string name = temp_name(1);
        dos::StreamPtr s = dos::open(name, "w+", io_buffer_);
        if (!s) {
            return false;
        }
        s.reset();
        dos::remove_file(name);
        return true;
    }

    // Temporary file `index` created for writing (text), or null.
    dos::StreamPtr create(uint32_t index) {
        dos::StreamPtr s = dos::open(temp_name(index), "w", io_buffer_);
        if (s) {
            if (alive_.size() <= index) {
                alive_.resize(static_cast<size_t>(index) + 1, false);
            }
            alive_[index] = true;
            created_ = std::max(created_, index);
        }
        return s;
    }

    void remove(uint32_t index) {
        if (index < alive_.size() && alive_[index]) {
            dos::remove_file(temp_name(index));
            alive_[index] = false;
        }
    }

    void remove_all() {
        for (uint32_t i = 1; i < alive_.size(); ++i) {
            remove(i);
        }
    }

    // The highest index created so far (temporary files are numbered 1, 2, ...).
    uint32_t created() const { return created_; }

  private:
    size_t io_buffer_;
    std::vector<bool> alive_;
    uint32_t created_ = 0;
};

// One sort in progress.
struct SortState {
    SortState(const std::string& input_name, const SortParams& params)
        : input(input_name), limits(params.limits), progress(params.progress),
          temps(params.limits.io_buffer) {}

    const std::string& input;
    const SortLimits& limits;
    Progress* progress;
    TempRegistry temps;
    uint32_t buffer_size = 0;
    std::unique_ptr<char[]> buffer;
    uint32_t slot = 0; // L: the longest line seen, with its newline and terminator
    uint32_t runs = 0;
    // Set once the input file has been created anew: from then on the
    // temporary files may hold lines that the input has lost.
    bool input_overwritten = false;
};

inline void write_line(dos::Stream& out, const char* text, size_t len) {
    out.write_bytes(text, len);
    out.put('\n');
}

// Sorts the load and writes it to out.
void write_load(SortState& s, dos::Stream& out, std::vector<LineRef>& lines,
                std::vector<LineRef>& order) {
    const char* base = s.buffer.get();
    sort_load(base, lines, order, s.limits);
    for (const LineRef& r : order) {
        write_line(out, base + r.off, r.len);
    }
    if (out.flush() != 0 || out.error()) {
        fail("Write error while ", "sorting");
    }
}

// The whole input is in memory: it goes back under the probe's name and is
// renamed over the input, so that a full disk cannot leave the input cut
// short. Where a rename cannot replace it (another file system) the input
// is written in place.
void write_single_load(SortState& s, std::vector<LineRef>& lines, std::vector<LineRef>& order) {
    const std::string staged = temp_name(1);
    dos::StreamPtr out = dos::open(staged, "w", s.limits.io_buffer);
    if (out) {
        try {
            write_load(s, *out, lines, order);
        } catch (const SortFailure&) {
            out.reset();
            dos::remove_file(staged);
            throw;
        }
        out.reset();
        if (dos::rename_file(staged, s.input) == 0) {
            return;
        }
        dos::remove_file(staged);
    }
    out = dos::open(s.input, "w", s.limits.io_buffer);
    if (!out) {
        fail("Can't create ", s.input);
    }
    s.input_overwritten = true;
    write_load(s, *out, lines, order);
}

// Run formation. Lines are stored from the start of the buffer upward, each
// followed by a terminator byte, while the offset table (offset_bytes per
// line) grows from the end downward; a load ends when fewer than two bytes
// are left between them. Returns true when the whole input fitted in the
// first load and went straight back into the input file.
bool form_runs(SortState& s) {
    dos::StreamPtr in = dos::open(s.input, "r", s.limits.io_buffer);
    if (!in) {
        fail("Can't open", s.input);
    }
    LineReader reader(*in, std::max<size_t>(s.limits.io_buffer, s.buffer_size) + 1);
    char* buf = s.buffer.get();
    const size_t size = s.buffer_size;
    const size_t entry = s.limits.offset_bytes;
    std::vector<LineRef> lines;
    std::vector<LineRef> order;
    size_t carry = 0; // the beginning of a line carried to the next load
    bool first_load = true;

    for (;;) {
        lines.clear();
        size_t start = 0; // where the line being read begins
        size_t text_end = carry;
        size_t carry_from = 0;
        bool ended = false;
        carry = 0;
        for (;;) {
            const size_t table = (lines.size() + 1) * entry; // with this line's entry
            if (size < text_end + table + 2) {
                break;
            }
            const size_t limit = size - text_end - table;
            bool newline = false;
            const size_t n = reader.read(buf + text_end, limit - 1, newline);
            if (s.progress != nullptr) {
                progress_read(*s.progress, n);
            }
            if (!newline) {
                if (reader.error()) {
                    fail("Read error on ", s.input);
                }
                if (n + 1 < limit) {
                    // The input ended with room to spare: a last line
                    // without its newline is a broken file.
                    if (n > 0 || text_end > start) {
                        fail("Incorrect file format", s.input);
                    }
                    ended = true;
                    break;
                }
                // Longer than the space left: carried to the next load,
                // unless it already fills the buffer from its start.
                if (start == 0) {
                    fail("File too large", s.input);
                }
                carry_from = start;
                carry = text_end + n - start;
                break;
            }
            text_end += n;
            const auto len = static_cast<uint32_t>(text_end - 1 - start);
            buf[text_end++] = '\0';
            lines.push_back({static_cast<uint32_t>(start), len});
            s.slot = std::max(s.slot, len + 2);
            start = text_end;
        }

        if (first_load && ended) {
            in.reset();
            write_single_load(s, lines, order);
            return true;
        }
        if (!lines.empty()) {
            if (s.runs > 0 && merge_order(s.buffer_size, s.slot, s.limits) < 2) {
                // A second run needs a merge, and L only grows: refuse now
                // rather than after writing every run.
                fail(kLinesTooLong, s.input);
            }
            const uint32_t index = s.temps.created() + 1;
            dos::StreamPtr out = s.temps.create(index);
            if (!out) {
                fail("Can't create ", temp_name(index));
            }
            write_load(s, *out, lines, order);
            ++s.runs;
        }
        if (ended) {
            return false;
        }
        if (carry > 0) {
            std::memmove(buf, buf + carry_from, carry);
        }
        first_load = false;
    }
}

// One input of a merge: its run, read line by line, and its current line.
struct MergeInput {
    dos::StreamPtr stream;
    std::unique_ptr<LineReader> reader;
    const char* text;
    size_t len;
    uint64_t key; // line_key of the current line
    uint32_t index;
};

// The next line of a run; false at the end of the run.
bool next_line(MergeInput& in, size_t slot) {
    switch (in.reader->next(in.text, in.len)) {
    case LineReader::Next::Line:
        if (in.len + 2 > slot) {
            // Longer than every line this sort read: not a run it wrote.
            fail("Read error on ", temp_name(in.index));
        }
        in.key = line_key(in.text, in.len);
        return true;
    case LineReader::Next::Unterminated:
        if (in.reader->error()) {
            fail("Read error on ", temp_name(in.index));
        }
        // The run was cut short when it was written.
        fail("Not enough free space on disk!");
    case LineReader::Next::End:
        break;
    }
    if (in.reader->error()) {
        fail("Read error on ", temp_name(in.index));
    }
    return false;
}

void merge(SortState& s, const MergeStep& step) {
    // Each input stands for a slot of L bytes and a stream buffer in the
    // merge order's reckoning; its reader holds a whole line at least.
    const size_t slot = s.slot;
    const size_t block = std::max<size_t>(s.limits.io_buffer, slot) + 1;
    std::vector<MergeInput> inputs;
    inputs.reserve(step.last - step.first + 1);
    for (uint32_t i = step.first; i <= step.last; ++i) {
        dos::StreamPtr st = dos::open(temp_name(i), "r", s.limits.io_buffer);
        if (!st) {
            fail("Can't open", temp_name(i));
        }
        auto reader = std::make_unique<LineReader>(*st, block);
        MergeInput in{std::move(st), std::move(reader), nullptr, 0, 0, i};
        if (next_line(in, slot)) {
            inputs.push_back(std::move(in));
        }
        // An empty run is closed and left out.
    }

    dos::StreamPtr out;
    if (step.target == 0) {
        out = dos::open(s.input, "w", s.limits.io_buffer);
        if (!out) {
            fail("Can't create ", s.input);
        }
        s.input_overwritten = true;
    } else {
        out = s.temps.create(step.target);
        if (!out) {
            fail("Can't create ", temp_name(step.target));
        }
    }

    // The ordered list of current lines, largest first: the smallest is
    // taken from the back and its successor put back by binary insertion.
    std::vector<size_t> list;
    list.reserve(inputs.size());
    auto insert = [&](size_t k) {
        const MergeInput& x = inputs[k];
        size_t lo = 0;
        size_t hi = list.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            const MergeInput& m = inputs[list[mid]];
            if (m.key != x.key ? m.key > x.key : compare_lines(m.text, m.len, x.text, x.len) > 0) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(lo), k);
    };
    for (size_t k = 0; k < inputs.size(); ++k) {
        insert(k);
    }
    while (!list.empty()) {
        const size_t k = list.back();
        list.pop_back();
        MergeInput& in = inputs[k];
        write_line(*out, in.text, in.len);
        if (out->error()) {
            break; // reported below; the rest cannot be written either
        }
        if (next_line(in, slot)) {
            insert(k);
        } else {
            in.reader.reset();
            in.stream.reset();
        }
    }
    if (out->flush() != 0 || out->error()) {
        fail("Write error while ", "merging");
    }
    out.reset();
    // Only a complete output lets its inputs go.
    for (uint32_t i = step.first; i <= step.last; ++i) {
        s.temps.remove(i);
    }
}

void allocate_buffer(SortState& s, const SortParams& params) {
    const uint64_t wanted = params.buffer_size != 0 ? params.buffer_size : dos::free_memory();
    s.buffer_size = static_cast<uint32_t>(std::min<uint64_t>(wanted, s.limits.max_buffer));
    if (s.buffer_size < s.limits.min_buffer) {
        fail("Cannot allocate sort buffer");
    }
    s.buffer.reset(new (std::nothrow) char[s.buffer_size]);
    if (!s.buffer) {
        fail("Cannot allocate sort buffer");
    }
}

} // namespace

SortResult sort_file(const std::string& name, const SortParams& params) {
    SortResult result;
    SortState s(name, params);
    s.slot = params.limits.first_slot;
    try {
        allocate_buffer(s, params);
        if (!s.temps.probe()) {
            fail("Can't locate temporary file");
        }
        const bool straight = form_runs(s);
        if (!straight) {
            const int nway = merge_order(s.buffer_size, s.slot, s.limits);
            result.stats.nway = nway;
            if (s.runs > 1 && nway < 2) {
                // The buffer cannot hold two inputs with lines this long.
                fail(kLinesTooLong, name);
            }
            for (const MergeStep& step : plan_merges(s.runs, nway)) {
                merge(s, step);
            }
        }
        s.temps.remove_all();
    } catch (const SortFailure& failure) {
        result.status = 255;
        result.message = failure.message;
        result.name = failure.name;
        // While the input is intact the temporary files are redundant; once
        // it has been overwritten they hold the lines it lost.
        if (!s.input_overwritten) {
            s.temps.remove_all();
        }
    }
    result.stats.buffer = s.buffer_size;
    result.stats.runs = s.runs;
    result.stats.slot = s.slot;
    result.stats.temp_files = s.temps.created();
    return result;
}

} // namespace orvsort
