// A child program borrows the parent's screen and key script and hands them
// back; key script and screen dump files work across the process boundary;
// an exhausted script ends a real program with status 124.
#include "platform/console.h"
#include "tests/support/console_helpers.h"
#include "tests/support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// --- the child programs (this test program started again) -----------------

// Continues the parent's screen and script: checks what it was handed,
// reads "b", draws, and takes a snap at its next read, of "c".
int handover_child() {
    if (con::cell(0, 0).ch != 'P' || con::cell(0, 0).attr != 0x1F) {
        return 10;
    }
    if (con::cursor_col() != 6 || con::text_attr() != 0x1F) {
        return 11;
    }
    if (con::read_key() != 'b') {
        return 12;
    }
    const char* text = "CHILD";
    for (int i = 0; text[i] != '\0'; ++i) {
        con::teletype(static_cast<uint8_t>(text[i]));
    }
    return con::read_key() == 'c' ? 0 : 13;
}

// Reads 40 keys of an exhausted script.
int exhausting_child() {
    for (int i = 0; i < 40; ++i) {
        con::read_key();
    }
    return 0;
}

// Types every key of ORV_KEYS onto the screen until Esc.
int typing_program() {
    for (;;) {
        uint16_t k = con::read_key();
        if ((k & 0xFF) == 27) {
            return 0;
        }
        con::teletype(static_cast<uint8_t>(k & 0xFF));
    }
}

// Reads keys for ever.
int endless_program() {
    for (;;) {
        con::read_key();
    }
}

const bool kRoles = orvtest::child_role("handover-child", handover_child) ||
                    orvtest::child_role("exhausting-child", exhausting_child) ||
                    orvtest::child_role("typing-program", typing_program) ||
                    orvtest::child_role("endless-program", endless_program);

// --- the tests ---------------------------------------------------------------

TEST(Handover, ChildContinuesTheParentsScreenAndScript) {
    orvtest::TempDir dir;
    orvtest::fresh_console("ab<snap>cd");
    con::set_text_attr(0x1F);
    for (char c : std::string("PARENT")) {
        con::teletype(static_cast<uint8_t>(c));
    }
    EXPECT_EQ(con::read_key(), 'a');

    std::string path = con::suspend_for_child();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::exists(path));
    int status = orvtest::run_self_as(
        "handover-child", {"ORV_KEYS=", "ORV_CONSOLE_STATE=" + path, "ORV_SCREEN=screens.txt"});
    EXPECT_EQ(status, 0);
    con::resume_after_child(path);

    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(orvtest::row_text(1), "PARENTCHILD");
    EXPECT_EQ(con::cursor_col(), 11);
    EXPECT_EQ(con::read_key(), 'd');
    EXPECT_EQ(con::keys_left(), 0u);
    // The child's snap went to the shared dump file; a child that hands its
    // screen back leaves no final dump there.
    EXPECT_EQ(orvtest::read_file("screens.txt"), orvtest::screen("PARENTCHILD") + "----\n");
}

TEST(Handover, ExhaustedReadsCountAcrossTheChild) {
    orvtest::fresh_console("");
    for (int i = 0; i < 50; ++i) {
        con::read_key();
    }
    std::string path = con::suspend_for_child();
    EXPECT_EQ(orvtest::run_self_as("exhausting-child", {"ORV_KEYS=", "ORV_CONSOLE_STATE=" + path}),
              0);
    con::resume_after_child(path);
    EXPECT_EQ(con::exhausted_reads(), 90);
}

TEST(Handover, NoHandoverFileLeavesTheParentAsItWas) {
    orvtest::fresh_console("k");
    orvtest::write_at(1, 1, "SAME");
    con::resume_after_child("");
    EXPECT_EQ(orvtest::row_text(1), "SAME");
    EXPECT_EQ(con::read_key(), 'k');
}

TEST(ScriptFiles, KeysFromOrvKeysAndScreensToOrvScreen) {
    orvtest::TempDir dir;
    orvtest::write_file("keys.txt", "Hi<snap>\r\n<lt>é<Esc>ignored");
    int status =
        orvtest::run_self_as("typing-program", {"ORV_KEYS=keys.txt", "ORV_SCREEN=screens.txt"});
    EXPECT_EQ(status, 0);
    // The snap at the third read, then the final screen at the end.
    EXPECT_EQ(orvtest::read_file("screens.txt"),
              orvtest::screen("Hi") + "----\n" + orvtest::screen("Hi<é") + "----\n");
}

TEST(ScriptFiles, ABadScriptStopsTheProgram) {
    orvtest::TempDir dir;
    orvtest::write_file("keys.txt", "<Nonsense>");
    EXPECT_EQ(orvtest::run_self_as("typing-program", {"ORV_KEYS=keys.txt"}, "err.txt"), 2);
    EXPECT_NE(orvtest::read_file("err.txt").find("unknown key <Nonsense>"), std::string::npos);
    EXPECT_EQ(orvtest::run_self_as("typing-program", {"ORV_KEYS=missing.txt"}), 2);
}

TEST(ScriptFiles, AnExhaustedScriptEndsTheProgramWith124) {
    orvtest::TempDir dir;
    int status =
        orvtest::run_self_as("endless-program", {"ORV_KEYS=", "ORV_SCREEN=screens.txt"}, "err.txt");
    EXPECT_EQ(status, con::kExhaustedExitStatus);
    EXPECT_NE(orvtest::read_file("err.txt").find("key script ran out"), std::string::npos);
    EXPECT_EQ(orvtest::read_file("screens.txt"), orvtest::screen("") + "----\n");
}

} // namespace
