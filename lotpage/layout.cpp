// The result list's columns and the resize layout of the main window's controls.
#include "layout.h"

#include "lotpage_ids.h"

namespace {

int AtLeastZero(int value) { return value < 0 ? 0 : value; }

}  // namespace

const ResultColumn RESULT_COLUMN_TABLE[RESULT_COLUMNS] = {
    {"Item", 200}, {"Price", 50}, {"Seller Reliability", 100}, {"Bids", 50},
    {"Time to end", 75}, {"End date", 75}, {"ID", 50},
};

void ComputeLayout(uint16_t w, uint16_t h, ControlMove (&moves)[LAYOUT_MOVES]) {
  int width = w, height = h, half = width / 2;
  moves[0] = {ROW_MODE_FRAME, 0, 0, width, 30};
  moves[1] = {ROW_KEYWORD_MODE, 0, 0, half, 25};
  moves[2] = {ROW_CATEGORY_MODE, half, 0, half, 25};
  moves[3] = {ROW_RESULT_LIST, 0, 210, width, AtLeastZero(height - 230)};
  moves[4] = {ROW_STATUS, 0, height - 30, width, 30};
  moves[5] = {ROW_CATEGORY, 300, 40, AtLeastZero(width - 300), 200};
}

void ComputeColumnWidths(uint16_t w, int (&widths)[RESULT_COLUMNS]) {
  // Double precision throughout (SSE2 on i686 too), so that 600 gives 210 and 64.
  double width = w;
  widths[0] = static_cast<int>(width * 0.35);
  for (int i = 1; i < RESULT_COLUMNS; ++i) widths[i] = static_cast<int>(width * 0.1083);
}
