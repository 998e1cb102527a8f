// lotscope's front-end operations: the status bar and WM_ITEM_ADDED (ShowError: shared/error_box.cpp).
#include "frontend_windows.h"

#include <commctrl.h>

#include "engine.h"
#include "paint_hold.h"

namespace {

HWND dialogWindow = nullptr;
HWND statusBarWindow = nullptr;

}  // namespace

void UseFrontEndWindows(HWND dialog, HWND statusBar) {
  dialogWindow = dialog;
  statusBarWindow = statusBar;
}

// The text is the bar's at once; the bar paints it a moment later, once for all the texts set
// meanwhile (a search sets it several times for each item).
void ShowStatus(const char* text) {
  if (!statusBarWindow) return;
  HoldPainting(statusBarWindow);
  SendMessageA(statusBarWindow, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text));
}

void ResultAdded(int) {
  if (dialogWindow) SendMessageA(dialogWindow, WM_ITEM_ADDED, 0, 0);
}
