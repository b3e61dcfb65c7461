// Record lines of a .GEN file written by their fields for test fixtures:
// the places of the fields and one line laid out as the record writer does.
#pragma once

#include <map>
#include <string>

namespace orvtest::gen {

// Fields of a .GEN line by their place: 2 birth date, 3 birth place, 4 death
// date, 5 death place, 6 father, 7 mother, 8 to 19 the four spouse slots
// (number, place, date), 20 to 24 the items, 25 the sex.
enum Field {
    Born = 2,
    BornAt,
    Died,
    DiedAt,
    Father,
    Mother,
    Spouse1,
    Place1,
    Married1,
    Spouse2,
    Place2,
    Married2,
    Spouse3,
    Place3,
    Married3,
    Spouse4,
    Place4,
    Married4,
    Item1,
    Item2,
    Item3,
    Item4,
    Item5,
    Sex
};

// One record line: the number and its 24 fields joined by '|', fields not
// given empty, ended by line_end.
inline std::string line(const std::string& number, std::map<int, std::string> fields,
                        const std::string& line_end) {
    std::string text = number;
    for (int f = Born; f <= Sex; ++f) {
        text += "|" + fields[f];
    }
    return text + line_end;
}

} // namespace orvtest::gen
