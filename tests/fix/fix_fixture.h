// A fresh ORVFIX for every test: an empty working directory, the settings
// as at program start, a headless console, no caches, no faults; records
// written by their fields, and the screens kept at every key wait.
#pragma once

#include "platform/console.h"
#include "platform/dos_faults.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"
#include "tests/support/console_helpers.h"
#include "tests/support/gen_records.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gen = orvtest::gen;

// One record line with its 25 fields and "\n".
inline std::string record_line(const std::string& number, std::map<int, std::string> fields) {
    return gen::line(number, std::move(fields), "\n");
}

class FixTest : public ::testing::Test {
  protected:
    void SetUp() override {
        suite_config = SuiteConfig{};
        suite_config.item_headings[0] = "CAUSE OF DEATH";
        suite_config.item_headings[1] = "OCCUPATION";
        derive_base_files();
        orvtest::fresh_console();
        free_caches();
        dos::reset_faults();
        report.output = &dos::std_out(); // as ORVFIX sets it
        report.quit_requested = 0;
    }
    void TearDown() override {
        con::headless_on_wait({});
        free_caches();
        dos::reset_faults();
        report.output = nullptr;
        report.quit_requested = 0;
    }

    static void keys(const std::string& script) {
        std::string error;
        ASSERT_TRUE(con::headless_load_script(script, &error)) << error;
    }

    // The screen and the cursor (1-based) at every key wait from now on.
    struct Wait {
        std::string screen;
        int col;
        int row;
    };
    void watch() {
        waits_.clear();
        con::headless_on_wait([this] {
            waits_.push_back({con::screen_text(), con::cursor_col() + 1, con::cursor_row() + 1});
        });
    }
    bool shown(const std::string& text) const {
        for (const Wait& w : waits_) {
            if (w.screen.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    orvtest::TempDir dir_;
    std::vector<Wait> waits_;
};

using orvtest::row_of;

// A row of a screen with its trailing blanks removed.
inline std::string trimmed_row(const std::string& screen, int row) {
    std::string line = row_of(screen, row);
    return line.erase(line.find_last_not_of(' ') + 1);
}
