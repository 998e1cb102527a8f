// Loopback sockets for the scripted server: POSIX sockets on Linux, Winsock on Windows.
#include "wire_socket.h"

#include <cstring>

#ifndef _WIN32
#include <sys/select.h>
#endif

namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address;
  std::memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<unsigned short>(port));
  address.sin_addr.s_addr = htonl(0x7f000001);
  return address;
}

}  // namespace

bool StartWireSockets() {
#ifdef _WIN32
  WSADATA data;
  return WSAStartup(MAKEWORD(1, 1), &data) == 0;
#else
  return true;
#endif
}

// Binds to port 0 so the system picks a free one, then reads it back with getsockname. With
// listening false the socket holds the port without accepting, so connecting to it is refused. On
// failure port is left unchanged.
WireSocket ListenOnLoopback(int& port, bool listening) {
  WireSocket s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == NO_WIRE_SOCKET) return NO_WIRE_SOCKET;
  sockaddr_in address = Loopback(0);
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || (listening && listen(s, 16) != 0)) {
    CloseWireSocket(s);
    return NO_WIRE_SOCKET;
  }
#ifdef _WIN32
  int length = sizeof address;
#else
  socklen_t length = sizeof address;
#endif
  if (getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    CloseWireSocket(s);
    return NO_WIRE_SOCKET;
  }
  port = ntohs(address.sin_port);
  return s;
}

WireSocket ConnectToLoopback(int port) {
  WireSocket s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == NO_WIRE_SOCKET) return NO_WIRE_SOCKET;
  sockaddr_in address = Loopback(port);
  if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    CloseWireSocket(s);
    return NO_WIRE_SOCKET;
  }
  return s;
}

void CloseWireSocket(WireSocket s) {
#ifdef _WIN32
  closesocket(s);
#else
  close(s);
#endif
}

void ResetWireSocket(WireSocket s) {
  linger abort;
  // Lingering on with a zero timeout makes the close drop unsent data and send a reset.
  abort.l_onoff = 1;
  abort.l_linger = 0;
  setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort), sizeof abort);
  CloseWireSocket(s);
}

bool WaitReadable(WireSocket s, int milliseconds) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(s, &readable);
  timeval wait;
  wait.tv_sec = milliseconds / 1000;
  // tv_usec holds only the remainder: 2500 ms becomes 2 s and 500000 microseconds.
  wait.tv_usec = (milliseconds % 1000) * 1000;
  // POSIX wants the highest descriptor plus one; Winsock ignores this argument. A timeout (0) and
  // an error (-1) both give false.
  return select(static_cast<int>(s) + 1, &readable, nullptr, nullptr, &wait) > 0;
}

bool SendAll(WireSocket s, const char* data, size_t size) {
#ifdef _WIN32
  const int flags = 0;
#else
  const int flags = MSG_NOSIGNAL;  // a peer that has gone is a result, not a signal
#endif
  // send may take less than it was offered, so data and size advance by n. If each piece is taken
  // whole, 100000 bytes go as 65536 and 34464.
  while (size > 0) {
    int piece = size > 65536 ? 65536 : static_cast<int>(size);
    int n = static_cast<int>(send(s, data, piece, flags));
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

int ReceiveSome(WireSocket s, char* buffer, int size) {
  int n = static_cast<int>(recv(s, buffer, size, 0));
  return n < 0 ? -1 : n;
}
