// Picture layout and the PCL and ESC/P raster command streams. Includes
// nothing of the suite beyond the PCX decoder, so that it can be built on
// its own (the fuzz target does).
#include "printer/raster.h"

#include <algorithm>
#include <cstdio>

namespace {

// Whole-inch digits stop adding once the value reaches this bound, while later digits are still
// skipped over: "12345678" reads as 1234567.
constexpr int64_t kMostWholeInches = 1000000;
constexpr int kMostFractionDigits = 9;
// A band is 8 rows. 3200 bytes is 8 rows of up to 400 kept bytes, and plan_picture never lets
// printed_bytes exceed that, so every band row fits.
constexpr int kBandRows = 8;
constexpr size_t kBandBytes = 3200;
// Largest picture, in inches.
constexpr int kMaxWidthInches = 7;
constexpr int kMaxHeightInches = 9;

// Copies the text without its terminating null.
void append(std::vector<uint8_t>& out, const char* text) {
    for (const char* p = text; *p != '\0'; ++p) {
        out.push_back(static_cast<uint8_t>(*p));
    }
}

void append_format(std::vector<uint8_t>& out, const char* fmt, unsigned value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, value);
    append(out, buf);
}

// ESC "*" m with a 16-bit little-endian column count.
void escp_graphics(std::vector<uint8_t>& out, uint8_t m, int columns) {
    out.push_back(27);
    out.push_back('*');
    out.push_back(m);
    out.push_back(static_cast<uint8_t>(columns & 0xFF));
    out.push_back(static_cast<uint8_t>((columns >> 8) & 0xFF));
}

// For PCL each of the 8 rows goes out as "ESC*b<n>W" followed by its n bytes. With printed_bytes
// 50, that is "\033*b50W" and 50 bytes, eight times.
void send_band(const PicturePlan& plan, const uint8_t* band, std::vector<uint8_t>& out) {
    const int bytes = plan.printed_bytes;
    if (plan.language == RasterLanguage::Pcl) {
        for (int r = 0; r < kBandRows; ++r) {
            append_format(out, "\033*b%uW", static_cast<unsigned>(bytes));
            out.insert(out.end(), band + r * bytes, band + (r + 1) * bytes);
        }
        return;
    }
    // ESC/P: one byte per dot column; rows 1 to 7 of the band are bits 7
    // to 1, bit 0 stays empty (the eighth row of the band is not printed).
    const uint8_t m = plan.resolution == 240 ? 3 : 1;
    // Centres the band: at 240 dpi the usable width is 2040 dots, so a 100-byte band of 800 dots
    // gets 620 blank columns before it. plan_picture rejects any ESC/P band wider than the usable
    // width, so the margin is never negative.
    const int band_width = bytes * 8;
    const int margin = (plan.usable_width - band_width) / 2;
    escp_graphics(out, m, margin);
    out.insert(out.end(), static_cast<size_t>(margin), 0);
    escp_graphics(out, m, band_width);
    for (int c = 0; c < band_width; ++c) {
        uint8_t column = 0;
        // The leftmost dot of each byte is bit 7; column c reads bit 7 - c%8 of its byte in each
        // row.
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (c % 8));
        for (int r = 0; r < 7; ++r) {
            if ((band[r * bytes + c / 8] & mask) != 0) {
                column = static_cast<uint8_t>(column | (0x80 >> r));
            }
        }
        out.push_back(column);
    }
    // A carriage return, then ESC J to feed the paper: 6 at 240 dpi, 12 at 120 dpi.
    out.push_back('\r');
    out.push_back(27);
    out.push_back('J');
    out.push_back(plan.resolution == 240 ? 6 : 12);
}

} // namespace

// Reads digits from pos and leaves pos on the first character it does not use. With no digits, it
// returns a default-constructed value. "7.25" gives units 725, with scale multiplied by 10 twice;
// fraction digits after the ninth are skipped.
Inches parse_inches(const std::string& text, size_t& pos) {
    Inches v;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        if (v.units < kMostWholeInches) {
            v.units = v.units * 10 + (text[pos] - '0');
        }
        ++pos;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (digits < kMostFractionDigits) {
                v.units = v.units * 10 + (text[pos] - '0');
                v.scale *= 10;
                ++digits;
            }
            ++pos;
        }
    }
    return v;
}

// Printer types "2" and "4" are PCL, "1" and "3" are ESC/P; any other type gives None, and
// plan_picture then refuses the picture.
RasterLanguage raster_language(const std::string& printer_type) {
    if (printer_type == "2" || printer_type == "4") {
        return RasterLanguage::Pcl;
    }
    if (printer_type == "1" || printer_type == "3") {
        return RasterLanguage::EscP;
    }
    return RasterLanguage::None;
}

bool plan_picture(RasterLanguage language, const Inches& width, const Inches& height,
                  const Inches& mode, const PcxHeader& header, PicturePlan& plan) {
    plan = PicturePlan{};
    plan.language = language;
    // A mode whose whole part is 1 picks the lower resolution: 150 for PCL, 120 for ESC/P.
    const bool low = mode.whole() == 1;
    if (language == RasterLanguage::Pcl) {
        plan.resolution = low ? 150 : 300;
        plan.usable_width = 8 * plan.resolution;
        plan.usable_height = 11 * plan.resolution;
    } else if (language == RasterLanguage::EscP) {
        plan.resolution = low ? 120 : 240;
        plan.usable_width = 17 * plan.resolution / 2;
        plan.usable_height = 23 * plan.resolution / 2;
    } else {
        return false;
    }
    // A zero size, or one above the largest, takes the largest. At 300 dpi a width of 3.5 gives
    // 1050 dots and a width of 0 gives 2100.
    plan.target_width = width.is_zero() || width.above(kMaxWidthInches)
                            ? kMaxWidthInches * plan.resolution
                            : static_cast<int>(width.times(plan.resolution));
    plan.target_height = height.is_zero() || height.above(kMaxHeightInches)
                             ? kMaxHeightInches * plan.resolution
                             : static_cast<int>(height.times(plan.resolution));
    plan.planes = header.planes;
    plan.bytes_per_line = header.bytes_per_line;
    // The targets are already filled in when a header without planes or line bytes makes this
    // return false.
    if (header.planes == 0 || header.bytes_per_line == 0) {
        return false;
    }
    plan.rows_to_print = header.height < plan.target_height ? header.height : plan.target_height;
    // A picture wider than the target is cropped to a centred window of whole bytes. With 320
    // bytes per line and a 2100-dot target, 263 bytes are printed, starting at byte 160 - 131 =
    // 29.
    if (header.width > plan.target_width) {
        plan.printed_bytes = (plan.target_width + 7) / 8;
        plan.crop_start = header.bytes_per_line / 2 - plan.printed_bytes / 2;
        plan.offset_width = plan.target_width;
    } else {
        plan.printed_bytes = header.bytes_per_line;
        plan.crop_start = 0;
        // offset_width is what the PCL preamble centres on.
        plan.offset_width = header.width;
    }
    // Only the first 400 bytes of a scan line are kept; a crop that
    // reaches past them, or past the line itself, would print bytes that
    // the file never gave.
    const int kept = header.bytes_per_line < kPcxKeptBytes ? header.bytes_per_line
                                                           : static_cast<int>(kPcxKeptBytes);
    if (plan.crop_start < 0 || plan.crop_start + plan.printed_bytes > kept) {
        return false;
    }
    if (language == RasterLanguage::EscP && plan.printed_bytes * 8 > plan.usable_width) {
        return false;
    }
    return true;
}

// A text line is resolution/6 rows: at 300 dpi, 400 rows sent make 8 lines. The zero check covers
// a plan with no resolution.
int picture_text_lines(const PicturePlan& plan, int rows_sent) {
    const int rows_per_line = plan.resolution / 6;
    return rows_per_line == 0 ? 0 : rows_sent / rows_per_line;
}

// out and rows_sent are reset first, so a false return leaves out empty and rows_sent at 0.
bool encode_picture(const PicturePlan& plan, const uint8_t* image_data, size_t size,
                    std::vector<uint8_t>& out, int& rows_sent) {
    out.clear();
    rows_sent = 0;
    if (plan.language == RasterLanguage::None || plan.planes == 0 || plan.bytes_per_line == 0) {
        return false;
    }
    const bool pcl = plan.language == RasterLanguage::Pcl;
    if (pcl) {
        // At 300 dpi with a usable width of 2400 and offset_width 1050, the position is 675. At
        // 150 dpi with 1200 and 600, it is 2 x 300 = 600.
        append_format(out, "\033*t%uR", static_cast<unsigned>(plan.resolution));
        // The horizontal position is in 300ths of an inch whatever the
        // resolution; it centres the picture on the usable width.
        append_format(out, "\033*p%uX",
                      static_cast<unsigned>((300 / plan.resolution) *
                                            ((plan.usable_width - plan.offset_width) / 2)));
        append(out, "\033*r1A");
    }
    PcxDecoder decoder = start_pcx_decoder(image_data, size);
    std::vector<uint8_t> band(kBandBytes);
    std::vector<uint8_t> line(kPcxKeptBytes);
    const int bytes = plan.printed_bytes;
    int row = 0;
    // Whole bands are sent, so the last band can run up to 7 rows past rows_to_print. For example,
    // 100 rows to print send 13 bands, 104 rows.
    while (row < plan.rows_to_print && row < plan.target_height && row < plan.usable_height) {
        std::fill(band.begin(), band.end(), 0);
        for (int r = 0; r < kBandRows; ++r) {
            bool complete = decode_pcx_line(decoder, plan.bytes_per_line, line.data());
            // Only the first plane is printed. The other planes are still decoded so that the next
            // row starts at the right data.
            for (int p = 1; p < plan.planes; ++p) {
                complete = decode_pcx_line(decoder, plan.bytes_per_line, nullptr) && complete;
            }
            // Rows past the rows to print fill up the last band; a file
            // that ends among them leaves them empty.
            if (!complete && row + r < plan.rows_to_print) {
                out.clear();
                return false;
            }
            // The decoder stores zeros for missing bytes, so filler rows past the end of the file
            // copy as blank rows.
            std::copy(line.begin() + plan.crop_start, line.begin() + plan.crop_start + bytes,
                      band.begin() + r * bytes);
        }
        send_band(plan, band.data(), out);
        row += kBandRows;
    }
    if (pcl) {
        // Ends the PCL raster graphics that "\033*r1A" started.
        append(out, "\033*rB");
    }
    // rows_sent is always a multiple of 8.
    rows_sent = row;
    return true;
}
