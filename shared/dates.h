// Dates as the user typed them ("12 JAN 1900", "1/12/1900", "ABT 1900",
// "19??") parsed into year, month and day, any of which may be unknown (0);
// the sortable key "%04u%02u%02u"; the difference between two dates.
#pragma once

#include <cstdint>
#include <string>

struct PartialDate {
    uint16_t year = 0;
    uint16_t month = 0; // 0..12
    uint16_t day = 0;   // 0..31
};

// The last date parsed.
extern PartialDate parsed_date;

// Parses text into parsed_date. Removes the leading characters of code 32
// or less, or 128 or more, from the caller's text.
void parse_date(std::string& text);
// Parses a copy (the caller's text stays as it is).
PartialDate parse_date_copy(const std::string& text);

// "%04u%02u%02u" of a parsed date.
std::string date_key(const PartialDate& d);

// Years, months and days from earlier to later; 1 when both have a known
// year and later is not before earlier, else 0.
int date_difference(const std::string& earlier, const std::string& later, int16_t& years,
                    int16_t& months, int16_t& days);

// "JAN" to "DEC" for months 1 to 12, "" for any other number.
const char* month_abbreviation(int month);

int today_year();
int today_month();
int today_day();
