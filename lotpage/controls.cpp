// The window's 35 child controls from their constant table, the two search modes, the resize
// layout, the label colours, and the status line that the engine calls.
#include "program.h"

#include <commctrl.h>

#include <cstring>

#include "control_table.h"
#include "engine.h"
#include "layout.h"
#include "paint_hold.h"

namespace {

void Show(int row, bool visible) {
  if (program.controls[row]) ShowWindow(program.controls[row], visible ? SW_SHOW : SW_HIDE);
}

}  // namespace

BOOL CreateControls(HWND window) {
  program.font = CreateControlFont();
  for (int row = 0; row < CONTROL_COUNT; ++row) {
    const ControlRowEntry& c = CONTROL_TABLE[row];
    HWND control = CreateWindowExA(c.exStyle, c.className, c.text, c.style | WS_CHILD, c.x, c.y, c.width, c.height,
                                   window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), program.instance, nullptr);
    program.controls[row] = control;
    if (!control) return FALSE;
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(program.font), TRUE);
    if (std::strcmp(c.className, "COMBOBOX") == 0) FitSelectionField(control);
  }
  UpdateWindow(window);
  return TRUE;
}

void ApplySearchMode() {
  if (program.keywordMode) {
    for (int row = 0; row < CONTROL_COUNT; ++row) Show(row, true);
    Show(ROW_LISTING_KIND, false);
  } else {
    for (int row = 0; row <= ROW_KEYWORDS; ++row) Show(row, false);
    for (int row = ROW_KEYWORDS + 1; row < CONTROL_COUNT; ++row) Show(row, true);
  }
  UpdateWindow(program.mainWindow);
}

void LayOutControls(WORD width, WORD height) {
  ControlMove moves[LAYOUT_MOVES];
  ComputeLayout(width, height, moves);
  for (const ControlMove& m : moves) {
    if (program.controls[m.row]) MoveWindow(program.controls[m.row], m.x, m.y, m.width, m.height, TRUE);
  }
  SetColumnWidths(width);
}

HBRUSH LabelColours(HDC dc) {
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  return static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
}

// The text is the bar's at once; the bar paints it a moment later, once for all the texts set
// meanwhile (a search sets several for each item).
void ShowStatus(const char* text) {
  if (program.controls[ROW_STATUS]) {
    HoldPainting(program.controls[ROW_STATUS]);
    SendMessageA(program.controls[ROW_STATUS], SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  }
}
