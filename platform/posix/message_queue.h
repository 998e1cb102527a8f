// Inside the posix layer: the message queue and the sockets that report to windows.
#pragma once

#include "platform.h"

#include <thread>

struct PosixWindow {
  WNDPROC procedure;
  std::thread::id owner;  // the thread that made it, which alone runs its procedure
};

// Forgets a socket: no more notifications. Those already queued stay, as Winsock leaves them; the
// handle value (the lowest free descriptor) is handed to the next socket at once.
void ForgetSocket(SOCKET s);
void WatchSocket(SOCKET s, HWND window, UINT message, long events);
