// Holding a window's painting for at most PAINT_HOLD_MS (WM_SETREDRAW plus a timer of its own).
#include "paint_hold.h"

namespace {

// The mark lives on the window itself, so it goes with the window and a later window that
// happens to get the same handle starts unmarked.
const char HELD_MARK[] = "Gavelry.PaintHeld";
// Timer identifiers belong to the window; this one stays clear of the small numbers the
// common controls use for their own timers.
const UINT_PTR RELEASE_TIMER = 0x6A51;

void CALLBACK OnReleaseTimer(HWND window, UINT, UINT_PTR, DWORD) { ReleasePainting(window); }

}  // namespace

void HoldPainting(HWND window) {
  if (!window || PaintingHeld(window)) return;
  if (!SetTimer(window, RELEASE_TIMER, PAINT_HOLD_MS, OnReleaseTimer)) return;
  if (!SetPropA(window, HELD_MARK, reinterpret_cast<HANDLE>(1))) {
    KillTimer(window, RELEASE_TIMER);
    return;
  }
  SendMessageA(window, WM_SETREDRAW, FALSE, 0);
}

void ReleasePainting(HWND window) {
  if (!window || !PaintingHeld(window)) return;
  KillTimer(window, RELEASE_TIMER);
  RemovePropA(window, HELD_MARK);
  SendMessageA(window, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

bool PaintingHeld(HWND window) { return window && GetPropA(window, HELD_MARK) != nullptr; }
