// PCX decoding and the raster command streams: headers and run-length codes
// (tables of made-up bytes), pictures made by ImageMagick and Netpbm decoded
// against their known patterns, picture layout per printer type and mode,
// exact PCL and ESC/P bytes of small pictures, and damaged files.
#include "printer/pcx.h"
#include "printer/raster.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes load_picture(const std::string& name) {
    const std::string s =
        orvtest::read_file(orvtest::source_dir() + "/tests/data/pictures/" + name);
    return Bytes(s.begin(), s.end());
}

// A 128-byte header with the fields the printer reads.
Bytes header(uint16_t width, uint16_t height, uint8_t planes, uint16_t bytes_per_line) {
    Bytes h(kPcxHeaderSize, 0);
    h[0] = 10;
    h[1] = 5;
    h[2] = 1;
    h[3] = 1;
    h[8] = static_cast<uint8_t>(width & 0xFF);
    h[9] = static_cast<uint8_t>(width >> 8);
    h[10] = static_cast<uint8_t>(height & 0xFF);
    h[11] = static_cast<uint8_t>(height >> 8);
    h[65] = planes;
    h[66] = static_cast<uint8_t>(bytes_per_line & 0xFF);
    h[67] = static_cast<uint8_t>(bytes_per_line >> 8);
    return h;
}

// The decoded (inverted) bytes of a row: bit 7 of byte 0 is pixel 0; a 1
// is a dot. dot(x) tells whether pixel x prints.
Bytes dots_row(int bytes, const std::function<bool(int)>& dot) {
    Bytes row(static_cast<size_t>(bytes), 0);
    for (int x = 0; x < bytes * 8; ++x) {
        if (dot(x)) {
            row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    return row;
}

// Decodes every row of every plane of a picture file.
std::vector<std::vector<Bytes>> decode_all(const Bytes& file, int rows) {
    PcxHeader h;
    EXPECT_TRUE(read_pcx_header(file.data(), file.size(), h));
    PcxDecoder d = start_pcx_decoder(file.data() + kPcxHeaderSize, file.size() - kPcxHeaderSize);
    std::vector<std::vector<Bytes>> out;
    for (int y = 0; y < rows; ++y) {
        std::vector<Bytes> planes;
        for (int p = 0; p < h.planes; ++p) {
            Bytes line(kPcxKeptBytes, 0xEE);
            EXPECT_TRUE(decode_pcx_line(d, h.bytes_per_line, line.data())) << "row " << y;
            line.resize(h.bytes_per_line);
            planes.push_back(line);
        }
        out.push_back(planes);
    }
    return out;
}

Inches inches(const std::string& text) {
    size_t pos = 0;
    return parse_inches(text, pos);
}

std::string escaped(const Bytes& b) {
    std::string s;
    char buf[8];
    for (uint8_t c : b) {
        if (c >= 32 && c < 127 && c != '\\') {
            s += static_cast<char>(c);
        } else {
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            s += buf;
        }
    }
    return s;
}

void append(Bytes& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
}

// ---------------------------------------------------------------------------
// Header

TEST(PcxHeader, ReadsTheFieldsThePrinterUses) {
    const Bytes file = load_picture("CHECKER.PCX");
    PcxHeader h;
    ASSERT_TRUE(read_pcx_header(file.data(), file.size(), h));
    // The words are the largest coordinates, one less than 64 x 48.
    EXPECT_EQ(h.width, 63);
    EXPECT_EQ(h.height, 47);
    EXPECT_EQ(h.planes, 1);
    EXPECT_EQ(h.bytes_per_line, 8);
}

TEST(PcxHeader, RefusesShortFilesAndOtherFormats) {
    struct Case {
        const char* id;
        Bytes bytes;
        bool ok;
    };
    Bytes wrong_id = header(7, 7, 1, 2);
    wrong_id[0] = 9;
    Bytes short_one = header(7, 7, 1, 2);
    short_one.resize(127);
    const Case cases[] = {
        {"H1 header alone", header(7, 7, 1, 2), true}, {"H2 one byte short", short_one, false},
        {"H3 byte 0 not 10", wrong_id, false},         {"H4 empty", Bytes{}, false},
        {"H5 only the id byte", Bytes{10}, false},
    };
    for (const Case& c : cases) {
        PcxHeader h;
        EXPECT_EQ(read_pcx_header(c.bytes.data(), c.bytes.size(), h), c.ok) << c.id;
    }
}

// ---------------------------------------------------------------------------
// Run-length decoding

TEST(PcxDecode, LiteralsAndRunsTable) {
    struct Case {
        const char* id;
        Bytes data;
        uint16_t bytes_per_line;
        Bytes expected; // decoded and inverted
        bool complete;
    };
    const Case cases[] = {
        {"D1 literals", {0x00, 0x0F, 0xBF}, 3, {0xFF, 0xF0, 0x40}, true},
        {"D2 run of three", {0xC3, 0x0F}, 3, {0xF0, 0xF0, 0xF0}, true},
        {"D3 byte with top bits as run of one", {0xC1, 0xC0, 0x01}, 2, {0x3F, 0xFE}, true},
        {"D4 run of 63", {0xFF, 0x00}, 63, Bytes(63, 0xFF), true},
        {"D5 count 0 repeats nothing", {0xC0, 0x55, 0x01, 0x02}, 2, {0xFE, 0xFD}, true},
        {"D6 data end mid-line", {0x01}, 3, {0xFE, 0x00, 0x00}, false},
        {"D7 run code as last byte", {0x01, 0xC4}, 3, {0xFE, 0x00, 0x00}, false},
        {"D8 run longer than the line", {0xC5, 0x00}, 2, {0xFF, 0xFF}, true},
        {"D9 no data", {}, 2, {0x00, 0x00}, false},
    };
    for (const Case& c : cases) {
        PcxDecoder d = start_pcx_decoder(c.data.data(), c.data.size());
        Bytes kept(kPcxKeptBytes, 0xEE);
        EXPECT_EQ(decode_pcx_line(d, c.bytes_per_line, kept.data()), c.complete) << c.id;
        kept.resize(c.expected.size());
        EXPECT_EQ(kept, c.expected) << c.id;
    }
}

TEST(PcxDecode, RunCarriesOnIntoTheNextLine) {
    // Some writers let a run cross the end of a scan line; the rest of it
    // starts the next line.
    const Bytes data = {0xC5, 0x00, 0x0F};
    PcxDecoder d = start_pcx_decoder(data.data(), data.size());
    Bytes a(kPcxKeptBytes), b(kPcxKeptBytes), c(kPcxKeptBytes);
    EXPECT_TRUE(decode_pcx_line(d, 2, a.data()));
    EXPECT_TRUE(decode_pcx_line(d, 2, b.data()));
    EXPECT_TRUE(decode_pcx_line(d, 2, c.data()));
    EXPECT_EQ(Bytes(a.begin(), a.begin() + 2), (Bytes{0xFF, 0xFF}));
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 2), (Bytes{0xFF, 0xFF}));
    EXPECT_EQ(c[0], 0xFF);
    EXPECT_EQ(c[1], 0xF0);
}

TEST(PcxDecode, KeepsAtMost400BytesButReadsTheWholeLine) {
    // 500 bytes of 0x00 (runs of 50) then one literal 0x0F on the next line.
    Bytes data;
    for (int i = 0; i < 10; ++i) {
        data.push_back(0xC0 | 50);
        data.push_back(0x00);
    }
    data.push_back(0x0F);
    PcxDecoder d = start_pcx_decoder(data.data(), data.size());
    Bytes kept(kPcxKeptBytes + 8, 0xEE);
    EXPECT_TRUE(decode_pcx_line(d, 500, kept.data()));
    EXPECT_EQ(kept[399], 0xFF);
    EXPECT_EQ(kept[400], 0xEE) << "nothing is written past the 400 kept bytes";
    EXPECT_TRUE(decode_pcx_line(d, 1, kept.data()));
    EXPECT_EQ(kept[0], 0xF0);
}

TEST(PcxDecode, SkippedLinesAreConsumed) {
    const Bytes data = {0xC2, 0x00, 0x12, 0x34};
    PcxDecoder d = start_pcx_decoder(data.data(), data.size());
    EXPECT_TRUE(decode_pcx_line(d, 2, nullptr));
    Bytes kept(kPcxKeptBytes);
    EXPECT_TRUE(decode_pcx_line(d, 2, kept.data()));
    EXPECT_EQ(kept[0], 0xED);
    EXPECT_EQ(kept[1], 0xCB);
}

// ---------------------------------------------------------------------------
// Pictures made by real tools

TEST(PcxPictures, ImageMagickCheckerboard) {
    // 64 x 48, squares of 15: black when x/15 + y/15 is even; the file has
    // the 48th row too, beyond the height word's 47.
    const auto rows = decode_all(load_picture("CHECKER.PCX"), 48);
    for (int y = 0; y < 48; ++y) {
        const Bytes want = dots_row(8, [y](int x) { return (x / 15 + y / 15) % 2 == 0; });
        ASSERT_EQ(rows[static_cast<size_t>(y)][0], want) << "row " << y;
    }
}

TEST(PcxPictures, NetpbmOddBytesPerLine) {
    // 20 x 10 in 3 bytes per line; the 4 padding bits are 0 in the file,
    // so they print as dots.
    const auto rows = decode_all(load_picture("SMALL.PCX"), 10);
    for (int y = 0; y < 10; ++y) {
        const Bytes want = dots_row(3, [y](int x) { return x >= 20 || (x / 5 + y / 5) % 2 == 0; });
        ASSERT_EQ(rows[static_cast<size_t>(y)][0], want) << "row " << y;
    }
}

TEST(PcxPictures, NetpbmFourPlaneColour) {
    // Colour index 5 (planes 0 and 2) where x/5 + y/5 is even, index 10
    // (planes 1 and 3) elsewhere. Plane 0 is the one that prints.
    const auto rows = decode_all(load_picture("COLOUR4.PCX"), 20);
    for (int y = 0; y < 20; ++y) {
        auto index5 = [y](int x) { return x < 40 && (x / 5 + y / 5) % 2 == 0; };
        auto index10 = [y](int x) { return x < 40 && (x / 5 + y / 5) % 2 == 1; };
        // Decoded bytes are inverted: a set plane bit is no dot.
        ASSERT_EQ(rows[y][0], dots_row(5, [&](int x) { return !index5(x); })) << "row " << y;
        ASSERT_EQ(rows[y][1], dots_row(5, [&](int x) { return !index10(x); })) << "row " << y;
        ASSERT_EQ(rows[y][2], dots_row(5, [&](int x) { return !index5(x); })) << "row " << y;
        ASSERT_EQ(rows[y][3], dots_row(5, [&](int x) { return !index10(x); })) << "row " << y;
    }
}

TEST(PcxPictures, ImageMagickFourPlanesOfEightBits) {
    // RGBA, one byte per pixel and plane: red 255 where x/4 + y/4 is even.
    const auto rows = decode_all(load_picture("RGBA.PCX"), 16);
    for (int y = 0; y < 16; ++y) {
        Bytes red(32), green(32, 0x80), blue(32), alpha(32, 0x33);
        for (int x = 0; x < 32; ++x) {
            red[x] = (x / 4 + y / 4) % 2 == 0 ? 0x00 : 0xFF;
            blue[x] = static_cast<uint8_t>(~(x * 8));
        }
        ASSERT_EQ(rows[y][0], red) << "row " << y;
        ASSERT_EQ(rows[y][1], green) << "row " << y;
        ASSERT_EQ(rows[y][2], blue) << "row " << y;
        ASSERT_EQ(rows[y][3], alpha) << "row " << y;
    }
}

// ---------------------------------------------------------------------------
// Picture layout

TEST(PictureSizes, ParseInches) {
    struct Case {
        const char* text;
        int64_t times10;
        int64_t times300;
        size_t end;
    };
    const Case cases[] = {
        {"3", 30, 900, 1},   {"2.5x", 25, 750, 3},     {"2.3", 23, 690, 3},       {"0.1", 1, 30, 3},
        {"7.", 70, 2100, 2}, {"12.75 ", 127, 3825, 5}, {"0.003333334", 0, 1, 11},
    };
    for (const Case& c : cases) {
        size_t pos = 0;
        const Inches v = parse_inches(c.text, pos);
        EXPECT_EQ(v.times(10), c.times10) << c.text;
        EXPECT_EQ(v.times(300), c.times300) << c.text;
        EXPECT_EQ(pos, c.end) << c.text;
    }
    size_t pos = 0;
    const Inches huge = parse_inches(std::string(40, '9') + "." + std::string(40, '9'), pos);
    EXPECT_EQ(pos, 81u);
    EXPECT_TRUE(huge.above(7));
}

TEST(PictureSizes, PlanPerPrinterAndMode) {
    struct Case {
        const char* id;
        RasterLanguage language;
        const char* width;
        const char* height;
        const char* mode;
        PcxHeader header;
        int resolution, usable_width, target_width, target_height, rows, printed, crop, offset;
    };
    const PcxHeader small{19, 9, 1, 3};
    const PcxHeader checker{63, 47, 1, 8};
    const PcxHeader tall{100, 5000, 1, 13};
    const PcxHeader wide{3199, 10, 1, 400};
    const Case cases[] = {
        {"P1 PCL default size", RasterLanguage::Pcl, "0", "0", "0", small, 300, 2400, 2100, 2700, 9,
         3, 0, 19},
        {"P2 PCL mode 1", RasterLanguage::Pcl, "0", "0", "1", small, 150, 1200, 1050, 1350, 9, 3, 0,
         19},
        {"P3 ESC/P default", RasterLanguage::EscP, "0", "0", "0", small, 240, 2040, 1680, 2160, 9,
         3, 0, 19},
        {"P4 ESC/P mode 1", RasterLanguage::EscP, "0", "0", "1", small, 120, 1020, 840, 1080, 9, 3,
         0, 19},
        {"P5 sizes above 7 x 9 cut", RasterLanguage::Pcl, "12", "20", "2", small, 300, 2400, 2100,
         2700, 9, 3, 0, 19},
        {"P6 wider than target: centre crop", RasterLanguage::Pcl, "0.1", "0.1", "0", checker, 300,
         2400, 30, 30, 30, 4, 2, 30},
        {"P7 taller than target: cut", RasterLanguage::EscP, "1", "2", "1.5", tall, 120, 1020, 120,
         240, 240, 13, 0, 100},
        {"P8 wide, crop within 400 bytes", RasterLanguage::Pcl, "7", "1", "0", wide, 300, 2400,
         2100, 300, 10, 263, 69, 2100},
    };
    for (const Case& c : cases) {
        PicturePlan p;
        ASSERT_TRUE(plan_picture(c.language, inches(c.width), inches(c.height), inches(c.mode),
                                 c.header, p))
            << c.id;
        EXPECT_EQ(p.resolution, c.resolution) << c.id;
        EXPECT_EQ(p.usable_width, c.usable_width) << c.id;
        EXPECT_EQ(p.target_width, c.target_width) << c.id;
        EXPECT_EQ(p.target_height, c.target_height) << c.id;
        EXPECT_EQ(p.rows_to_print, c.rows) << c.id;
        EXPECT_EQ(p.printed_bytes, c.printed) << c.id;
        EXPECT_EQ(p.crop_start, c.crop) << c.id;
        EXPECT_EQ(p.offset_width, c.offset) << c.id;
    }
}

TEST(PictureSizes, UnprintableHeadersTable) {
    struct Case {
        const char* id;
        RasterLanguage language;
        PcxHeader header;
        const char* width;
    };
    const Case cases[] = {
        {"U1 zero planes", RasterLanguage::Pcl, {63, 47, 0, 8}, "0"},
        {"U2 zero bytes per line", RasterLanguage::Pcl, {63, 47, 1, 0}, "0"},
        {"U3 line longer than 400 bytes, not cropped", RasterLanguage::Pcl, {100, 47, 1, 401}, "0"},
        {"U4 crop past the 400 kept bytes", RasterLanguage::Pcl, {65535, 10, 1, 1000}, "0"},
        {"U5 crop past a short line", RasterLanguage::Pcl, {65535, 10, 1, 2}, "0"},
        {"U6 ESC/P band wider than the paper", RasterLanguage::EscP, {100, 10, 1, 300}, "0"},
        {"U7 printer type without pictures", RasterLanguage::None, {63, 47, 1, 8}, "0"},
    };
    for (const Case& c : cases) {
        PicturePlan p;
        EXPECT_FALSE(
            plan_picture(c.language, inches(c.width), inches("0"), inches("0"), c.header, p))
            << c.id;
    }
}

// ---------------------------------------------------------------------------
// Exact command streams

struct SmallPicture : ::testing::Test {
    Bytes file = load_picture("SMALL.PCX");
    PcxHeader h;
    void SetUp() override { ASSERT_TRUE(read_pcx_header(file.data(), file.size(), h)); }

    Bytes encode(RasterLanguage language, const char* mode, int& rows_sent) {
        PicturePlan plan;
        EXPECT_TRUE(plan_picture(language, inches("1"), inches("1"), inches(mode), h, plan));
        Bytes out;
        EXPECT_TRUE(encode_picture(plan, file.data() + kPcxHeaderSize, file.size() - kPcxHeaderSize,
                                   out, rows_sent));
        return out;
    }
};

// The 20 x 10 picture's rows as printed: dots where x/5 + y/5 is even and
// in the padding; rows 10 to 15 of the second band are past the data.
const Bytes kRowA = {0xF8, 0x3E, 0x0F}; // rows 0-4
const Bytes kRowB = {0x07, 0xC1, 0xFF}; // rows 5-9
const Bytes kRowNone = {0x00, 0x00, 0x00};

TEST_F(SmallPicture, PclBytes) {
    int rows_sent = 0;
    const Bytes out = encode(RasterLanguage::Pcl, "0", rows_sent);
    Bytes want;
    // 300 dpi; the picture's width word is 19, centred on 2400 dots:
    // (2400 - 19) / 2 = 1190 in 300ths of an inch.
    append(want, "\033*t300R\033*p1190X\033*r1A");
    for (int y = 0; y < 16; ++y) {
        append(want, "\033*b3W");
        const Bytes& row = y < 5 ? kRowA : y < 10 ? kRowB : kRowNone;
        want.insert(want.end(), row.begin(), row.end());
    }
    append(want, "\033*rB");
    EXPECT_EQ(escaped(out), escaped(want));
    EXPECT_EQ(rows_sent, 16);
}

TEST_F(SmallPicture, PclLowResolutionOffsetIsIn300ths) {
    int rows_sent = 0;
    const Bytes out = encode(RasterLanguage::Pcl, "1", rows_sent);
    // 150 dpi: 2 x ((1200 - 19) / 2) = 2 x 590.
    const std::string head = "\033*t150R\033*p1180X\033*r1A";
    ASSERT_GE(out.size(), head.size());
    EXPECT_EQ(escaped(Bytes(out.begin(), out.begin() + head.size())),
              escaped(Bytes(head.begin(), head.end())));
}

// One ESC/P band: margin columns, then the picture's columns.
Bytes escp_band(uint8_t m, int margin, const Bytes& columns, uint8_t feed) {
    Bytes b = {27, '*', m, static_cast<uint8_t>(margin & 0xFF), static_cast<uint8_t>(margin >> 8)};
    b.insert(b.end(), static_cast<size_t>(margin), 0);
    const auto n = static_cast<int>(columns.size());
    b.insert(b.end(), {27, '*', m, static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8)});
    b.insert(b.end(), columns.begin(), columns.end());
    b.insert(b.end(), {'\r', 27, 'J', feed});
    return b;
}

// Column bytes of the two bands: bits 7 to 1 are rows 1 to 7 of the band.
// Band 1: rows 0-4 (bits 7-3) pattern A, rows 5-6 (bits 2-1) pattern B.
// Band 2: rows 8-9 (bits 7-6) pattern B, the rest past the data.
Bytes escp_columns(int band) {
    Bytes cols;
    for (int x = 0; x < 24; ++x) {
        const bool a = x >= 20 || (x / 5) % 2 == 0;
        const bool b = x >= 20 || (x / 5) % 2 == 1;
        uint8_t c = 0;
        if (band == 0) {
            c = static_cast<uint8_t>((a ? 0xF8 : 0) | (b ? 0x06 : 0));
        } else {
            c = b ? 0xC0 : 0;
        }
        cols.push_back(c);
    }
    return cols;
}

TEST_F(SmallPicture, EscpBytes240) {
    int rows_sent = 0;
    const Bytes out = encode(RasterLanguage::EscP, "0", rows_sent);
    // 8.5 inches at 240 dpi = 2040 columns; the band is 24 dots wide:
    // (2040 - 24) / 2 = 1008 = 0x03F0 margin columns.
    Bytes want = escp_band(3, 1008, escp_columns(0), 6);
    const Bytes second = escp_band(3, 1008, escp_columns(1), 6);
    want.insert(want.end(), second.begin(), second.end());
    EXPECT_EQ(escaped(out), escaped(want));
    EXPECT_EQ(out[3], 0xF0);
    EXPECT_EQ(out[4], 0x03);
    EXPECT_EQ(escp_columns(0)[0], 0xF8);
    EXPECT_EQ(escp_columns(0)[5], 0x06);
    EXPECT_EQ(escp_columns(0)[20], 0xFE);
    EXPECT_EQ(rows_sent, 16);
}

TEST_F(SmallPicture, EscpBytes120) {
    int rows_sent = 0;
    const Bytes out = encode(RasterLanguage::EscP, "1", rows_sent);
    // 1020 columns: (1020 - 24) / 2 = 498; ESC * 1 and a feed of 12.
    Bytes want = escp_band(1, 498, escp_columns(0), 12);
    const Bytes second = escp_band(1, 498, escp_columns(1), 12);
    want.insert(want.end(), second.begin(), second.end());
    EXPECT_EQ(escaped(out), escaped(want));
}

TEST(PictureEncode, WidePictureIsCroppedToItsCentre) {
    // The checkerboard at 0.1 inch (30 dots) at 300 dpi: 4 bytes from byte
    // 8/2 - 4/2 = 2, rows cut to 30 and filled up to whole bands (32).
    const Bytes file = load_picture("CHECKER.PCX");
    PcxHeader h;
    ASSERT_TRUE(read_pcx_header(file.data(), file.size(), h));
    PicturePlan plan;
    ASSERT_TRUE(
        plan_picture(RasterLanguage::Pcl, inches("0.1"), inches("0.1"), inches("0"), h, plan));
    Bytes out;
    int rows_sent = 0;
    ASSERT_TRUE(encode_picture(plan, file.data() + kPcxHeaderSize, file.size() - kPcxHeaderSize,
                               out, rows_sent));
    Bytes want;
    append(want, "\033*t300R\033*p1185X\033*r1A");
    for (int y = 0; y < 32; ++y) {
        append(want, "\033*b4W");
        const Bytes row = dots_row(8, [y](int x) { return (x / 15 + y / 15) % 2 == 0; });
        want.insert(want.end(), row.begin() + 2, row.begin() + 6);
    }
    append(want, "\033*rB");
    EXPECT_EQ(escaped(out), escaped(want));
    EXPECT_EQ(rows_sent, 32);
    EXPECT_EQ(picture_text_lines(plan, rows_sent), 0);
}

TEST(PictureEncode, TextLinesPerResolution) {
    PicturePlan plan;
    plan.resolution = 300;
    EXPECT_EQ(picture_text_lines(plan, 2704), 54);
    plan.resolution = 240;
    EXPECT_EQ(picture_text_lines(plan, 80), 2);
    plan.resolution = 120;
    EXPECT_EQ(picture_text_lines(plan, 56), 2);
    plan.resolution = 150;
    EXPECT_EQ(picture_text_lines(plan, 24), 0);
}

TEST(PictureEncode, DamagedDataTable) {
    struct Case {
        const char* id;
        Bytes file;
        bool ok;
    };
    const Bytes good = load_picture("CHECKER.PCX");
    Bytes cut_in_rows(good.begin(), good.begin() + 600);
    // ImageMagick puts a 256-colour palette after the 48 rows of 12 bytes;
    // the rows end at 128 + 576.
    Bytes cut_in_last_band(good.begin(), good.begin() + 128 + 576 - 5);
    Bytes tall = header(7, 60000, 1, 1);
    tall.insert(tall.end(), {0xFF, 0x00}); // 63 rows, then nothing
    Bytes many_planes = header(7, 5, 255, 1);
    many_planes.insert(many_planes.end(), {0xFF, 0x00, 0xFF, 0x00});
    Bytes exact = header(7, 8, 1, 1);
    exact.insert(exact.end(), 8, 0x3F);
    const Case cases[] = {
        {"E1 whole file", good, true},
        {"E2 cut inside the rows to print", cut_in_rows, false},
        // The 48th row (beyond the height word) is in the last band; a
        // file that ends there still prints, the missing dots left empty.
        {"E3 cut in the last band only", cut_in_last_band, true},
        {"E4 absurd height, data for 63 rows", tall, false},
        {"E5 255 planes, data for a fraction of one row", many_planes, false},
        {"E6 exactly the rows to print", exact, true},
        {"E7 header alone", header(7, 8, 1, 1), false},
    };
    for (const Case& c : cases) {
        PcxHeader h;
        ASSERT_TRUE(read_pcx_header(c.file.data(), c.file.size(), h)) << c.id;
        PicturePlan plan;
        ASSERT_TRUE(
            plan_picture(RasterLanguage::EscP, inches("0"), inches("0"), inches("0"), h, plan))
            << c.id;
        Bytes out;
        int rows_sent = -1;
        EXPECT_EQ(encode_picture(plan, c.file.data() + kPcxHeaderSize,
                                 c.file.size() - kPcxHeaderSize, out, rows_sent),
                  c.ok)
            << c.id;
        if (!c.ok) {
            EXPECT_TRUE(out.empty()) << c.id;
        }
    }
}

} // namespace
