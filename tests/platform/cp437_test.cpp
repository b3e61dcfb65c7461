// Code page 437 and Unicode: the glyphs the screen shows and the characters
// typed keys become.
#include "platform/console.h"

#include <gtest/gtest.h>

namespace {

// Pairs a CP437 byte with the Unicode character the screen shows for it.
struct Glyph {
    const char* id;
    uint8_t cp437;
    char32_t unicode;
};

// The entries cover control-range glyphs, box drawing and both ends of the table. Byte 0 shows as
// a plain space.
const Glyph kGlyphs[] = {
    {"nul shows blank", 0x00, U' '},
    {"smiley", 0x01, U'☺'},
    {"bullet", 0x07, U'•'},
    {"letter", 0x41, U'A'},
    {"house", 0x7F, U'⌂'},
    {"c cedilla", 0x80, U'Ç'},
    {"single vertical", 0xB3, U'│'},
    {"double vertical", 0xBA, U'║'},
    {"double top right", 0xBB, U'╗'},
    {"double bottom right", 0xBC, U'╝'},
    {"double bottom left", 0xC8, U'╚'},
    {"double top left", 0xC9, U'╔'},
    {"double horizontal", 0xCD, U'═'},
    {"full block", 0xDB, U'█'},
    {"sharp s", 0xE1, U'ß'},
    {"plus minus", 0xF1, U'±'},
    {"no-break space", 0xFF, U'\u00A0'},
};

TEST(Cp437, GlyphsOfTheScreen) {
    for (const Glyph& g : kGlyphs) {
        EXPECT_EQ(con::cp437_to_unicode(g.cp437), g.unicode) << g.id;
    }
}

TEST(Cp437, EveryCharacterComesBackFromItsUnicode) {
    // Byte 0 is left out because it shows as a blank space (see kGlyphs), so its Unicode form is
    // not expected to lead back to 0.
    for (int ch = 1; ch < 256; ++ch) {
        EXPECT_EQ(con::unicode_to_cp437(con::cp437_to_unicode(static_cast<uint8_t>(ch))), ch)
            << "byte " << ch;
    }
}

TEST(Cp437, TypedCharacters) {
    struct Case {
        const char* id;
        char32_t unicode;
        uint8_t cp437;
    };
    // Control characters pass through unchanged. Greek beta and mu map to the CP437 glyphs they
    // resemble. A character with no CP437 form gives 0.
    const Case cases[] = {
        {"control keys stay control keys", U'\t', 9},
        {"escape", 27, 27},
        {"e acute", U'é', 0x82},
        {"greek beta taken for sharp s", U'β', 0xE1},
        {"greek mu taken for micro", U'μ', 0xE6},
        {"no CP437 form", U'中', 0},
        {"euro sign has none", U'€', 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(con::unicode_to_cp437(c.unicode), c.cp437) << c.id;
    }
}

TEST(Cp437, Utf8OfEveryLength) {
    std::string out;
    con::append_utf8(out, U'A');
    con::append_utf8(out, U'é');
    con::append_utf8(out, U'═');
    con::append_utf8(out, U'\U0001F600');
    // The expected bytes cover every UTF-8 length: A takes one byte, é two, ═ three, and U+1F600
    // four (written here as escapes).
    EXPECT_EQ(out, "Aé═\xF0\x9F\x98\x80");
}

} // namespace
