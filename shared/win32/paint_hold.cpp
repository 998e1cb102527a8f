// Holding a window's painting for at most PAINT_HOLD_MS (WM_SETREDRAW plus a timer of its own).
#include "paint_hold.h"

namespace {

// The marks live on the window itself, so they go with the window and a later window that
// happens to get the same handle starts unmarked.
const char HELD_MARK[] = "Gavelry.PaintHeld";
const char NEXT_PROCEDURE[] = "Gavelry.PaintHoldNext";
// Timer identifiers belong to the window; this one stays clear of the small numbers the
// common controls use for their own timers.
const UINT_PTR RELEASE_TIMER = 0x6A51;

void CALLBACK OnReleaseTimer(HWND window, UINT, UINT_PTR, DWORD) { ReleasePainting(window); }

// Put in front of a held window's own procedure the first time it is held, for as long as it
// lives. While held, a list view asked to paint (the screen shows it again, its frame changed
// with a scroll bar that appeared) or to erase its background (its parent painted, or Wine
// erasing a window whose scroll bars changed, which it does for rows added) would only erase:
// the screen would show it blank until the release. An erase is therefore left undone while held
// (what the screen shows stays until the release paints it all), and a paint ends the hold, so
// that everything is painted at once.
LRESULT CALLBACK HoldingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC next = reinterpret_cast<WNDPROC>(GetPropA(window, NEXT_PROCEDURE));
  if (message == WM_ERASEBKGND && PaintingHeld(window)) return 1;
  if (message == WM_PAINT && PaintingHeld(window)) ReleasePainting(window);
  if (message == WM_NCDESTROY) {
    KillTimer(window, RELEASE_TIMER);
    RemovePropA(window, HELD_MARK);
    RemovePropA(window, NEXT_PROCEDURE);
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
  }
  return CallWindowProcA(next, window, message, wParam, lParam);
}

bool PaintsWhenAsked(HWND window) {
  if (GetPropA(window, NEXT_PROCEDURE)) return true;
  LONG_PTR next = GetWindowLongPtrA(window, GWLP_WNDPROC);
  if (!next || !SetPropA(window, NEXT_PROCEDURE, reinterpret_cast<HANDLE>(next))) return false;
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HoldingProcedure));
  return true;
}

}  // namespace

void HoldPainting(HWND window) {
  if (!window || PaintingHeld(window)) return;
  if (!PaintsWhenAsked(window)) return;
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
  // Painted here and now, not when a WM_PAINT comes round: the next change may well hold the
  // window again before that, and the screen would then show it blank.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

bool PaintingHeld(HWND window) { return window && GetPropA(window, HELD_MARK) != nullptr; }
