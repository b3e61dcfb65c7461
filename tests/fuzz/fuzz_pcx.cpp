// Feeds arbitrary bytes to the PCX decoder and both raster encoders as a
// picture file, at a picture size and mode taken from the first bytes.
//
// The decoder and the encoders depend on nothing but the standard library;
// their two sources are compiled into this target here, so that it links
// against the foundation only, like every other fuzz target.
#include "printer/pcx.cpp"
#include "printer/raster.cpp"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// "W.F" inches from two bytes: whole part 0-15, one decimal.
Inches size_from(uint8_t b) {
    const std::string text = std::to_string(b >> 4) + "." + std::to_string(b % 10);
    size_t pos = 0;
    return parse_inches(text, pos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) {
        return 0;
    }
    const Inches width = size_from(data[0]);
    const Inches height = size_from(data[1]);
    const Inches mode = size_from(static_cast<uint8_t>(data[2] & 0x1F));
    const uint8_t* file = data + 3;
    const size_t file_size = size - 3;

    PcxHeader header;
    if (!read_pcx_header(file, file_size, header)) {
        return 0;
    }
    for (RasterLanguage language : {RasterLanguage::Pcl, RasterLanguage::EscP}) {
        PicturePlan plan;
        if (!plan_picture(language, width, height, mode, header, plan)) {
            continue;
        }
        std::vector<uint8_t> out;
        int rows_sent = 0;
        const bool ok =
            encode_picture(plan, file + kPcxHeaderSize, file_size - kPcxHeaderSize, out, rows_sent);
        if (ok && (rows_sent % 8 != 0 || rows_sent > plan.target_height + 7)) {
            std::abort();
        }
        if (!ok && !out.empty()) {
            std::abort();
        }
        (void)picture_text_lines(plan, rows_sent);
    }
    return 0;
}
