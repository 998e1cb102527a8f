// Painting of a window held back for a moment, so that many changes in a row paint once.
#pragma once

#include "platform.h"

// Under Wine each status bar text and each list row added repaints the control on the spot, which
// costs more than the search work itself. A change made between HoldPainting and the release is in
// the window at once (its texts and rows can be read back); only the painting waits.

// How long painting is held at most; the window then paints everything changed meanwhile, there
// and then. While changes keep coming the window is thus painted on this clock, a few times a
// second, never for each change.
const UINT PAINT_HOLD_MS = 200;

// Call before changing the window. The first call holds its painting and starts the release
// timer; calls while it is held add nothing. Needs a message loop that dispatches WM_TIMER (the
// timer runs its own procedure, so the window's procedure sees nothing of it). The first hold
// puts a procedure of its own in front of the window's, for as long as the window lives. Should
// the timer not start, the window is left painting as usual.
void HoldPainting(HWND window);

// Lets the window paint again and paints all of it (frame, scroll bars, children) before it
// returns, so that no change that follows can hold it again first. A WM_PAINT that reaches the
// window while it is held (the screen shows it again) does the same; a WM_ERASEBKGND is left
// undone while held, so that the screen keeps what it shows until then. Does nothing for a window
// that is not held.
void ReleasePainting(HWND window);

// Whether the window's painting is held at present.
bool PaintingHeld(HWND window);
