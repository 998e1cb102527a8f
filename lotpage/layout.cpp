// The resize layout of the main window's controls.
#include "layout.h"

namespace {

int AtLeastZero(int value) { return value < 0 ? 0 : value; }

}  // namespace

void ComputeLayout(uint16_t w, uint16_t h, ControlMove (&moves)[LAYOUT_MOVES]) {
  int width = w, height = h, half = width / 2;
  moves[0] = {4, 0, 0, width, 30};                               // frame behind the mode buttons
  moves[1] = {5, 0, 0, half, 25};                                // "Keyword Search"
  moves[2] = {6, half, 0, half, 25};                             // "Category Search"
  moves[3] = {31, 0, 210, width, AtLeastZero(height - 230)};     // result list
  moves[4] = {34, 0, height - 30, width, 30};                    // status line
  moves[5] = {8, 300, 40, AtLeastZero(width - 300), 200};        // category list
}

void ComputeColumnWidths(uint16_t w, int (&widths)[RESULT_COLUMNS]) {
  // Double precision throughout (SSE2 on i686 too), so that 600 gives 210 and 64.
  double width = w;
  widths[0] = static_cast<int>(width * 0.35);
  for (int i = 1; i < RESULT_COLUMNS; ++i) widths[i] = static_cast<int>(width * 0.1083);
}
