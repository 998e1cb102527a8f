// A hidden window whose procedure receives the engine's messages, on Windows and on Linux alike.
#pragma once

#include "platform.h"

HWND CreateEventWindow(WNDPROC procedure);
void DestroyEventWindow(HWND window);
// Makes a waiting GetMessage return; safe from a signal or console-control handler.
void WakeMessageLoop(HWND window);

// Called right after WSAAsyncSelect asked for FD_READ and FD_CLOSE (`afterRead` false), and after
// each read of the socket's data (true): data that waited before the asking, and a close that has
// come, are announced as Windows announces them. Wine can leave them unannounced when the server
// resets the connection at once or right after its reply: a search then waited out its timeout
// (in 4 to 16 of 16 runs). The look is a recv that leaves the bytes where they are; what it finds
// is posted as the notification. Our posix layer announces them itself: nothing to do there.
void AnnounceWaitingSocketEvents(HWND window, UINT message, SOCKET s, bool afterRead);
