// The planner's stored screen images (the BOOK OUTLINE, the SETUP screen,
// the help and template windows), written here as rows of text so that the
// layout can be read as it appears, and turned into the rows of (code page
// 437 character, attribute) pairs that show_screen puts on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScreenImage {
    int cols = 0;
    int rows = 0;
    std::vector<uint8_t> cells; // (character, attribute) pairs, row by row

    // Puts the image on the screen with its top-left corner at (col, row).
    void show(int col, int row) const;
};

// How each cell of an image is coloured: from its character and position
// (0-based within the image).
using AttrRule = uint8_t (*)(uint8_t ch, int col, int row);

// Builds an image from rows of UTF-8 text; each row is cut or padded with
// blanks to cols characters, missing rows are blank.
ScreenImage make_image(const std::vector<std::string>& rows, int cols, int nrows, AttrRule rule);

// A double frame across a row: left corner, fill and right corner, width
// characters in all, with a title centred in it.
std::string frame_row(const char* left, const char* fill, const char* right, int width,
                      const std::string& title = "");
// Repeats a UTF-8 character n times.
std::string repeat(const char* ch, int n);
// A row of a full-screen form between the side lines of its frame: the
// caption from column 3, then dots up to last_dot_col.
std::string caption_row(const std::string& caption, int last_dot_col);

// The colours of the full-screen forms: frame, captions and dot leaders on
// blue, the key bar's rows 24 and 25 black on light grey.
constexpr uint8_t kFrameAttr = 0x1B;   // light cyan on blue
constexpr uint8_t kCaptionAttr = 0x1F; // white on blue
constexpr uint8_t kLeaderAttr = 0x17;  // light grey on blue
constexpr uint8_t kBarAttr = 0x70;     // black on light grey
uint8_t form_attr(uint8_t ch, int col, int row);
