// The order in which the programs' message loops take their messages (Windows only).
#pragma once

#include <windows.h>

// Windows hands out posted messages before mouse and keyboard input, and paint and timer
// messages only when nothing else waits. With a fast site the next socket notification is always
// posted already, so a loop built on GetMessage alone would take a click only after the search,
// and would paint nothing meanwhile. TakeNextMessage takes waiting input first, gives timers and
// painting a turn at least every MESSAGE_TURN_MS, and otherwise waits as GetMessage does; its
// result is GetMessage's (0 for WM_QUIT, -1 for an error).
const DWORD MESSAGE_TURN_MS = 100;
BOOL TakeNextMessage(MSG* msg);
