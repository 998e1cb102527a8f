// The event window on Windows: a message-only window of a class of our own.
#include "event_window.h"

namespace {

const char CLASS_NAME[] = "GavelryEventWindow";

}  // namespace

HWND CreateEventWindow(WNDPROC procedure) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = CLASS_NAME;
  RegisterClassA(&wc);  // fails harmlessly when the class exists already
  HWND window = CreateWindowA(CLASS_NAME, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  if (window) SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
  return window;
}

void DestroyEventWindow(HWND window) { DestroyWindow(window); }

void WakeMessageLoop(HWND window) { PostMessageA(window, WM_NULL, 0, 0); }

void AnnounceWaitingSocketEvents(HWND window, UINT message, SOCKET s, bool afterRead) {
  char byte;
  int got = recv(s, &byte, 1, MSG_PEEK);  // WSAAsyncSelect made the socket non-blocking
  int error = got < 0 ? WSAGetLastError() : 0;
  // After a read, more data is announced by the read itself (Wine too re-posts FD_READ then).
  if (got > 0 && !afterRead) PostMessageA(window, message, static_cast<WPARAM>(s), WSAMAKESELECTREPLY(FD_READ, 0));
  else if (got == 0 || error != WSAEWOULDBLOCK) {
    PostMessageA(window, message, static_cast<WPARAM>(s), WSAMAKESELECTREPLY(FD_CLOSE, got == 0 ? 0 : error));
  }
}
