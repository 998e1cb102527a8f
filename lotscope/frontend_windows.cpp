// lotscope's front-end operations: the status bar, the "ERROR" box and WM_ITEM_ADDED.
#include "frontend_windows.h"

#include <commctrl.h>

#include "frontend.h"
#include "search/run_state.h"

namespace {

HWND dialogWindow = nullptr;
HWND statusBarWindow = nullptr;

// The text is the bar's at once; the bar paints it a moment later, once for all the texts set
// meanwhile. The status bar paints itself within SB_SETTEXT, which under Wine costs about as much
// as fetching an item, and a search sets the text several times for each item.
const UINT_PTR STATUS_PAINT_TIMER = 1;
const UINT STATUS_PAINT_DELAY_MS = 100;
bool statusPaintingHeld = false;

void CALLBACK ReleaseStatusPainting(HWND bar, UINT, UINT_PTR, DWORD) {
  KillTimer(bar, STATUS_PAINT_TIMER);
  statusPaintingHeld = false;
  SendMessageA(bar, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(bar, nullptr, TRUE);
}

}  // namespace

void UseFrontEndWindows(HWND dialog, HWND statusBar) {
  dialogWindow = dialog;
  statusBarWindow = statusBar;
}

void ShowStatus(const char* text) {
  if (!statusBarWindow) return;
  if (!statusPaintingHeld) {
    SendMessageA(statusBarWindow, WM_SETREDRAW, FALSE, 0);
    statusPaintingHeld = SetTimer(statusBarWindow, STATUS_PAINT_TIMER, STATUS_PAINT_DELAY_MS, ReleaseStatusPainting) != 0;
  }
  SendMessageA(statusBarWindow, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  if (!statusPaintingHeld) ReleaseStatusPainting(statusBarWindow, 0, 0, 0);
}

void ShowError(const char* text) { MessageBoxA(nullptr, text, "ERROR", MB_ICONERROR | MB_OK); }

void ResultAdded(int) {
  if (dialogWindow) SendMessageA(dialogWindow, WM_ITEM_ADDED, 0, 0);
}
