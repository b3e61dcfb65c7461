// Feeds arbitrary texts of any length to the date parser and the date
// difference, in both date orders.
#include "shared/config.h"
#include "shared/dates.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t cut = text.find('\x01');
    std::string other = cut == std::string::npos ? "1900" : text.substr(cut + 1);
    text = text.substr(0, cut);
    for (const char* order : {"Y", "N"}) {
        suite_config.usa_dates = order;
        std::string t = text;
        parse_date(t);
        if (parsed_date.month > 12 || parsed_date.day > 31) {
            __builtin_trap();
        }
        int16_t y, m, d;
        date_difference(text, other, y, m, d);
        date_key(parsed_date);
    }
    return 0;
}
