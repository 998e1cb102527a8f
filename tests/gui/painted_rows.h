// What the screen shows of a list view's rows, read from the screen's pixels, as a user sees them.
#pragma once

#include <windows.h>

#include <string>

struct RowsOnScreen {
  int top = 0;      // the list's first visible row
  int fit = 0;      // whole rows the list's client area has room for below its heading
  int painted = 0;  // visible rows, from the top, whose band on the screen holds text
};

// Reads what the screen shows of the list now, without asking its program to paint. A row counts
// as painted when its band holds pixels of the list's text colour; the bands are the rows'
// places as the list gives them (rows is its count of rows: with none there is no row to place).
bool ReadRowsOnScreen(HWND list, int rows, RowsOnScreen& out, std::string& problem);
