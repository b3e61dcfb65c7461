// A fresh planner for every test: an empty working directory, settings and
// plan as at program start, a headless console without keys, no caches.
#pragma once

#include "planner/form.h"
#include "planner/outline.h"
#include "planner/templates.h"
#include "platform/console.h"
#include "platform/dos_faults.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/screen_kit.h"
#include "tests/support/console_helpers.h"
#include "tests/support/gen_records.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

class PlannerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        suite_config = SuiteConfig{};
        suite_config.monochrome = "N"; // as loading the settings leaves it
        derive_base_files();
        clear_plan();
        template_name = "BOOK.TEM";
        form_cursor = 0;
        flags_person = FlagsPerson{};
        con::headless_reset();
        reset_screen_kit();
        free_caches();
        dos::reset_faults();
    }
    void TearDown() override {
        free_caches();
        dos::reset_faults();
        suite_config = SuiteConfig{};
        derive_base_files();
    }

    // Keys for the code under test, in the key-script notation.
    static void keys(const std::string& script) {
        std::string error;
        ASSERT_TRUE(con::headless_load_script(script, &error)) << error;
    }

    orvtest::TempDir dir_;
};

// The text of a file written in DOS text mode, with its CR LF line ends as
// "\n"; a line end that is not CR LF shows as "<LF>".
inline std::string dos_text_of(const std::string& bytes);
inline std::string dos_text(const std::string& file) {
    return dos_text_of(orvtest::read_file(file));
}

// The same for bytes in memory.
inline std::string dos_text_of(const std::string& bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            text += '\n';
            ++i;
        } else if (bytes[i] == '\n') {
            text += "<LF>";
        } else {
            text += bytes[i];
        }
    }
    return text;
}

// One screen row (1-based) as UTF-8 text.
inline std::string screen_row(int row) {
    return orvtest::row_of(con::screen_text(), row);
}

// Fields of a .GEN line by their place (tests/support/gen_records.h).
using GenField = orvtest::gen::Field;
using enum orvtest::gen::Field;

// One .GEN line with CR LF, as the record writer lays it out.
inline std::string gen_line(const std::string& number, std::map<int, std::string> fields) {
    return orvtest::gen::line(number, std::move(fields), "\r\n");
}
