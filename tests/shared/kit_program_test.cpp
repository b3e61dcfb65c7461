// A small program built on the screen kit, run as a real process with a key
// script file and a screen dump file: the way whole-program tests see the
// suite.
#include "platform/console.h"
#include "shared/screen_kit.h"
#include "tests/support/console_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

// Asks for a name on a cleared screen and confirms it in a message box.
int name_program() {
    clear_screen();
    print_prompt("\n  NAME: ");
    std::string name;
    FieldEditor(name, 12);
    print_prompt("\n");
    message_box("SAVED:", name, "", "PRESS ENTER TO CONTINUE ", 1);
    return 0;
}

const bool kRole = orvtest::child_role("name-program", name_program);

TEST(KitProgram, SnapsAndTheFinalScreen) {
    orvtest::TempDir dir;
    orvtest::write_file("keys.txt", "SMITH<snap><Enter>\n<snap><Enter>\n");
    EXPECT_EQ(orvtest::run_self_as("name-program", {"ORV_KEYS=keys.txt", "ORV_SCREEN=screens.txt"}),
              0);
    const std::string form = "\n  NAME: SMITH______\n";
    const std::string expected =
        orvtest::screen(form) + "----\n" +
        orvtest::screen(form +
                        "\n\n\n\n\n\n\n\n\n\n\n\n\n\n"
                        "                ╔══════════════════════════════════════════════╗\n"
                        "                ║                    SAVED:                    ║\n"
                        "                ║                    SMITH                     ║\n"
                        "                ║                                              ║\n"
                        "                ║           PRESS ENTER TO CONTINUE _          ║\n"
                        "                ╚══════════════════════════════════════════════╝\n") +
        "----\n" + orvtest::screen(form) + "----\n";
    EXPECT_EQ(orvtest::read_file("screens.txt"), expected);
}

} // namespace
