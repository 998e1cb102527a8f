// Inside the posix layer: the message queue and the sockets that report to windows.
#pragma once

#include "platform.h"

struct PosixWindow {
  WNDPROC procedure;
};

// Forgets a socket: no more notifications, and those still queued for it are dropped, since
// Linux reuses a closed descriptor number at once and a stale notification would name the new one.
void ForgetSocket(SOCKET s);
void WatchSocket(SOCKET s, HWND window, UINT message, long events);
