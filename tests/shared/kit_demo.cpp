// A demonstration of the screen kit for trying the terminal backend by hand
// (no test runs it): start the shared tests program with ORV_TEST_ROLE set
// to "kit-demo" in a terminal of at least 80 x 25.
//   colours and code page 437 glyphs, the three boxes, key codes (Esc ends
//   the key display, 't' scrolls the teletype), a child program that draws
//   over the screen it borrowed, and Ctrl-C at any key prompt.
#include "platform/console.h"
#include "platform/dos.h"
#include "shared/config.h"
#include "shared/screen_kit.h"
#include "tests/support/console_helpers.h"

#include <cstdio>
#include <cstdlib>

namespace {

void write_cells(int col, int row, const std::string& text, uint8_t attribute) {
    goto_xy(col, row);
    put_cells(text, attribute);
}

void draw_palette() {
    write_cells(1, 1, "ORVANDEL SCREEN KIT DEMO - colours (background rows 0-7, blinking last)",
                0x0F);
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < 16; ++fg) {
            write_cells(1 + fg * 4, 3 + bg, " Ab ", static_cast<uint8_t>(bg << 4 | fg));
        }
    }
    for (int fg = 0; fg < 16; ++fg) {
        write_cells(1 + fg * 4, 11, " Bl ", static_cast<uint8_t>(0xC0 | fg));
    }
    write_cells(1, 12, "Code page 437:", 0x07);
    for (int ch = 1; ch < 256; ++ch) {
        con::cell((ch % 64), 12 + ch / 64) = {static_cast<uint8_t>(ch), 0x07};
    }
}

void show_key_codes() {
    write_cells(1, 19, "Press keys: their codes appear below; 't' scrolls text; Esc goes on.",
                0x0B);
    for (int row = 20;; row = row == 23 ? 20 : row + 1) {
        int k = get_key();
        if (k == key::Esc) {
            return;
        }
        if (k == 't') {
            goto_xy(1, 25);
            for (int i = 1; i <= 30; ++i) {
                std::string line = "teletype line " + std::to_string(i) + "\r\n";
                for (char c : line) {
                    con::teletype(static_cast<uint8_t>(c));
                }
            }
            continue;
        }
        char text[80];
        std::snprintf(text, sizeof text, "key code %3d  (%s)                 ", k,
                      k >= 32 && k < 127 ? std::string(1, static_cast<char>(k)).c_str() : "-");
        write_cells(1, row, text, 0x0E);
    }
}

// The child: draws over the borrowed screen and waits for a key.
int demo_child() {
    status_box("THIS IS THE CHILD PROGRAM", "DRAWING OVER ITS PARENT'S SCREEN", "",
               "PRESS ANY KEY TO RETURN");
    get_key();
    return 0;
}

int demo() {
    suite_config.monochrome = std::getenv("ORV_DEMO_MONO") != nullptr ? "Y" : "N";
    clear_screen();
    draw_palette();
    message_box("WELCOME TO THE DEMO", "ARROWS MOVE THIS BOX", "", "PRESS ENTER TO CONTINUE ", 1);
    show_key_codes();
    std::string name;
    dialog_mode = true;
    input_box("TYPE A NAME", "(UPPER CASE)", "", name, 31);
    dialog_mode = false;
    status_box("", "RUNNING A CHILD PROGRAM", "", "");
    setenv("ORV_TEST_ROLE", "kit-demo-child", 1);
    int status = dos::run_program("test_shared", {});
    status_box("", "", "", "");
    message_box("YOU TYPED:", name, "CHILD ENDED WITH " + std::to_string(status),
                "PRESS ENTER TO END ", 1);
    return 0;
}

const bool kRoles =
    orvtest::child_role("kit-demo", demo) || orvtest::child_role("kit-demo-child", demo_child);

} // namespace
