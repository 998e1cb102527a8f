// A hidden window whose procedure receives the engine's messages, on Windows and on Linux alike.
#pragma once

#include "platform.h"

HWND CreateEventWindow(WNDPROC procedure);
void DestroyEventWindow(HWND window);
// Makes a waiting GetMessage return; safe from a signal or console-control handler.
void WakeMessageLoop(HWND window);
