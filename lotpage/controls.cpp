// The window's 35 child controls from their constant table, the two search modes, the resize
// layout, the label colours, and the status line that the engine calls.
#include "program.h"

#include <commctrl.h>

#include "frontend.h"
#include "layout.h"
#include "paint_hold.h"

namespace {

struct ControlRowEntry {
  DWORD exStyle;
  const char* className;
  const char* text;  // nullptr: no text
  DWORD style;
  int x, y, width, height;
  int id;
};

const DWORD CE = WS_EX_CLIENTEDGE;

const ControlRowEntry CONTROL_TABLE[CONTROL_COUNT] = {
    {0, "BUTTON", nullptr, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 200, 145, 15, 17, 1012},
    {0, "STATIC", "Search descriptions", SS_LEFT, 215, 149, 100, 20, -1},
    {0, "STATIC", "Keywords", SS_CENTER, 0, 44, 50, 25, -1},
    {CE, "EDIT", nullptr, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 40, 200, 20, 1000},
    {0, "BUTTON", nullptr, BS_GROUPBOX, 0, 0, 600, 30, -1},
    {0, "BUTTON", "Keyword Search", BS_PUSHBUTTON, 0, 3, 300, 25, 2000},
    {0, "BUTTON", "Category Search", BS_PUSHBUTTON, 300, 3, 300, 25, 2001},
    {0, "STATIC", "Category", SS_CENTER, 250, 44, 50, 20, -1},
    {CE, "COMBOBOX", nullptr, CBS_DROPDOWNLIST | WS_VSCROLL | WS_THICKFRAME, 300, 40, 200, 200, 1003},
    {0, "STATIC", "Start Date", SS_CENTER, 0, 79, 50, 20, -1},
    {CE, "EDIT", nullptr, 0, 50, 75, 20, 20, 1001},
    {0, "STATIC", "/", SS_CENTER, 70, 79, 10, 20, -1},
    {CE, "EDIT", nullptr, 0, 80, 75, 20, 20, 1001},
    {0, "STATIC", "/", SS_CENTER, 100, 79, 10, 20, -1},
    {CE, "EDIT", nullptr, 0, 110, 75, 20, 20, 1001},
    {0, "STATIC", "End Date", SS_CENTER, 150, 79, 50, 20, -1},
    {CE, "EDIT", nullptr, WS_BORDER, 200, 75, 20, 20, 1002},
    {0, "STATIC", "/", SS_CENTER, 220, 79, 10, 20, -1},
    {CE, "EDIT", nullptr, WS_BORDER, 230, 75, 20, 20, 1002},
    {0, "STATIC", "/", SS_CENTER, 250, 79, 10, 20, -1},
    {CE, "EDIT", nullptr, WS_BORDER, 260, 75, 20, 20, 1002},
    {CE, "EDIT", nullptr, WS_BORDER, 300, 75, 50, 20, 1006},
    {0, "STATIC", "minutes to end", SS_LEFT, 350, 79, 100, 20, -1},
    {0, "STATIC", "Maximum price $", SS_LEFT, 0, 114, 80, 20, -1},
    {CE, "EDIT", nullptr, WS_BORDER, 80, 110, 60, 20, 1004},
    {0, "STATIC", "Seller reliability", SS_LEFT, 150, 114, 80, 20, -1},
    {CE, "EDIT", nullptr, WS_BORDER, 230, 110, 40, 20, 1005},
    {0, "STATIC", "Maximum hits", SS_LEFT, 0, 149, 70, 20, -1},
    {CE, "EDIT", nullptr, WS_BORDER, 70, 145, 40, 20, 1013},
    {CE, "BUTTON", "Search", BS_PUSHBUTTON, 100, 170, 100, 30, 1007},
    {CE, "BUTTON", "Browser", BS_PUSHBUTTON, 200, 170, 100, 30, 1010},
    {0, "SysListView32", nullptr, LVS_REPORT | WS_BORDER | WS_HSCROLL | WS_VSCROLL, 0, 210, 600, 200, 1015},
    {CE, "COMBOBOX", nullptr, CBS_DROPDOWNLIST | WS_VSCROLL | WS_THICKFRAME, 50, 40, 200, 100, 1014},
    {CE, "BUTTON", "Stop", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 300, 170, 100, 30, 1016},
    {0, "msctls_statusbar32", "", WS_BORDER, -100, -100, 10, 10, 1020},
};

void Show(int row, bool visible) {
  if (program.controls[row]) ShowWindow(program.controls[row], visible ? SW_SHOW : SW_HIDE);
}

}  // namespace

BOOL CreateControls(HWND window) {
  program.font = CreateFontA(-12, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
  for (int row = 0; row < CONTROL_COUNT; ++row) {
    const ControlRowEntry& c = CONTROL_TABLE[row];
    HWND control = CreateWindowExA(c.exStyle, c.className, c.text, c.style | WS_CHILD, c.x, c.y, c.width, c.height,
                                   window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), program.instance, nullptr);
    program.controls[row] = control;
    if (!control) return FALSE;
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(program.font), TRUE);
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
