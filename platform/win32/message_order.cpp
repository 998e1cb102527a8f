// Input first, then timers and painting in their turn, then the rest: the programs' message loops.
#include "message_order.h"

namespace {

DWORD lastTurn = 0;

// A PeekMessage may hand out WM_QUIT whatever kinds it was asked for (Wine does): it ends the
// loop as GetMessage's 0 would.
BOOL Took(const MSG* msg) { return msg->message == WM_QUIT ? FALSE : TRUE; }

}  // namespace

BOOL TakeNextMessage(MSG* msg) {
  if (PeekMessageA(msg, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT)) return Took(msg);
  // A turn lasts while timer or paint messages are there, so that every window due is painted.
  DWORD now = GetTickCount();
  if (now - lastTurn >= MESSAGE_TURN_MS) {
    if (PeekMessageA(msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) return Took(msg);
    if (PeekMessageA(msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT)) return Took(msg);
    lastTurn = now;
  }
  return GetMessageA(msg, nullptr, 0, 0);
}
