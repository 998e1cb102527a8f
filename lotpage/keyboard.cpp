// lotpage's keys of a dialog without being one: Tab and Shift+Tab through the controls in the
// order they stand on the window, Enter to search from a box or to press the focused button.
#include "keyboard.h"

#include <algorithm>
#include <cstring>

#include "control_table.h"
#include "program.h"

namespace {

// The tab stops of the table, top to bottom and left to right by their places at creation (the
// layout moves the mode buttons up and widens the category list, which keeps that order).
struct TabOrder {
  int rows[CONTROL_COUNT];
  int count = 0;
  TabOrder() {
    for (int row = 0; row < CONTROL_COUNT; ++row) {
      if (CONTROL_TABLE[row].style & WS_TABSTOP) rows[count++] = row;
    }
    std::stable_sort(rows, rows + count, [](int a, int b) {
      const ControlRowEntry& p = CONTROL_TABLE[a];
      const ControlRowEntry& q = CONTROL_TABLE[b];
      return p.y != q.y ? p.y < q.y : p.x < q.x;
    });
  }
};

const TabOrder& Order() {
  static const TabOrder order;
  return order;
}

// The table row of the control that window is or lies in (a combo box's parts), or -1.
int RowOf(HWND window) {
  for (; window && window != program.mainWindow; window = GetParent(window)) {
    for (int row = 0; row < CONTROL_COUNT; ++row) {
      if (program.controls[row] == window) return row;
    }
  }
  return -1;
}

bool Reachable(int row) {
  HWND control = program.controls[row];
  return control && IsWindowVisible(control) && IsWindowEnabled(control);
}

bool IsEditRow(int row) { return std::strcmp(CONTROL_TABLE[row].className, "EDIT") == 0; }

bool IsPushButtonRow(int row) {
  const ControlRowEntry& c = CONTROL_TABLE[row];
  return std::strcmp(c.className, "BUTTON") == 0 && (c.style & BS_TYPEMASK) == BS_PUSHBUTTON;
}

// The next reachable tab stop after the focused row, or before it with Shift, wrapping round;
// from outside the order the first (or the last).
void MoveFocus(int focused, bool backwards) {
  const TabOrder& order = Order();
  int at = -1;
  for (int i = 0; i < order.count; ++i) {
    if (order.rows[i] == focused) at = i;
  }
  for (int step = 1; step <= order.count; ++step) {
    int i = at < 0 ? (backwards ? order.count - step : step - 1)
                   : ((at + (backwards ? -step : step)) % order.count + order.count) % order.count;
    int row = order.rows[i];
    if (!Reachable(row)) continue;
    SetFocus(program.controls[row]);
    // As a dialog does: the text of a box reached by Tab is selected, so typing replaces it.
    if (IsEditRow(row)) SendMessageA(program.controls[row], EM_SETSEL, 0, -1);
    return;
  }
}

bool Held(int key) { return GetKeyState(key) < 0; }

}  // namespace

bool TakeDialogKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || !program.mainWindow) return false;
  if (msg.hwnd != program.mainWindow && !IsChild(program.mainWindow, msg.hwnd)) return false;
  if (Held(VK_CONTROL) || Held(VK_MENU)) return false;
  int focused = RowOf(GetFocus());
  if (msg.wParam == VK_TAB) {
    MoveFocus(focused, Held(VK_SHIFT));
    return true;
  }
  if (msg.wParam != VK_RETURN || focused < 0) return false;
  // A box starts the search, which first takes the filter of the box with the focus; a button
  // is pressed. Lists keep their Enter.
  if (IsEditRow(focused)) {
    SendMessageA(program.mainWindow, WM_COMMAND, MAKEWPARAM(ID_SEARCH, BN_CLICKED),
                 reinterpret_cast<LPARAM>(program.controls[ROW_SEARCH]));
    return true;
  }
  if (IsPushButtonRow(focused)) {
    SendMessageA(program.controls[focused], BM_CLICK, 0, 0);
    return true;
  }
  return false;
}
