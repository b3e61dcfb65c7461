// The progress display of ORVSORT's argument 2: a 16-bit line counter drawn
// in binary with the two smiling faces of the code page, beside the cursor.
#include "platform/console.h"
#include "sort/external_sort.h"

namespace orvsort {

void progress_read(Progress& progress, size_t chars) {
    if (progress.interval <= 0) {
        return;
    }
    // The final read of 0 characters is a multiple of every interval, so the
    // last count is always shown.
    if (chars % static_cast<size_t>(progress.interval) == 0) {
        draw_counter(progress.counter);
    }
    if (chars > 0) {
        ++progress.counter;
    }
}

void draw_counter(uint16_t counter) {
    constexpr uint8_t kOne = 2;  // filled face
    constexpr uint8_t kZero = 1; // open face
    const int row = con::cursor_row();
    int col = con::cursor_col() - 8;
    if (col < 0) {
        col = 0;
    }
    const uint8_t attribute = con::text_attr();
    for (int bit = 15; bit >= 0 && col < con::kCols; --bit, ++col) {
        con::cell(col, row) = {(counter >> bit) & 1 ? kOne : kZero, attribute};
    }
    // Written straight into the cells: the cursor never moved.
    con::refresh();
}

} // namespace orvsort
