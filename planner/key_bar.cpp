// The function-key bar at the foot of every planner screen: the key names
// on row 24 and their labels below them on row 25, ten cells divided by
// vertical lines.
#include "planner/form.h"

#include "planner/text.h"
#include "shared/screen_kit.h"

namespace {

constexpr char kSeparator = static_cast<char>(179);
constexpr uint8_t kLabelled = 0x70;   // black on light grey
constexpr uint8_t kUnlabelled = 0x7F; // white on light grey: barely visible

} // namespace

void draw_key_bar(const std::string& l1, const std::string& l2, const std::string& l3,
                  const std::string& l4, const std::string& l5, const std::string& l6,
                  const std::string& l7, const std::string& l8, const std::string& l9,
                  const std::string& l10) {
    const std::string* labels[10] = {&l1, &l2, &l3, &l4, &l5, &l6, &l7, &l8, &l9, &l10};
    int col = 2;
    for (int k = 0; k < 10; ++k) {
        const std::string& label = *labels[k];
        std::string name;
        std::string text;
        if (k == 0) {
            name = "F1     ";
            text = format("%-6s ", label.c_str());
        } else if (k < 9) {
            name = format("%cF%d     ", kSeparator, k + 1);
            text = format("%c%-6s ", kSeparator, label.c_str());
        } else {
            name = format("%cF10   ", kSeparator);
            text = format("%c%-6s", kSeparator, label.c_str());
        }
        uint8_t a = screen_attr(label.empty() ? kUnlabelled : kLabelled);
        goto_xy(col, 24);
        put_cells(name, a);
        goto_xy(col, 25);
        put_cells(text, a);
        col += static_cast<int>(name.size());
    }
}
