// The Winsock 1.1 calls that Linux lacks: start-up, closesocket and WSAAsyncSelect.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/ioctl.h>

#include "posix/message_queue.h"

namespace {

const WORD WINSOCK_1_1 = MAKEWORD(1, 1);
const int WSAVERNOTSUPPORTED = 10092;
const int WSAENOTSOCK = 10038;
int lastError = 0;

}  // namespace

int WSAStartup(WORD versionRequested, WSADATA* data) {
  if (LOBYTE(versionRequested) < 1) return WSAVERNOTSUPPORTED;
  // Winsock reports a broken connection through its results, never through a signal.
  std::signal(SIGPIPE, SIG_IGN);
  if (data) {
    std::memset(data, 0, sizeof *data);
    bool above = LOBYTE(versionRequested) > 1 || HIBYTE(versionRequested) >= 1;
    data->wVersion = above ? WINSOCK_1_1 : versionRequested;
    data->wHighVersion = WINSOCK_1_1;
    std::strcpy(data->szDescription, "Gavelry posix sockets");
    std::strcpy(data->szSystemStatus, "Running");
  }
  return 0;
}

int WSACleanup() { return 0; }

int WSAGetLastError() { return lastError; }

int closesocket(SOCKET s) {
  ForgetSocket(s);
  if (close(s) != 0) {
    lastError = WSAENOTSOCK;
    return SOCKET_ERROR;
  }
  return 0;
}

int WSAAsyncSelect(SOCKET s, HWND window, UINT message, long events) {
  int nonBlocking = 1;  // one call, as ioctlsocket(FIONBIO) makes it on Windows
  if (ioctl(s, FIONBIO, &nonBlocking) < 0) {
    lastError = WSAENOTSOCK;
    return SOCKET_ERROR;
  }
  if (events == 0) {
    ForgetSocket(s);
  } else {
    WatchSocket(s, window, message, events);
  }
  return 0;
}
