// lotscope's dialog rules that need no window: box numbers, picker dates, cell texts, geometry.
#pragma once

#include <cstddef>
#include <cstdint>

// The first 9 characters of a number box as a whole number: leading blanks, an optional sign,
// decimal digits up to the first other character; no digits give 0.
int32_t ReadBoxNumber(const char* text);

// Whether the first 9 characters of a box start, after blanks and an optional sign, with a digit:
// a text that ReadBoxNumber reads as a number rather than as nothing.
bool BoxHoldsNumber(const char* text);

// The Max Price box in dollars and cents: as ReadBoxNumber, with the digits after one "." as the
// fraction, read by the scanners' decimal reader ("5.99" is 5.99, "12abc" 12, "-5" -5).
double ReadBoxPrice(const char* text);

// A drop-down list's height with its list: the height the template gave it, but at least its
// field and CATEGORY_LIST_ROWS rows of the list (with the list's border).
const int CATEGORY_LIST_ROWS = 10;
int DropDownHeight(int fieldHeight, int itemHeight, int templateHeight);

// A date picker's whole displayed text split at "/" into month, day and year, each read from its
// first character as the scanners read integers; a missing part reads as 0. The year is taken as
// written: year * 10000 + month * 100 + day.
int32_t DateFromPickerText(const char* text);

// The price column: "%10.2f" of the price widened to a double.
void FormatPriceCell(char* out, size_t size, float price);

struct Placement {
  int x, y, width, height;
};

// Where a size change puts the list, the viewer, the category list and the status bar.
struct DialogLayout {
  Placement list, viewer, category, status;
};
DialogLayout LayoutForClientSize(int width, int height);

// The splitter band: the pointer's client y lies strictly between listHeight + 118 and + 138.
bool OnSplitterBand(int y, int listHeight);
// A drag to client y with the band grabbed: true, with the new list and viewer, when both keep
// their least heights (list over 100, viewer over 95 pixels); false when nothing may move.
bool SplitterDrag(int y, int clientWidth, int clientBottom, Placement& list, Placement& viewer);
