// Pictures as printer raster graphics: the resolution and page limits of
// each printer type, the size a picture is printed at, and the PCL and
// ESC/P command streams of a decoded PCX picture. Pure functions: bytes in,
// bytes out; the text printer sends the result with put_raw_byte.
//
//            mode 1    other    usable width   usable height
//   PCL      150 dpi   300 dpi  8 in           11 in        (types 2, 4)
//   ESC/P    120 dpi   240 dpi  8.5 in         11.5 in      (types 1, 3)
//
// A picture is printed at most 7 inches wide and 9 high (0 means that
// size). Rows go out in bands of 8:
//   PCL    ESC*t300R ESC*p168X ESC*r1A, per row ESC*b8W + 8 bytes, ESC*rB
//   ESC/P  per band ESC*3 <margin> zero columns, ESC*3 <width> columns
//          (bits 7..1 = rows 1..7 of the band), CR, ESC J 6
#pragma once

#include "printer/pcx.h"

#include <cstdint>
#include <string>
#include <vector>

// A size in inches as the user wrote it in a picture line ("3", "2.5"),
// kept as an exact decimal fraction units / scale, so that "2.3" inches
// make 23 characters and 690 dots, as a person reading the line expects.
struct Inches {
    int64_t units = 0;
    int64_t scale = 1;

    bool is_zero() const { return units == 0; }
    // The whole part (a resolution mode of "1.5" is mode 1).
    int64_t whole() const { return units / scale; }
    // inches x factor, truncated.
    int64_t times(int64_t factor) const { return units * factor / scale; }
    // Whether the size is above a whole number of inches.
    bool above(int64_t n) const { return units > n * scale; }
};

// Parses digits with an optional "." and fraction, starting at pos, and
// moves pos past them. Very long numbers saturate (a million inches is as
// good as any larger size: every use cuts it down).
Inches parse_inches(const std::string& text, size_t& pos);

enum class RasterLanguage { None, Pcl, EscP };

// The command language that prints pictures for a printer type: PCL for
// "2" and "4", ESC/P for "1" and "3", none for "0" and anything else.
RasterLanguage raster_language(const std::string& printer_type);

// How one picture is laid out on the printer.
struct PicturePlan {
    RasterLanguage language = RasterLanguage::None;
    int resolution = 0;    // dots per inch
    int usable_width = 0;  // dots
    int usable_height = 0; // dots
    int target_width = 0;  // dots
    int target_height = 0; // dots
    int rows_to_print = 0; // image rows, cut to the target height
    int printed_bytes = 0; // bytes of each scan line that are printed
    int crop_start = 0;    // first printed byte of the scan line
    int offset_width = 0;  // width that the PCL centring is computed from
    uint8_t planes = 0;
    uint16_t bytes_per_line = 0;
};

// Lays the picture out for the language and mode at the requested size
// (0 means 7 by 9 inches; larger sizes are cut to that). A picture wider
// than the target is cropped to its centre; a taller one is cut at the
// bottom. False for a picture that cannot be printed safely: no planes,
// no bytes per line, printed bytes outside the kept part of a scan line
// (wider than 400 bytes), or an ESC/P band wider than the paper.
bool plan_picture(RasterLanguage language, const Inches& width, const Inches& height,
                  const Inches& mode, const PcxHeader& header, PicturePlan& plan);

// Text lines that the rows of the picture take up on the page.
int picture_text_lines(const PicturePlan& plan, int rows_sent);

// The whole raster command stream of the picture, from the image data
// after the header. rows_sent counts whole bands of 8 rows. False when the
// data end before every row to print is complete (a truncated file); out is
// then not to be sent.
bool encode_picture(const PicturePlan& plan, const uint8_t* image_data, size_t size,
                    std::vector<uint8_t>& out, int& rows_sent);
