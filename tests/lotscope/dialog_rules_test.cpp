// lotscope's window-free rules: number boxes, picker dates, the price cell, layout and splitter.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dialog_rules.h"

namespace {

struct NumberCase {
  const char* text;
  int32_t value;
};

TEST(BoxNumber, ReadsAWholeNumberFromTheFirstNineCharacters) {
  const NumberCase cases[] = {
      {"12.50", 12},   {"", 0},         {"  -5", -5},          {"+7", 7},         {"abc", 0},
      {"50x", 50},     {" 0", 0},       {"1234567890123", 123456789},           {"-", 0},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(ReadBoxNumber(c.text), c.value) << '"' << c.text << '"';
}

// Max Hits keeps its count for a text that holds no number (pasted: the box takes digits only).
TEST(BoxNumber, HoldsANumberWhenADigitFollowsTheBlanksAndSign) {
  const struct {
    const char* text;
    bool holds;
  } cases[] = {
      {"100", true}, {"  -5", true}, {"+7", true}, {"50x", true}, {"0", true},
      {"abc", false}, {"", false}, {"-", false}, {" x1", false}, {"         1", false},  // the tenth character
  };
  for (const auto& c : cases) EXPECT_EQ(BoxHoldsNumber(c.text), c.holds) << '"' << c.text << '"';
}

// Dollars and cents as lotpage reads them; a whole number as the box read it before.
TEST(BoxPrice, ReadsDollarsAndCentsFromTheFirstNineCharacters) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"5.99", 5.99},   {"12.50", 12.5},  {"20", 20},      {"", 0},         {"  -5", -5},
      {"+7.25", 7.25},  {"abc", 0},       {"50x", 50},     {".5", 0.5},     {"5.", 5},
      {"1,000", 1},     {"1.2.3", 1.2},   {"5.99-", 5.99}, {"123456.789", 123456.78},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ReadBoxPrice(c.text), c.value) << '"' << c.text << '"';
  // The request's "%f" of the ceiling, as lotpage sends it for the same text.
  char request[32];
  std::snprintf(request, sizeof request, "%f", ReadBoxPrice("5.99"));
  EXPECT_EQ(std::string(request), "5.990000");
}

TEST(CategoryDropDown, KeepsTheTemplateHeightWithAtLeastTenRows) {
  EXPECT_EQ(DropDownHeight(21, 13, 234), 234);
  EXPECT_EQ(DropDownHeight(21, 13, 12), 21 + 10 * 13 + 2);
  EXPECT_EQ(DropDownHeight(21, 13, 100), 153);
}

TEST(PickerDate, ReadsTheWholeTextSoThatFourDigitYearsStayWhole) {
  const NumberCase cases[] = {
      {"12/20/2001", 20011220},  // the first nine characters alone would give the year 200
      {"5/14/99", 990514},
      {"1/2/2001", 20010102},
      {"12-20-2001", 1200},      // no "/": day and year are missing and read as 0
      {"5/14", 514},
      {"", 0},
      {"/ /", 0},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(DateFromPickerText(c.text), c.value) << '"' << c.text << '"';
}

TEST(PriceCell, IsTenCharactersWithTwoDecimals) {
  char cell[32];
  FormatPriceCell(cell, sizeof cell, 12.5f);
  EXPECT_EQ(std::string(cell), "     12.50");
  FormatPriceCell(cell, sizeof cell, 1234567.0f);
  EXPECT_EQ(std::string(cell), "1234567.00");
}

TEST(Layout, SharesTheRoomBelowTheControlsInTwoHalves) {
  DialogLayout layout = LayoutForClientSize(718, 450);
  EXPECT_EQ(layout.list.y, 120);
  EXPECT_EQ(layout.list.height, 142);
  EXPECT_EQ(layout.list.width, 718);
  EXPECT_EQ(layout.viewer.y, 278);
  EXPECT_EQ(layout.viewer.height, 155);
  EXPECT_EQ(layout.status.y, 420);
  EXPECT_EQ(layout.status.height, 30);
  EXPECT_EQ(layout.category.x, 366);
  EXPECT_EQ(layout.category.width, 718 - 366);
  // Small heights are used as computed: (161 - 150) / 2 cuts toward zero.
  EXPECT_EQ(LayoutForClientSize(400, 161).list.height, -3);
  EXPECT_EQ(LayoutForClientSize(400, 100).list.height, -33);
}

TEST(Splitter, BandLiesStrictlyBetweenItsEdges) {
  const int h = 142;
  const struct {
    int y;
    bool on;
  } cases[] = {{h + 118, false}, {h + 119, true}, {h + 128, true}, {h + 137, true}, {h + 138, false}};
  for (const auto& c : cases) EXPECT_EQ(OnSplitterBand(c.y, h), c.on) << c.y;
}

TEST(Splitter, DragMovesOnlyWhileBothKeepTheirLeastHeights) {
  const int bottom = 450;
  const struct {
    int y;
    bool moves;
  } cases[] = {{228, false}, {229, true}, {300, true}, {327, true}, {328, false}};
  for (const auto& c : cases) {
    Placement list = {}, viewer = {};
    EXPECT_EQ(SplitterDrag(c.y, 718, bottom, list, viewer), c.moves) << c.y;
    if (!c.moves) continue;
    EXPECT_EQ(list.y, 120);
    EXPECT_EQ(list.height, c.y - 128);
    EXPECT_EQ(viewer.y, c.y + 7);
    EXPECT_EQ(viewer.height, bottom - c.y - 27);
    EXPECT_EQ(viewer.width, 718);
  }
}

}  // namespace
