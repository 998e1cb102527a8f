// Reply receiving: reads each notification's data into the reply buffer and passes complete
// replies to the procedure of their request kind.
#include "search/dispatch.h"

#include <cstdio>

#include "engine_texts.h"
#include "event_window.h"
#include "frontend.h"
#include "search/connection.h"
#include "search/program_traits.h"
#include "search/item_loop.h"
#include "search/keyword_search.h"
#include "search/listings.h"
#include "search/run_state.h"

namespace {

void Dispatch(HWND window) {
  switch (searchRun.requestKind) {
    case REQUEST_KEYWORD_PAGE: HarvestKeywordPage(window); break;
    case REQUEST_ITEM_PAGE: ProcessItemPage(window); break;
    case REQUEST_LISTING_PAGE: HarvestListingPage(window); break;
    default: break;
  }
}

// The reply is complete: the engine closes the connection and passes the reply on, unless a Stop
// or a new search ran inside the close. The flag is set first, so that a request the procedure
// sends starts with it clear.
void Complete(HWND window) {
  if (!CloseConnection()) return;
  searchRun.replyHandled = true;
  Dispatch(window);
}

// A reply counts as complete past its limit, or when it has filled the whole buffer.
bool ReachedLimit() {
  return searchRun.replySize > searchRun.replyLimit || searchRun.replySize >= REPLY_BUFFER_SIZE;
}

// One read of at most RECV_CHUNK bytes; 0 when nothing was read. Reading on a notification of
// data (`window` set), a close that has come meanwhile is announced (event_window.h).
int ReadChunk(HWND window) {
  SearchRun& run = searchRun;
  int32_t room = REPLY_BUFFER_SIZE - run.replySize;
  int32_t wanted = room < RECV_CHUNK ? room : RECV_CHUNK;
  if (wanted <= 0 || !run.replyBuffer) return 0;
  int n = recv(run.socketHandle, run.replyBuffer + run.replySize, wanted, 0);
  if (n < 1) return 0;
  if (window) AnnounceWaitingSocketEvents(window, WM_SOCKET_EVENT, run.socketHandle, true);
  run.replyHandled = false;
  run.replySize += n;
  char text[64];
  std::snprintf(text, sizeof text, STATUS_BYTES_READ_FORMAT, static_cast<int>(run.replySize));
  ShowStatus(text);
  return 1;
}

void OnRead(HWND window) {
  if (ReadChunk(window) && ReachedLimit()) Complete(window);
}

void OnClose(HWND window, int error) {
  // Bytes that arrived before an orderly close and are still unread belong to the reply; a reset
  // cuts the reply where it stands.
  while (error == 0 && ReadChunk(nullptr)) {
    if (ReachedLimit()) {
      Complete(window);
      return;
    }
  }
  if (!CloseConnection()) return;
  if (CurrentProgram().showsSocketClosed) ShowStatus(STATUS_SOCKET_CLOSED);
  searchRun.replyHandled = true;
  Dispatch(window);
}

}  // namespace

void OnSocketEvent(HWND window, WPARAM socket, LPARAM event) {
  // Only the open connection of the current request is served: notifications still queued for
  // a socket that was closed (by Stop, by a new Search, or at a reply's limit) change nothing.
  if (!searchRun.connected || static_cast<SOCKET>(socket) != searchRun.socketHandle) return;
  switch (WSAGETSELECTEVENT(event)) {
    case FD_READ: OnRead(window); break;
    case FD_CLOSE: OnClose(window, WSAGETSELECTERROR(event)); break;
    default: break;
  }
}

LRESULT CALLBACK SocketEventWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_SOCKET_EVENT) return DefWindowProcA(window, message, wParam, lParam);
  OnSocketEvent(window, wParam, lParam);
  return 0;
}

void EndSearchQuietly() { CloseConnection(); }

void StopSearch() {
  // The mark first: whatever frame of the search is under way passes nothing on after this.
  ++searchRun.stopNumber;
  // A Search run inside the close came after this Stop, and its status stays.
  if (CloseConnection()) ShowStatus(CurrentProgram().stopText);
}
