// The connection layer: Winsock 1.1 start-up, a blocking connect to a host, one request line.
#include "search/connection.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine_texts.h"
#include "event_window.h"
#include "frontend.h"
#include "search/program_traits.h"
#include "search/run_state.h"

namespace {

const WORD WINSOCK_VERSION_1_1 = MAKEWORD(1, 1);

#ifndef INADDR_NONE
const unsigned long INADDR_NONE_VALUE = 0xffffffffUL;
#else
const unsigned long INADDR_NONE_VALUE = INADDR_NONE;
#endif

// A host entry that holds a dotted address as it stands.
hostent* EntryOfAddress(unsigned long address) {
  static unsigned long held;
  static char* addresses[2];
  static char* noAliases[1];
  static char noName[1];
  static hostent entry;
  held = address;
  addresses[0] = reinterpret_cast<char*>(&held);
  addresses[1] = nullptr;
  noAliases[0] = nullptr;
  entry.h_name = noName;
  entry.h_aliases = noAliases;
  entry.h_addrtype = AF_INET;
  entry.h_length = 4;
  entry.h_addr_list = addresses;
  return &entry;
}

hostent* LookUp(const char* host) {
  unsigned long address = inet_addr(host);
  if (address == INADDR_NONE_VALUE) return gethostbyname(host);
  // A dotted address is looked up too; one without a reverse name is still a good address, so
  // the connection goes to the address itself rather than failing as unresolvable.
  hostent* entry = gethostbyaddr(reinterpret_cast<const char*>(&address), 4, AF_INET);
  return entry ? entry : EntryOfAddress(address);
}

// The window the current socket reports to (set when its notifications are asked for).
HWND notifyWindow = nullptr;

// Winsock keeps the notifications already queued for a socket after its notifications are
// cancelled and after closesocket, and hands the same handle value to the next socket, so they
// are taken out of the queue here; those of any other socket are put back.
void DiscardNotifications(HWND window, SOCKET s) {
  if (!window) return;
  std::vector<MSG> others;
  MSG msg;
  while (PeekMessage(&msg, window, WM_SOCKET_EVENT, WM_SOCKET_EVENT, PM_REMOVE)) {
    if (static_cast<SOCKET>(msg.wParam) != s) others.push_back(msg);
  }
  for (const MSG& m : others) PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
}

}  // namespace

int StartNetworking() {
  WSADATA data;
  if (WSAStartup(WINSOCK_VERSION_1_1, &data) != 0) {
    ShowError(ERROR_WINSOCK_MISSING);
    WSACleanup();
    return 0;
  }
  if (data.wVersion != WINSOCK_VERSION_1_1) {
    ShowError(ERROR_WINSOCK_VERSION);
    WSACleanup();
    return 0;
  }
  return 1;
}

int CloseConnection() {
  if (!searchRun.connected) return 1;
  uint32_t mark = RunMark();
  searchRun.connected = false;
  SOCKET s = searchRun.socketHandle;
  HWND window = notifyWindow;
  // PeekMessage runs the messages other threads sent, so a Stop or a Search can run inside the
  // discarding. The socket is closed only after it: while it is open its handle value cannot name
  // a connection such a Search makes, and no notification of it is taken for one of that.
  if (window) WSAAsyncSelect(s, window, 0, 0);
  DiscardNotifications(window, s);
  closesocket(s);
  return RunMark() == mark ? 1 : 0;
}

int OpenConnection(const char* host, int port) {
  // One connection at a time: one still open is closed before the next is made. A command run
  // inside that close is final: nothing is opened for the request that came before it.
  if (!CloseConnection()) return 0;
  hostent* entry = LookUp(host);
  if (!entry || entry->h_addrtype != AF_INET || entry->h_length != 4 || !entry->h_addr_list[0]) {
    ShowError(ERROR_CANNOT_RESOLVE);
    return 0;
  }
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  searchRun.socketHandle = s;
  if (s == INVALID_SOCKET) {
    ShowError(ERROR_NO_SOCKET);
    return 0;
  }
  sockaddr_in address;
  std::memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<unsigned short>(port));
  std::memcpy(&address.sin_addr, entry->h_addr_list[0], 4);
  if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // Closed before the box: whatever runs inside it finds no half-made connection.
    closesocket(s);
    ShowError(CurrentProgram().connectMessage);
    return 0;
  }
  searchRun.connected = true;
  return 1;
}

int SendRequestLine(HWND window, const char* line, int kind, const char* errorFormat) {
  searchRun.requestKind = kind;
  // Whether a reply was passed on belongs to one request; a new one starts unhandled.
  searchRun.replyHandled = false;
  int length = static_cast<int>(std::strlen(line));
  if (send(searchRun.socketHandle, line, length, 0) != length) {
    // A request that did not go out whole gets no reply: the search ends as at a failed connect.
    if (CloseConnection()) ShowError(CurrentProgram().connectMessage);
    return 0;
  }
  notifyWindow = window;
  int result = WSAAsyncSelect(searchRun.socketHandle, window, WM_SOCKET_EVENT, FD_READ | FD_CLOSE);
  if (result == 0) AnnounceWaitingSocketEvents(window, WM_SOCKET_EVENT, searchRun.socketHandle, false);
  if (result != 0) {
    // No notification will come for this request: the search ends here, with its error, instead
    // of waiting for ever. The connection is closed before the box, which may start a new one.
    if (!CloseConnection()) return 0;
    char text[128];
    std::snprintf(text, sizeof text, errorFormat, result);
    ShowError(text);
    return 0;
  }
  return 1;
}
