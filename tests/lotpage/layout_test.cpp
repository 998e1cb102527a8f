// The resize layout's numbers: mode buttons, result list, status line, category list, column
// widths, and client areas too small for the rules.
#include <gtest/gtest.h>

#include "layout.h"

namespace {

TEST(Layout, Placements) {
  const struct {
    int w, h;
    ControlMove frame, left, right, list, status, category;
  } cases[] = {
      {600, 400, {4, 0, 0, 600, 30}, {5, 0, 0, 300, 25}, {6, 300, 0, 300, 25}, {31, 0, 210, 600, 170}, {34, 0, 370, 600, 30}, {8, 300, 40, 300, 200}},
      {601, 230, {4, 0, 0, 601, 30}, {5, 0, 0, 300, 25}, {6, 300, 0, 300, 25}, {31, 0, 210, 601, 0}, {34, 0, 200, 601, 30}, {8, 300, 40, 301, 200}},
      // Narrower than 300 and lower than 230: no negative size.
      {120, 100, {4, 0, 0, 120, 30}, {5, 0, 0, 60, 25}, {6, 60, 0, 60, 25}, {31, 0, 210, 120, 0}, {34, 0, 70, 120, 30}, {8, 300, 40, 0, 200}},
      {0, 0, {4, 0, 0, 0, 30}, {5, 0, 0, 0, 25}, {6, 0, 0, 0, 25}, {31, 0, 210, 0, 0}, {34, 0, -30, 0, 30}, {8, 300, 40, 0, 200}},
  };
  auto same = [](const ControlMove& a, const ControlMove& b) {
    return a.row == b.row && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  };
  for (const auto& c : cases) {
    ControlMove m[LAYOUT_MOVES];
    ComputeLayout(static_cast<uint16_t>(c.w), static_cast<uint16_t>(c.h), m);
    const ControlMove* expected[] = {&c.frame, &c.left, &c.right, &c.list, &c.status, &c.category};
    for (int i = 0; i < LAYOUT_MOVES; ++i) EXPECT_TRUE(same(m[i], *expected[i])) << c.w << "x" << c.h << " move " << i;
  }
}

TEST(Layout, ColumnWidths) {
  const struct {
    int w, first, other;
  } cases[] = {{600, 210, 64}, {601, 210, 65}, {588, 205, 63}, {1000, 350, 108}, {0, 0, 0}, {65535, 22937, 7097}};
  for (const auto& c : cases) {
    int widths[RESULT_COLUMNS];
    ComputeColumnWidths(static_cast<uint16_t>(c.w), widths);
    EXPECT_EQ(widths[0], c.first) << c.w;
    for (int i = 1; i < RESULT_COLUMNS; ++i) EXPECT_EQ(widths[i], c.other) << c.w << " column " << i;
  }
}

}  // namespace
