// Where the resize moves the window's controls, as numbers: the frame, the two mode buttons,
// the result list, the status line, the category list, and the result list's column widths.
#pragma once

#include <cstdint>

struct ControlMove {
  int row;  // control table row
  int x, y, width, height;
};

const int LAYOUT_MOVES = 6;
const int RESULT_COLUMNS = 7;

// w and h are the client width and height as the size message gives them (16 bits each).
// Sizes below 0 (a client narrower than 300 or lower than 230) are taken as 0.
void ComputeLayout(uint16_t w, uint16_t h, ControlMove (&moves)[LAYOUT_MOVES]);
// Column 0 gets w * 0.35, the others w * 0.1083 each, cut toward zero.
void ComputeColumnWidths(uint16_t w, int (&widths)[RESULT_COLUMNS]);
