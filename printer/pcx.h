// PCX (ZSoft) picture files as the book printer reads them: the 128-byte
// header and the run-length-encoded scan lines, decoded from bytes in
// memory. Nothing here prints; the raster encoders turn the decoded lines
// into printer commands.
//
// Header fields used (little-endian words):
//   offset 0   byte   10 for a PCX file; anything else is not a picture
//   offset 8   word   image width in pixels  (the file's x-max, see below)
//   offset 10  word   image height in rows   (the file's y-max)
//   offset 65  byte   number of colour planes
//   offset 66  word   bytes per scan line and plane
// Example: "0a 05 01 01 | 00 00 00 00 | 3f 00 2f 00 ..." is a 64 x 48
// picture whose width and height words read 63 and 47.
//
// Scan lines follow the header, plane after plane for each row. A byte
// whose two top bits are set repeats the next byte (its low six bits give
// the count); any other byte stands for itself. "c5 ff" is five bytes 255.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t kPcxHeaderSize = 128;
// The printer keeps at most this many bytes of one scan line.
inline constexpr size_t kPcxKeptBytes = 400;

struct PcxHeader {
    // The words at offsets 8 and 10 are the file's largest x and y
    // coordinates, one less than the real size when the picture starts at
    // 0; they are taken as width and height all the same, so the last row
    // of a picture falls outside the rows to print unless a band reaches it.
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t planes = 0;
    uint16_t bytes_per_line = 0;
};

// Reads the header from the first bytes of a file. False when fewer than
// 128 bytes are given or byte 0 is not 10: the file is then no picture.
bool read_pcx_header(const uint8_t* data, size_t size, PcxHeader& header);

// The run-length decoder over the image data (the bytes after the header).
// A run may carry on into the next scan line or plane; what is left of it
// is kept here.
struct PcxDecoder {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    uint8_t run_byte = 0;
    unsigned run_left = 0;
};

PcxDecoder start_pcx_decoder(const uint8_t* image_data, size_t size);

// Decodes one scan line of one plane, bytes_per_line bytes. The first
// min(bytes_per_line, 400) bytes are stored into kept, inverted, so that a
// 1 bit is a dot to print (a 0 bit in the file prints black); kept may be
// null to skip a line. Returns false when the data ended before the line
// was complete; the bytes that were missing are stored as 0 (no dots).
bool decode_pcx_line(PcxDecoder& decoder, uint16_t bytes_per_line, uint8_t* kept);
