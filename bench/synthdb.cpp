// The synthetic family database: a population grown couple by couple from a
// few founders, generation after generation, and written in the record
// layouts of the database files. Deterministic for a (people, seed) pair.
#include "bench/synthdb.h"

#include "shared/dates.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>

namespace synthdb {

namespace {

// splitmix64: small, fast and the same everywhere.
class Rng {
  public:
    // The same seed always gives the same sequence; each call adds a fixed odd step to the state
    // and then mixes it.
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }
    // Inclusive at both ends: range(1, 12) calls below(12) and gives 1 to 12. If hi < lo, below
    // gets a count of 0 or less, returns 0, and range gives lo.
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
    // True with a chance of p in 100: percent(0) is never true and percent(100) always is.
    bool percent(int p) { return below(100) < p; }
    // N is taken from the array's declared size, so every entry can be picked with equal chance.
    template <size_t N> const char* pick(const char* const (&list)[N]) { return list[below(N)]; }

  private:
    uint64_t state_;
};

// Some surnames contain a space or an apostrophe, which checks field handling on names that are
// not single words.
const char* const kSurnames[] = {
    "Smith",    "Johnson", "Williams", "Brown",    "Jones",    "Miller",  "Davis",      "Wilson",
    "Anderson", "Taylor",  "Thomas",   "Moore",    "Martin",   "Jackson", "Thompson",   "White",
    "Harris",   "Clark",   "Lewis",    "Robinson", "Walker",   "Young",   "Allen",      "King",
    "Wright",   "Scott",   "Hill",     "Green",    "Adams",    "Baker",   "Nelson",     "Carter",
    "Mitchell", "Roberts", "Turner",   "Phillips", "Campbell", "Parker",  "Evans",      "Edwards",
    "Collins",  "Stewart", "Morris",   "Rogers",   "Reed",     "Cook",    "Morgan",     "Bell",
    "Murphy",   "Bailey",  "Cooper",   "Howard",   "Ward",     "Cox",     "Richardson", "Wood",
    "Watson",   "Brooks",  "Bennett",  "Gray",     "Hughes",   "Price",   "Sanders",    "Myers",
    "Long",     "Ross",    "Foster",   "Van Dyke", "O'Neil",   "McDonald"};

const char* const kMale[] = {
    "John",   "William", "James",  "George", "Charles",  "Thomas", "Joseph",   "Samuel",
    "Henry",  "David",   "Robert", "Edward", "Benjamin", "Daniel", "Richard",  "Isaac",
    "Jacob",  "Nathan",  "Frank",  "Walter", "Albert",   "Harry",  "Arthur",   "Ezra",
    "Elijah", "Moses",   "Peter",  "Andrew", "Silas",    "Amos",   "Jonathan", "Hiram"};

const char* const kFemale[] = {
    "Mary",   "Elizabeth", "Sarah",     "Anna",    "Margaret", "Martha", "Hannah",   "Susan",
    "Emma",   "Jane",      "Catherine", "Abigail", "Ellen",    "Lydia",  "Rebecca",  "Ruth",
    "Clara",  "Alice",     "Lucy",      "Harriet", "Rachel",   "Esther", "Florence", "Ida",
    "Bertha", "Minnie",    "Nancy",     "Polly",   "Louisa",   "Eliza",  "Amelia",   "Grace"};

const char* const kNicknames[] = {"Bill", "Sally", "Bud",  "Peggy", "Jack", "Molly",
                                  "Ned",  "Patsy", "Hank", "Nell",  "Ike",  "Dolly"};

const char* const kPlaces[] = {"Boston, Suffolk Co., MA",
                               "Salem, Essex Co., MA",
                               "Hartford, Hartford, CT",
                               "Providence, RI",
                               "Albany, Albany Co., NY",
                               "New York City, NY",
                               "Philadelphia, PA",
                               "Lancaster, Lancaster, PA",
                               "Baltimore, MD",
                               "Richmond, Henrico, VA",
                               "Charleston, SC",
                               "Savannah, Chatham, GA",
                               "Columbus, Franklin, OH",
                               "Cincinnati, Hamilton, OH",
                               "Indianapolis, IN",
                               "Springfield, Sangamon IL",
                               "Chicago, Cook Co., IL",
                               "Detroit, Wayne Co., MI",
                               "Milwaukee, WI",
                               "St. Paul, Ramsey, MN",
                               "Des Moines, Polk, IA",
                               "St. Louis, MO",
                               "Louisville, Jefferson KY",
                               "Nashville, Davidson, TN",
                               "Concord, Merrimack, NH",
                               "Portland, Cumberland, ME",
                               "Burlington, VT",
                               "Trenton, Mercer Co., NJ",
                               "Dover, Kent Co., DE",
                               "Wheeling, Ohio Co., WV",
                               "Topeka, Shawnee Co., KS",
                               "Omaha, Douglas Co., NE",
                               "Denver, CO",
                               "Salt Lake City, UT",
                               "Sacramento, CA",
                               "Portland, Multnomah, OR",
                               "Cork, Ireland",
                               "Bristol, England",
                               "Hamburg, Germany",
                               "Oslo, Norway",
                               "Stockholm, Sweden",
                               "Quebec, Canada",
                               "Glasgow, Scotland",
                               "Cardiff, Wales"};

const char* const kCauses[] = {"Pneumonia after a long illness",
                               "Old age",
                               "Consumption (tuberculosis)",
                               "Heart failure at home",
                               "Typhoid fever in the epidemic",
                               "Accident at the mill",
                               "Complications of childbirth",
                               "Influenza, 1918 epidemic",
                               "Cholera",
                               "Stroke",
                               "Cancer of the stomach",
                               "Diphtheria"};

const char* const kOccupations[] = {"Farmer and justice of the peace",
                                    "Blacksmith",
                                    "Teacher at the district school",
                                    "Dry goods merchant",
                                    "Carpenter and joiner",
                                    "Methodist minister",
                                    "Sea captain, ship Mary Ann",
                                    "Physician and surgeon",
                                    "Clerk of the county court",
                                    "Grist miller",
                                    "Shoemaker",
                                    "Railroad engineer",
                                    "Lawyer",
                                    "Dressmaker and milliner",
                                    "Cooper"};

const char* const kChurches[] = {"First Methodist Church",      "Baptist",
                                 "Congregational Church",       "St. John's Lutheran",
                                 "St. Mary's Catholic Church",  "Presbyterian",
                                 "Society of Friends (Quaker)", "Episcopal"};

// Wars a man could have served in, by the year they began.
struct War {
    int year;
    const char* service;
};
// Ordered by starting year, so the loop in add takes the earliest war that fits.
const War kWars[] = {{1775, "Revolutionary War, Mass. Line"}, {1812, "War of 1812, NY Militia"},
                     {1846, "Mexican War, 1st Ohio Vol."},    {1861, "Civil War, 12th Mass. Inf."},
                     {1898, "Spanish-American War"},          {1917, "World War I, AEF"},
                     {1941, "World War II, US Navy"},         {1950, "Korea, US Army"}};

const char* const kEducation[] = {"Common school",     "Harvard College", "Yale College",
                                  "Normal school",     "Oberlin College", "High school",
                                  "Dartmouth College", "Seminary"};

const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

const char* const kStreets[] = {"Elm Street",  "Main Street", "Oak Avenue",  "Maple Drive",
                                "Church Road", "Mill Lane",   "High Street", "Pine Court"};

// Formats up to three ints; unused arguments are ignored by a format with fewer conversions, and
// output beyond 63 characters is cut off by snprintf.
std::string format(const char* fmt, int a, int b = 0, int c = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

int days_in(int month) {
    // February always has 28 days, so 29 FEB is never produced; month must be 1 to 12.
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kDays[month - 1];
}

// A date in one of the forms people type, at most 11 characters.
std::string typed_date(Rng& rng, int year) {
    const int month = rng.range(1, 12);
    const int day = rng.range(1, days_in(month));
    const int form = rng.below(100);
    if (form < 35) {
        return std::to_string(day) + " " + kMonths[month - 1] + " " + std::to_string(year);
    }
    if (form < 50) {
        return format("%d/%d/%d", month, day, year); // month/day/year
    }
    if (form < 60) {
        return "ABT " + std::to_string(year);
    }
    if (form < 65) {
        return std::to_string(year / 100) + "??";
    }
    if (form < 75) {
        // "JAN 12,1900" keeps to 11 characters; "JAN 2, 1900" has room.
        return std::string(kMonths[month - 1]) +
               (day < 10 ? " " + std::to_string(day) + ", " : " " + std::to_string(day) + ",") +
               std::to_string(year);
    }
    if (form < 87) {
        return std::string(kMonths[month - 1]) + " " + std::to_string(year);
    }
    return std::to_string(year);
}

// Truncates to at most width bytes; shorter strings are returned unchanged.
std::string cut(std::string s, size_t width) {
    if (s.size() > width) {
        s.resize(width);
    }
    return s;
}

// Grows the population with one generator whose draws all come in a fixed order, so the result
// depends only on the seed and the target.
struct Builder {
    Rng rng;
    int target;
    Database db;
    // Kept in step with db.people, so a child's surname is the husband's surname as drawn, even if
    // his displayed name was uppercased or cut.
    std::vector<std::string> surnames; // by number - 1, handed down to children

    // The target is clamped to 1 through kMaxPeople, so at least one person is always made.
    Builder(const Options& o) : rng(o.seed), target(std::clamp(o.people, 1, kMaxPeople)) {}

    bool full() const { return static_cast<int>(db.people.size()) >= target; }

    std::string make_name(char sex, const std::string& surname, const Person* father) {
        std::string given = sex == 'F' ? rng.pick(kFemale) : rng.pick(kMale);
        std::string middle;
        std::string suffix;
        std::string nick;
        if (rng.percent(45)) {
            middle = sex == 'F' ? rng.pick(kFemale) : rng.pick(kMale);
        }
        if (sex == 'M' && father != nullptr && rng.percent(6)) {
            // Named after his father.
            const std::string& f = father->name;
            // The given name becomes the first word of the father's stored name, so an uppercased
            // father gives an uppercased son.
            given = f.substr(0, f.find(' '));
            suffix = ", Jr.";
        }
        if (rng.percent(3)) {
            nick = std::string("(") + rng.pick(kNicknames) + ")";
        }
        auto join = [&]() {
            std::string n = given;
            if (!nick.empty()) {
                n += " " + nick;
            }
            if (!middle.empty()) {
                n += " " + middle;
            }
            return n + " " + surname + suffix;
        };
        // Over 30 characters, the middle name is dropped first and then the nickname: "Elizabeth
        // (Sally) Catherine Richardson" is 38 characters and becomes "Elizabeth (Sally)
        // Richardson" at 28. Only after both drops is the name cut to 30.
        std::string n = join();
        if (n.size() > 30) {
            middle.clear();
            n = join();
        }
        if (n.size() > 30) {
            nick.clear();
            n = join();
        }
        // One name in ten is stored in capitals; only ASCII lowercase letters are changed.
        if (rng.percent(10)) {
            for (char& c : n) {
                if (c >= 'a' && c <= 'z') {
                    c = static_cast<char>(c - 'a' + 'A');
                }
            }
        }
        return cut(n, 30);
    }

    // A new person with a birth year; numbers follow creation order.
    int add(char sex, int year, const std::string& surname, int father, int mother,
            int generation) {
        Person p;
        // Numbers are index + 1, so person n is db.people[n - 1]; this is why a father is looked
        // up at father - 1.
        p.number = static_cast<int>(db.people.size()) + 1;
        // One record in a hundred has no sex stored, though the name is still drawn for the
        // intended sex.
        p.sex = rng.percent(1) ? 0 : sex;
        p.name = make_name(sex, surname, father ? &db.people[father - 1] : nullptr);
        p.father = father;
        p.mother = mother;
        p.generation = generation;
        if (!rng.percent(8)) {
            p.birth_date = typed_date(rng, year);
        }
        if (rng.percent(90)) {
            p.birth_place = rng.pick(kPlaces);
        }
        // One person in eight dies aged 0 to 5 and the rest at 20 to 96. A death is only recorded
        // if it falls before 1995, and then only 85 percent of the time.
        const int age = rng.percent(12) ? rng.range(0, 5) : rng.range(20, 96);
        if (year + age < 1995 && rng.percent(85)) {
            p.death_date = typed_date(rng, year + age);
            if (rng.percent(80)) {
                p.death_place = rng.pick(kPlaces);
            }
            if (rng.percent(60)) {
                p.items[0] = rng.pick(kCauses);
            }
        }
        if (rng.percent(80)) {
            // Because of the &&, the 50 percent draw happens only for women, so men use one draw
            // fewer here; the sequence still depends only on the seed.
            p.items[1] = sex == 'F' && rng.percent(50) ? "Housewife" : rng.pick(kOccupations);
        }
        if (rng.percent(60)) {
            p.items[2] = rng.pick(kChurches);
        }
        if (sex == 'M' && rng.percent(50)) {
            for (const War& w : kWars) {
                // Takes the first war that began when he was 17 to 45 and before year + age,
                // whether or not a death was recorded. Born 1820 and aged 70, he passes over 1812
                // and gets the Mexican War of 1846.
                if (w.year >= year + 17 && w.year <= year + 45 && year + age > w.year) {
                    p.items[3] = cut(w.service, 31);
                    break;
                }
            }
        }
        if (rng.percent(40)) {
            p.items[4] = rng.pick(kEducation);
        }
        if (rng.percent(20)) {
            // A one-letter flag from 'A' to 'E'.
            p.flag = std::string(1, static_cast<char>('A' + rng.below(5)));
        }
        db.people.push_back(p);
        surnames.push_back(surname);
        return p.number;
    }

    // Records a marriage in both partners' first free spouse slots.
    void marry(int husband, int wife, int year) {
        // Both partners get the same place and date, either of which may be empty.
        const std::string place = rng.percent(90) ? rng.pick(kPlaces) : "";
        const std::string date = rng.percent(85) ? typed_date(rng, year) : "";
        for (int who : {husband, wife}) {
            // Fills the first slot whose spouse is 0; if a partner has no free slot, nothing is
            // recorded for that partner.
            for (Marriage& m : db.people[who - 1].marriages) {
                if (m.spouse == 0) {
                    m = {who == husband ? wife : husband, place, date};
                    break;
                }
            }
        }
    }

    struct Couple {
        int husband;
        int wife;
        int year;
        int generation;
    };

    void grow() {
        // Couples are taken first in, first out, so each generation's families are filled before
        // the next generation's.
        std::deque<Couple> couples;
        // About one founder couple per 400 people, and at least one: 9,999 gives 24.
        const int founders = std::max(1, target / 400);
        auto found = [&]() {
            // Founders are born between 1690 and 1749.
            const int year = 1690 + rng.below(60);
            const int h = add('M', year, rng.pick(kSurnames), 0, 0, 0);
            // Checked after the husband so the target is never passed; a target of 1 gives a
            // single man with no wife.
            if (full()) {
                return;
            }
            const int w = add('F', year + rng.range(-6, 4), rng.pick(kSurnames), 0, 0, 0);
            const int wed = year + rng.range(19, 30);
            marry(h, w, wed);
            couples.push_back({h, w, wed, 0});
        };
        for (int i = 0; i < founders && !full(); ++i) {
            found();
        }
        while (!full()) {
            // When no couple is waiting, every family so far has run out, so a new founder couple
            // is started.
            if (couples.empty()) {
                found();
                continue;
            }
            const Couple c = couples.front();
            couples.pop_front();
            // A weighted table: below picks one of the entries with equal chance, so 3 or 4
            // children are most likely and 0 has a chance of 1 in 18.
            static const int kChildren[] = {0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 5, 5, 6, 7, 8};
            const int children = kChildren[rng.below(sizeof kChildren / sizeof kChildren[0])];
            const std::string surname = surnames[c.husband - 1];
            for (int i = 0; i < children && !full(); ++i) {
                const char sex = rng.percent(50) ? 'M' : 'F';
                // Children come about two years apart after the wedding: the first in the wedding
                // year + 1 or + 2, the second + 3 or + 4.
                const int born = c.year + 1 + 2 * i + rng.below(2);
                const int child = add(sex, born, surname, c.husband, c.wife, c.generation + 1);
                // Once full, no spouse is added; otherwise one child in four never marries.
                if (full() || rng.percent(25)) {
                    continue; // died young or never married
                }
                // One in five marries twice, with the second wedding 12 years after the first
                // would fall.
                const int marriages = rng.percent(20) ? 2 : 1;
                for (int m = 0; m < marriages && !full(); ++m) {
                    const char other = sex == 'M' ? 'F' : 'M';
                    // Spouses marry in from outside the tree: no parents, a random surname, and
                    // the child's generation.
                    const int spouse = add(other, born + rng.range(-5, 5), rng.pick(kSurnames), 0,
                                           0, c.generation + 1);
                    const int wed = born + rng.range(18, 30) + 12 * m;
                    const int h = sex == 'M' ? child : spouse;
                    const int w = sex == 'M' ? spouse : child;
                    marry(h, w, wed);
                    couples.push_back({h, w, wed, c.generation + 1});
                }
            }
        }
    }

    // A second pass made after the tree is complete, so it sees the final names and birth places
    // of everyone.
    void texts() {
        for (Person& p : db.people) {
            // The text before the first space, which is uppercase for an uppercased name.
            const std::string given = p.name.substr(0, p.name.find(' '));
            const std::string place = p.birth_place.empty() ? "an unknown place" : p.birth_place;
            if (rng.percent(25)) {
                const int paragraphs = rng.range(1, 4);
                p.biography.push_back(given + " was born in " + place +
                                      " and grew up on the family farm with " +
                                      std::to_string(rng.range(2, 9)) + " brothers and sisters.");
                if (paragraphs > 1) {
                    // A person with no sex stored gets "man" here; the tilde pairs around the
                    // church name are written into the text as they stand.
                    p.biography.push_back(
                        std::string("As a young ") + (p.sex == 'F' ? "woman" : "man") + ", " +
                        given + " worked as a " + rng.pick(kOccupations) +
                        " and was a member of the ~B" + rng.pick(kChurches) + "~b church.");
                }
                if (paragraphs > 2) {
                    p.biography.push_back("Letters kept by the family describe the long winter "
                                          "journey west and the first years in " +
                                          std::string(rng.pick(kPlaces)) + ".");
                }
                if (paragraphs > 3) {
                    p.biography.push_back("~IRemembered for a cheerful disposition and a fine "
                                          "singing voice.~i");
                }
            }
            if (rng.percent(20)) {
                const int lines = rng.range(1, 3);
                // Census years from 1790 to 1930 in steps of ten.
                p.reference.push_back(std::to_string(1790 + 10 * rng.below(15)) + " U.S. Census, " +
                                      rng.pick(kPlaces) + ", p. " +
                                      std::to_string(rng.range(1, 400)) + ".");
                if (lines > 1) {
                    p.reference.push_back(std::string("Family Bible of ") + p.name +
                                          ", in the possession of the compiler.");
                }
                if (lines > 2) {
                    p.reference.push_back("Town records, vol. " + std::to_string(rng.range(1, 40)) +
                                          ", p. " + std::to_string(rng.range(1, 600)) + ".");
                }
            }
            const PartialDate born = parse_date_copy(p.birth_date);
            // Half of those born in 1900 or later get an address; anyone else, including people
            // with no birth date, gets one only through the 2 percent draw.
            if ((born.year >= 1900 && rng.percent(50)) || rng.percent(2)) {
                p.has_address = true;
                p.address[0] = p.name;
                p.address[1] = std::to_string(rng.range(1, 9999)) + " " + rng.pick(kStreets);
                p.address[2] = rng.pick(kPlaces);
                // Zero-padded to five digits: 1234 gives "01234".
                p.address[3] = format("%05d", rng.range(1000, 99999));
                // A phone number such as "(201) 555-0042".
                p.address[4] = format("(%03d) 555-%04d", rng.range(201, 989), rng.range(0, 9999));
                if (rng.percent(50)) {
                    p.address[5] =
                        format("(%03d) 555-%04d", rng.range(201, 989), rng.range(0, 9999));
                }
                if (rng.percent(30)) {
                    p.address[6] = "Sends a family newsletter every Christmas";
                }
            }
        }
    }
};

std::string number_text(int n) {
    // 0 means no person, so it is written as an empty field.
    return n == 0 ? std::string() : std::to_string(n);
}

class Out {
  public:
    // Opened in binary mode so the "\r\n" line ends reach the file unchanged; trunc replaces any
    // earlier file.
    explicit Out(const std::string& path) : f_(path, std::ios::binary | std::ios::trunc) {}
    // A line with its DOS line end.
    void line(const std::string& s) {
        f_.write(s.data(), static_cast<std::streamsize>(s.size()));
        f_.write("\r\n", 2);
    }
    bool ok() {
        // True only if the open and every write so far succeeded; the flush makes a failed final
        // write show up here.
        f_.flush();
        return static_cast<bool>(f_);
    }

  private:
    std::ofstream f_;
};

} // namespace

Database generate(const Options& options) {
    Builder b(options);
    // The headings are set before grow and texts, which write only people; grow must run before
    // texts because texts goes over every person.
    b.db.item_headings[0] = "CAUSE OF DEATH";
    b.db.item_headings[1] = "OCCUPATION";
    b.db.item_headings[2] = "CHURCH AFFILIATION";
    b.db.item_headings[3] = "MILITARY SERVICE";
    b.db.item_headings[4] = "EDUCATION";
    b.grow();
    b.texts();
    return b.db;
}

std::string gen_line(const Person& p) {
    // Field order: number, birth date and place, death date and place, father, mother, then
    // spouse, place and date for each marriage slot, then each item, each followed by '|'. The sex
    // letter comes last with no bar after it, so a record with no sex ends in '|'.
    std::string s = std::to_string(p.number) + "|";
    auto field = [&s](const std::string& f) { s += f + "|"; };
    field(p.birth_date);
    field(p.birth_place);
    field(p.death_date);
    field(p.death_place);
    field(number_text(p.father));
    field(number_text(p.mother));
    for (const Marriage& m : p.marriages) {
        field(number_text(m.spouse));
        field(m.place);
        field(m.date);
    }
    for (const std::string& item : p.items) {
        field(item);
    }
    if (p.sex != 0) {
        s += p.sex;
    }
    return s;
}

bool write_database(const Database& db, const std::string& dir, const std::string& base) {
    // An empty directory puts the files in the current directory.
    const std::string stem = dir.empty() ? base : dir + "/" + base;
    // All six files are created or truncated even if some stay empty, e.g. when no one has a
    // biography.
    Out nam(stem + ".NAM");
    Out gen(stem + ".GEN");
    Out bio(stem + ".BIO");
    Out ref(stem + ".REF");
    Out adr(stem + ".ADR");
    Out dat(stem + ".DAT");
    for (const Person& p : db.people) {
        std::string line = p.name + "|" + std::to_string(p.number) + "|" + p.birth_date;
        // Most lines carry the flag field, empty or not; a few end after the
        // birth date, as older files do.
        if (!p.flag.empty() || p.number % 50 != 0) {
            line += "|" + p.flag;
        }
        nam.line(line);
        gen.line(gen_line(p));
        if (!p.biography.empty()) {
            // Each block opens with '|' and the number, has one line per paragraph, and ends with
            // a line holding only '|'.
            bio.line("|" + std::to_string(p.number));
            for (const std::string& para : p.biography) {
                bio.line(para);
            }
            bio.line("|");
        }
        if (!p.reference.empty()) {
            ref.line("|" + std::to_string(p.number));
            for (const std::string& para : p.reference) {
                ref.line(para);
            }
            ref.line("|");
        }
        if (p.has_address) {
            std::string a = std::to_string(p.number);
            // The first six address fields are always written, empty ones included; the seventh
            // only when it has text.
            for (int i = 0; i < 6; ++i) {
                a += "|" + p.address[i];
            }
            if (!p.address[6].empty()) {
                a += "|" + p.address[6];
            }
            adr.line(a);
        }
    }
    for (const std::string& h : db.item_headings) {
        dat.line(h);
    }
    dat.line("N"); // name_order: by number
    dat.line("Y"); // usa_dates
    // Short-circuits at the first failed file; the files not checked are still flushed when their
    // streams close.
    return nam.ok() && gen.ok() && bio.ok() && ref.ok() && adr.ok() && dat.ok();
}

bool write_gen_tmp(const Database& db, const std::string& path) {
    Out out(path);
    for (const Person& p : db.people) {
        // Each line is the birth date's key, a '|', and then the same record as in the .GEN file.
        out.line(date_key(parse_date_copy(p.birth_date)) + "|" + gen_line(p));
    }
    return out.ok();
}

bool write_random_lines(const std::string& path, uint64_t bytes, uint64_t seed) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    Rng rng(seed);
    std::string line;
    uint64_t written = 0;
    // Stops once the total reaches the target, so the last line can take the file up to 121 bytes
    // past it. Each line has 0 to 120 printable ASCII characters plus CR LF.
    while (written < bytes) {
        line.clear();
        const int len = rng.range(0, 120);
        for (int i = 0; i < len; ++i) {
            line += static_cast<char>(rng.range(32, 126));
        }
        line += "\r\n";
        f.write(line.data(), static_cast<std::streamsize>(line.size()));
        written += line.size();
    }
    f.flush();
    return static_cast<bool>(f);
}

} // namespace synthdb
