// The event window on Linux: a window of the posix message layer.
#include "event_window.h"

HWND CreateEventWindow(WNDPROC procedure) { return CreatePosixWindow(procedure); }
void DestroyEventWindow(HWND window) { DestroyPosixWindow(window); }
void WakeMessageLoop(HWND) { PosixWakeMessageLoop(); }
void AnnounceWaitingSocketEvents(HWND, UINT, SOCKET, bool) {}
