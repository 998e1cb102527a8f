// lotscope's side of the engine's front-end operations: the windows they report to.
#pragma once

#include <windows.h>

// The dialog receives WM_ITEM_ADDED; the status bar shows ShowStatus's texts. Null when closed.
void UseFrontEndWindows(HWND dialog, HWND statusBar);
