// The date parser, the sortable date key, the difference of two dates and
// today's date. Numbers are 16-bit, as the date parts are: a run of digits
// too long for them wraps instead of overflowing.
#include "shared/dates.h"

#include "platform/dos.h"
#include "shared/config.h"

#include <cstdio>

PartialDate parsed_date;

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The usual decimal conversion at s[i]: blanks, a sign, leading digits.
uint16_t number_at(const std::string& s, size_t i) {
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    uint16_t v = 0;
    for (; i < s.size() && is_digit(s[i]); ++i) {
        v = static_cast<uint16_t>(v * 10 + (s[i] - '0'));
    }
    return negative ? static_cast<uint16_t>(-v) : v;
}

const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// A date with a month name; copy is upper case with '?' read as '0'.
void parse_named(const std::string& copy, size_t letter) {
    PartialDate& d = parsed_date;
    d.day = letter == 0 ? (copy.size() > 4 ? number_at(copy, 4) : 0) : number_at(copy, 0);
    d.month = 0;
    for (int m = 0; m < 12; ++m) {
        if (copy.compare(letter, 3, kMonths[m]) == 0) {
            d.month = static_cast<uint16_t>(m + 1);
            break;
        }
    }
    if (d.month == 0) {
        d.day = 0;
    }
    // The year is the number that ends the text: step back over digits and
    // letters (bytes of 128 and above count as below '0', as signed
    // characters do), never before the second character.
    size_t p = copy.size() - 1;
    while (p > 1 && static_cast<signed char>(copy[p - 1]) >= '0') {
        --p;
    }
    d.year = number_at(copy, p);
    if (d.day > 31) {
        d.day = 0;
    }
}

// Reads the run of digits that ends just before `end` (exclusive); returns
// where it starts, or end when there is none.
size_t run_before(const std::string& s, size_t end, uint16_t& value) {
    size_t start = end;
    while (start > 0 && is_digit(s[start - 1])) {
        --start;
    }
    value = number_at(s, start);
    return start;
}

// An all-numeric date, read from the end: year, then day, then month.
void parse_numeric(const std::string& text) {
    PartialDate& d = parsed_date;
    if (text.empty() || !is_digit(text.back())) {
        return;
    }
    uint16_t year = 0;
    uint16_t middle = 0;
    uint16_t first = 0;
    size_t start = run_before(text, text.size(), year);
    // One separator, then the middle number must end right before it.
    if (start >= 2 && is_digit(text[start - 2])) {
        start = run_before(text, start - 1, middle);
        if (start >= 2 && is_digit(text[start - 2])) {
            run_before(text, start - 1, first);
        }
    }
    d.year = year;
    d.day = middle;
    d.month = first;
    if (suite_config.usa_dates == "N") {
        std::swap(d.day, d.month);
    }
    if (d.day > 31) {
        d.day = 0;
    }
    if (d.month > 12) {
        d.month = 0;
    }
}

} // namespace

void parse_date(std::string& text) {
    parsed_date = PartialDate{};
    bool has_digit = false;
    for (char c : text) {
        has_digit = has_digit || is_digit(c);
    }
    if (!has_digit) {
        return;
    }
    size_t lead = 0;
    while (lead < text.size() && (static_cast<unsigned char>(text[lead]) <= 32 ||
                                  static_cast<unsigned char>(text[lead]) >= 128)) {
        ++lead;
    }
    text.erase(0, lead);

    std::string copy = text;
    size_t letter = std::string::npos;
    for (size_t i = 0; i < copy.size(); ++i) {
        char& c = copy[i];
        if (c == '?') {
            c = '0';
        } else if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (letter == std::string::npos && c >= 'A' && c <= 'Z') {
            letter = i;
        }
    }
    if (letter != std::string::npos) {
        parse_named(copy, letter);
    } else {
        parse_numeric(text);
    }
}

PartialDate parse_date_copy(const std::string& text) {
    std::string copy = text;
    parse_date(copy);
    return parsed_date;
}

std::string date_key(const PartialDate& d) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04u%02u%02u", unsigned{d.year}, unsigned{d.month},
                  unsigned{d.day});
    return buf;
}

int date_difference(const std::string& earlier, const std::string& later, int16_t& years,
                    int16_t& months, int16_t& days) {
    years = months = days = 0;
    if (earlier.empty() || later.empty()) {
        return 0;
    }
    const PartialDate to = parse_date_copy(later);
    if (to.year == 0) {
        return 0;
    }
    const PartialDate from = parse_date_copy(earlier);
    if (from.year == 0) {
        return 0;
    }
    years = static_cast<int16_t>(to.year - from.year);
    if (to.month != 0) {
        months = static_cast<int16_t>(to.month - from.month);
        if (to.day != 0) {
            days = static_cast<int16_t>(to.day - from.day);
        }
    }
    // Months count 30 days for the borrow.
    if (days < 0) {
        days = static_cast<int16_t>(days + 30);
        months = static_cast<int16_t>(months - 1);
    }
    if (months < 0) {
        months = static_cast<int16_t>(months + 12);
        years = static_cast<int16_t>(years - 1);
    }
    return years >= 0 ? 1 : 0;
}

const char* month_abbreviation(int month) {
    return month >= 1 && month <= 12 ? kMonths[month - 1] : "";
}

int today_year() {
    return dos::today().year;
}
int today_month() {
    return dos::today().month;
}
int today_day() {
    return dos::today().day;
}
