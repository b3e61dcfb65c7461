// PCX header and run-length decoding for picture printing. Works on bytes
// in memory and includes nothing of the suite, so the decoder can also be
// built on its own (the fuzz target does).
#include "printer/pcx.h"

namespace {

uint16_t word_at(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

bool read_pcx_header(const uint8_t* data, size_t size, PcxHeader& header) {
    if (data == nullptr || size < kPcxHeaderSize || data[0] != 10) {
        return false;
    }
    header.width = word_at(data + 8);
    header.height = word_at(data + 10);
    header.planes = data[65];
    header.bytes_per_line = word_at(data + 66);
    return true;
}

PcxDecoder start_pcx_decoder(const uint8_t* image_data, size_t size) {
    PcxDecoder d;
    d.data = image_data;
    d.size = image_data == nullptr ? 0 : size;
    return d;
}

bool decode_pcx_line(PcxDecoder& d, uint16_t bytes_per_line, uint8_t* kept) {
    const size_t keep = bytes_per_line < kPcxKeptBytes ? bytes_per_line : kPcxKeptBytes;
    size_t i = 0;
    while (i < bytes_per_line) {
        if (d.run_left == 0) {
            if (d.pos >= d.size) {
                break;
            }
            const uint8_t b = d.data[d.pos++];
            if ((b & 0xC0) == 0xC0) {
                // A count of 0 repeats nothing; the byte after it is still
                // the run's byte and is used up with it.
                if (d.pos >= d.size) {
                    break;
                }
                d.run_byte = d.data[d.pos++];
                d.run_left = b & 0x3Fu;
                continue;
            }
            d.run_byte = b;
            d.run_left = 1;
        }
        // Take as much of the run as the line still needs.
        size_t n = bytes_per_line - i;
        if (n > d.run_left) {
            n = d.run_left;
        }
        d.run_left -= static_cast<unsigned>(n);
        if (kept != nullptr) {
            const auto inverted = static_cast<uint8_t>(~d.run_byte);
            for (size_t k = i; k < i + n && k < keep; ++k) {
                kept[k] = inverted;
            }
        }
        i += n;
    }
    if (i < bytes_per_line) {
        if (kept != nullptr) {
            for (size_t k = i; k < keep; ++k) {
                kept[k] = 0;
            }
        }
        return false;
    }
    return true;
}
