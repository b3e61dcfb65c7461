// The headless keyboard: key scripts, typed-ahead keys, snaps, and the end
// of an exhausted script.
#include "platform/console.h"
#include "tests/support/console_helpers.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

// Loads the script into a fresh console and reads only while keys_left is above 0. The result
// therefore holds only scripted keys, never the Esc an exhausted read would return.
std::vector<uint16_t> read_all(const std::string& script) {
    orvtest::fresh_console(script);
    std::vector<uint16_t> keys;
    while (con::keys_left() > 0) {
        keys.push_back(con::read_key());
    }
    return keys;
}

struct ScriptCase {
    const char* id;
    std::string script;
    std::vector<uint16_t> keys;
};

TEST(KeyScript, KeysAndNames) {
    // A key is a 16-bit value with the scan code in the high byte and the character in the low
    // byte, e.g. <Enter> is 0x1C0D, which is scan 0x1C and CR. Arrows, paging and function keys
    // have a low byte of 0. Plain characters give just their code.
    const ScriptCase cases[] = {
        {"characters are keys", "aZ 9", {'a', 'Z', ' ', '9'}},
        {"CR and LF are ignored", "a\r\nb\nc\r", {'a', 'b', 'c'}},
        {"editing keys", "<Enter><Esc><Tab><Bksp>", {0x1C0D, 0x011B, 0x0F09, 0x0E08}},
        {"arrows", "<Up><Down><Left><Right>", {0x4800, 0x5000, 0x4B00, 0x4D00}},
        {"paging keys", "<Home><End><PgUp><PgDn>", {0x4700, 0x4F00, 0x4900, 0x5100}},
        {"insert and delete", "<Ins><Del>", {0x5200, 0x5300}},
        {"ctrl cursor keys",
         "<CtrlHome><CtrlEnd><CtrlLeft><CtrlRight>",
         {0x7700, 0x7500, 0x7300, 0x7400}},
        {"function keys", "<F1><F5><F10>", {0x3B00, 0x3F00, 0x4400}},
        {"ctrl letters", "<CtrlS><CtrlA><CtrlZ>", {0x1F13, 0x1E01, 0x2C1A}},
        {"names are not case-sensitive", "<ENTER><esc><f2>", {0x1C0D, 0x011B, 0x3C00}},
        {"lt is a less-than sign", "<lt>a>", {'<', 'a', '>'}},
        {"UTF-8 for CP437 characters", "é╔ß", {0x82, 0xC9, 0xE1}},
        {"a byte that is no UTF-8 is taken as CP437", "\x82x", {0x82, 'x'}},
        {"snap and poll are no keys", "<snap>a<poll>b", {'a', 'b'}},
    };
    for (const ScriptCase& c : cases) {
        EXPECT_EQ(read_all(c.script), c.keys) << c.id;
    }
}

TEST(KeyScript, MistakesAreReported) {
    // Every entry must be rejected: unknown names, function keys outside F1 to F10, Ctrl with a
    // non-letter, an unclosed '<', and a character with no CP437 form.
    const char* bad[] = {"<Foo>", "<F11>", "<F0>", "<Ctrl1>", "a<b", "中"};
    for (const char* script : bad) {
        // headless_reset drops any earlier script, so keys_left being 0 afterwards shows that a
        // failed load leaves no keys behind.
        con::headless_reset();
        std::string error;
        EXPECT_FALSE(con::headless_load_script(script, &error)) << script;
        EXPECT_FALSE(error.empty()) << script;
        EXPECT_EQ(con::keys_left(), 0u) << script;
    }
}

TEST(KeyScript, OnlyTypedAheadKeysAreWaiting) {
    // A <poll> makes the key after it visible to key_waiting. Other keys are only handed out by a
    // blocking read_key, so 'x' and 'y' are never reported as waiting.
    orvtest::fresh_console("x<poll><Esc>y");
    EXPECT_FALSE(con::key_waiting()); // x waits for a blocking read
    EXPECT_EQ(con::read_key(), 'x');
    EXPECT_TRUE(con::key_waiting());
    EXPECT_TRUE(con::key_waiting()); // asking again does not take it
    EXPECT_EQ(con::read_key(), 0x011B);
    EXPECT_FALSE(con::key_waiting());
    EXPECT_EQ(con::read_key(), 'y');
    EXPECT_FALSE(con::key_waiting()); // an exhausted script has nothing waiting
}

TEST(KeyScript, SnapShowsTheScreenAtTheNextRead) {
    // A <snap> is taken when a read reaches it, not when the script loads. Two snaps in a row give
    // two dumps of the same screen.
    orvtest::fresh_console("a<snap>b<snap><snap>");
    // write_at takes a column and then a row, both from 1. "1", "2" and "3" therefore land side by
    // side on row 1, giving the screens "12" and "123".
    orvtest::write_at(1, 1, "1");
    EXPECT_EQ(con::read_key(), 'a');
    orvtest::write_at(2, 1, "2");
    EXPECT_TRUE(con::headless_snaps().empty()); // not yet: nobody asked for a key
    EXPECT_EQ(con::read_key(), 'b');
    ASSERT_EQ(con::headless_snaps().size(), 1u);
    EXPECT_EQ(con::headless_snaps()[0], orvtest::screen("12"));
    orvtest::write_at(3, 1, "3");
    // Polling reaches the two snaps at the end of the script and takes both, so the count jumps
    // from 1 to 3.
    EXPECT_FALSE(con::key_waiting()); // a poll takes the snaps too
    ASSERT_EQ(con::headless_snaps().size(), 3u);
    EXPECT_EQ(con::headless_snaps()[2], orvtest::screen("123"));
}

TEST(KeyScript, ExhaustedScriptReadsAsEsc) {
    orvtest::fresh_console("a");
    EXPECT_EQ(con::read_key(), 'a');
    // Once the script runs out, each read returns Esc (0x011B), and exhausted_reads counts them up
    // to kExhaustedReadLimit.
    for (int i = 1; i <= con::kExhaustedReadLimit; ++i) {
        ASSERT_EQ(con::read_key(), 0x011B) << "read " << i;
    }
    EXPECT_EQ(con::exhausted_reads(), con::kExhaustedReadLimit);
}

TEST(KeyScriptDeathTest, TheReadAfterTheLimitEndsTheProgram) {
    // The loop runs kExhaustedReadLimit + 1 times, and that last read ends the process with
    // kExhaustedExitStatus and the message on stderr. EXPECT_EXIT runs the block in a separate
    // process, so the test program survives.
    EXPECT_EXIT(
        {
            orvtest::fresh_console("");
            for (int i = 0; i <= con::kExhaustedReadLimit; ++i) {
                con::read_key();
            }
        },
        ::testing::ExitedWithCode(con::kExhaustedExitStatus), "key script ran out");
}

TEST(Headless, SleepDoesNotWaitAndBeepsAreCounted) {
    orvtest::fresh_console();
    auto start = std::chrono::steady_clock::now();
    // The headless sleep returns at once. The one-second bound leaves room for a slow machine
    // while still being far below the 3000 ms asked for.
    con::sleep_ms(3000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    con::beep();
    con::beep();
    EXPECT_EQ(con::beep_count(), 2);
}

} // namespace
