// lotscope's front-end operations: the status bar, the "ERROR" box and WM_ITEM_ADDED.
#include "frontend_windows.h"

#include <commctrl.h>

#include "frontend.h"
#include "search/run_state.h"

namespace {

HWND dialogWindow = nullptr;
HWND statusBarWindow = nullptr;

}  // namespace

void UseFrontEndWindows(HWND dialog, HWND statusBar) {
  dialogWindow = dialog;
  statusBarWindow = statusBar;
}

// The text is the bar's at once; the bar shows it when the dialog next paints. The status bar
// paints itself within SB_SETTEXT, which under Wine costs about as much as fetching an item, and
// a search sets the text several times for each item.
void ShowStatus(const char* text) {
  if (!statusBarWindow) return;
  SendMessageA(statusBarWindow, WM_SETREDRAW, FALSE, 0);
  SendMessageA(statusBarWindow, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  SendMessageA(statusBarWindow, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(statusBarWindow, nullptr, TRUE);
}

void ShowError(const char* text) { MessageBoxA(nullptr, text, "ERROR", MB_ICONERROR | MB_OK); }

void ResultAdded(int) {
  if (dialogWindow) SendMessageA(dialogWindow, WM_ITEM_ADDED, 0, 0);
}
