// The server's socket calls on Windows: Winsock 2 as Windows XP has it (ws2_32).
#include "http/net.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace {

std::string ErrorText(int code) {
  char text[256] = "";
  DWORD size = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                              static_cast<DWORD>(code), 0, text, sizeof text, nullptr);
  std::string out(text, size);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.')) {
    out.pop_back();
  }
  return out.empty() ? "error " + std::to_string(code) : out;
}

SOCKET Native(SocketHandle s) { return static_cast<SOCKET>(s); }

bool NonBlocking(SOCKET s) {
  u_long on = 1;
  return ioctlsocket(s, FIONBIO, &on) == 0;
}

}  // namespace

bool StartSockets(std::string& error) {
  WSADATA data;
  int code = WSAStartup(MAKEWORD(2, 2), &data);
  if (code != 0) {
    error = "cannot start Winsock: " + ErrorText(code);
    return false;
  }
  return true;
}

long ReceiveSome(SocketHandle s, char* buffer, size_t size) {
  int got = recv(Native(s), buffer, static_cast<int>(size), 0);
  if (got >= 0) return got;
  return WSAGetLastError() == WSAEWOULDBLOCK ? IO_WOULD_BLOCK : IO_FAILED;
}

long SendSome(SocketHandle s, const char* data, size_t size) {
  int sent = send(Native(s), data, static_cast<int>(size), 0);
  if (sent > 0) return sent;
  return sent < 0 && WSAGetLastError() == WSAEWOULDBLOCK ? IO_WOULD_BLOCK : IO_FAILED;
}

void ShutdownSending(SocketHandle s) { shutdown(Native(s), SD_SEND); }

void CloseSocket(SocketHandle s) { closesocket(Native(s)); }

SocketHandle AcceptConnection(SocketHandle listener, uint32_t& peer, bool& outOfResources) {
  sockaddr_in address = {};
  int size = sizeof address;
  SOCKET s;
  do {
    s = accept(Native(listener), reinterpret_cast<sockaddr*>(&address), &size);
  } while (s == INVALID_SOCKET && (WSAGetLastError() == WSAECONNRESET || WSAGetLastError() == WSAEINTR));
  outOfResources = s == INVALID_SOCKET && (WSAGetLastError() == WSAEMFILE || WSAGetLastError() == WSAENOBUFS);
  if (s == INVALID_SOCKET) return NO_SOCKET;  // WSAEWOULDBLOCK: another worker took it, or none waits
  BOOL one = TRUE;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
  if (!NonBlocking(s)) {
    closesocket(s);
    return NO_SOCKET;
  }
  peer = ntohl(address.sin_addr.s_addr);
  return static_cast<SocketHandle>(s);
}

SocketHandle ListenOn(uint32_t address, uint16_t port, int sendBufferBytes, std::string& error, bool& inUse,
                      bool& denied) {
  inUse = denied = false;
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) {
    error = ErrorText(WSAGetLastError());
    return NO_SOCKET;
  }
  // Windows lets a socket with SO_REUSEADDR take a port another program listens on; exclusive use
  // makes a port that is taken fail here, as it does on Linux.
  BOOL one = TRUE;
  setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&one), sizeof one);
  if (sendBufferBytes > 0) {
    setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&sendBufferBytes), sizeof sendBufferBytes);
  }
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(address);
  if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(s, SOMAXCONN) != 0 ||
      !NonBlocking(s)) {
    int code = WSAGetLastError();
    // Windows has no ports kept for administrators: access is refused when a program holds the port
    // for its exclusive use.
    inUse = code == WSAEADDRINUSE || code == WSAEACCES;
    error = ErrorText(code);
    closesocket(s);
    return NO_SOCKET;
  }
  return static_cast<SocketHandle>(s);
}

uint16_t LocalPort(SocketHandle s) {
  sockaddr_in addr = {};
  int size = sizeof addr;
  getsockname(Native(s), reinterpret_cast<sockaddr*>(&addr), &size);
  return ntohs(addr.sin_port);
}

long RaiseOpenFileLimit() { return 0; }  // sockets and files are handles, millions of them

void PrepareHeapsForThreads() {
  // The C runtime's heap among them: the serving threads' strings and SQLite's memory come from it.
  // Under Wine, 16 threads that take and free pages' worth of memory did 66,000 allocations a
  // second on the default heap and 370,000 on this one (one thread alone: 670,000).
  HANDLE heaps[64];
  DWORD count = GetProcessHeaps(64, heaps);
  for (DWORD i = 0; i < count && i < 64; ++i) {
    ULONG lowFragmentation = 2;
    HeapSetInformation(heaps[i], HeapCompatibilityInformation, &lowFragmentation, sizeof lowFragmentation);
  }
}

unsigned ProcessorCount() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}
