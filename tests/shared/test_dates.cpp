// Date parsing, the date key and date differences.
#include "shared/config.h"
#include "shared/dates.h"

#include <gtest/gtest.h>

// usa_dates sets the order of numeric parts: under Y, 5-3-1920 is month 5 day 3, under N day 5
// month 3. A part out of range is zeroed alone, so 32/13/1900 keeps day 13 under Y but neither
// part under N. A qualifier such as ABT or BEF keeps only the year.
TEST(ParseDate, Table) {
    struct Case {
        const char* text;
        const char* usa;
        int year, month, day;
    } cases[] = {
        {"12 JAN 1900", "Y", 1900, 1, 12},
        {"JAN 12, 1900", "Y", 1900, 1, 12},
        {"12 JANUARY 1900", "Y", 1900, 1, 12},
        {"12 jan 1900", "N", 1900, 1, 12},
        {"ABT 1900", "Y", 1900, 0, 0},
        {"BEF 12 JAN 1900", "Y", 1900, 0, 0},
        {"1?/01/19??", "Y", 0, 0, 0},
        {"JAN 19??", "Y", 1900, 1, 0},
        {"?? JAN 1900", "Y", 1900, 1, 0},
        {"19??", "Y", 0, 0, 0},
        {"5-3-1920", "Y", 1920, 5, 3},
        {"5-3-1920", "N", 1920, 3, 5},
        {"32/13/1900", "N", 1900, 0, 0},
        {"32/13/1900", "Y", 1900, 0, 13},
        {"1/12/1900", "Y", 1900, 1, 12},
        {"1/12/1900", "N", 1900, 12, 1},
        {"12/1900", "Y", 1900, 0, 12},
        {"1900", "Y", 1900, 0, 0},
        {"UNKNOWN", "Y", 0, 0, 0},
        {"", "Y", 0, 0, 0},
        {"1//1900", "Y", 1900, 0, 0},
        {"1?/12/1900", "Y", 1900, 0, 12},
        {"  \xff 3 FEB 1901", "Y", 1901, 2, 3},
        {"JAN 1900", "Y", 1900, 1, 0},
        {"40 JAN 1900", "Y", 1900, 1, 0},
        {"12 JAN 1900 ", "Y", 1900, 1, 12},
    };
    for (const Case& c : cases) {
        suite_config.usa_dates = c.usa;
        PartialDate d = parse_date_copy(c.text);
        EXPECT_EQ(d.year, c.year) << c.text << " " << c.usa;
        EXPECT_EQ(d.month, c.month) << c.text << " " << c.usa;
        EXPECT_EQ(d.day, c.day) << c.text << " " << c.usa;
    }
    // suite_config is global, so the date order is cleared for later tests.
    suite_config.usa_dates.clear();
}

// parse_date edits its argument, but it drops leading blanks only when the text holds a digit.
TEST(ParseDate, RemovesLeadingBlanksFromTheCallersText) {
    std::string t = "  12 JAN 1900";
    parse_date(t);
    EXPECT_EQ(t, "12 JAN 1900");
    std::string none = "  ABT";
    parse_date(none);
    EXPECT_EQ(none, "  ABT") << "a text without digits is left alone";
}

// 5000 nines, or thousands of slashes and digits, must still give a month and day in range, and
// the JAN in the middle must still be found.
TEST(ParseDate, TextsOfAnyLengthParseWithoutOverflow) {
    std::string digits(5000, '9');
    PartialDate d = parse_date_copy(digits);
    EXPECT_LE(d.month, 12);
    EXPECT_LE(d.day, 31);
    std::string mixed = "1" + std::string(3000, '/') + "2 JAN " + std::string(3000, '7');
    d = parse_date_copy(mixed);
    EXPECT_EQ(d.month, 1);
}

// date_key is the year, month and day as eight zero-padded digits, with missing parts as zeros, so
// string order matches date order.
TEST(DateKey, FixedWidthSortableForm) {
    EXPECT_EQ(date_key(parse_date_copy("12 JAN 1900")), "19000112");
    EXPECT_EQ(date_key(parse_date_copy("1900")), "19000000");
    EXPECT_EQ(date_key(parse_date_copy("")), "00000000");
}

// ok is 0 when either date lacks a year or the first date is later. A missing month or day counts
// as zero, so 1900 to 5 MAR 1950 is 50 years, 3 months and 5 days. 10 MAR 1900 to 5 FEB 1950
// borrows a year and a month, and its 25 days equal 30 less 5.
TEST(DateDifference, Table) {
    struct Case {
        const char* from;
        const char* to;
        int ok, years, months, days;
    } cases[] = {
        {"10 MAR 1900", "5 FEB 1950", 1, 49, 10, 25},
        {"5 FEB 1950", "10 MAR 1900", 0, -50, 1, 5},
        {"1900", "5 MAR 1950", 1, 50, 3, 5},
        {"1 JAN 1900", "1950", 1, 50, 0, 0},
        {"", "1950", 0, 0, 0, 0},
        {"ABT", "1950", 0, 0, 0, 0},
        {"1950", "UNKNOWN", 0, 0, 0, 0},
        {"3 MAR 1950", "3 MAR 1950", 1, 0, 0, 0},
    };
    suite_config.usa_dates = "Y";
    for (const Case& c : cases) {
        int16_t y, m, d;
        EXPECT_EQ(date_difference(c.from, c.to, y, m, d), c.ok) << c.from << " -> " << c.to;
        if (c.ok) {
            EXPECT_EQ(y, c.years) << c.from << " -> " << c.to;
            EXPECT_EQ(m, c.months) << c.from << " -> " << c.to;
            EXPECT_EQ(d, c.days) << c.from << " -> " << c.to;
        }
    }
}
