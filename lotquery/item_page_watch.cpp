// Item pages of a running search, handed to a health report as the engine finishes each one.
#include "item_page_watch.h"

#include <string>

#include "search/dispatch.h"
#include "search/run_state.h"

namespace {

HealthReport* watched = nullptr;

}  // namespace

void WatchItemPages(HealthReport* report) { watched = report; }

LRESULT CALLBACK WatchingEventWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const SearchRun& run = searchRun;
  bool itemReply = message == WM_SOCKET_EVENT && run.requestKind == REQUEST_ITEM_PAGE;
  int32_t before = run.nextItem;
  LRESULT result = SocketEventWindowProc(window, message, wParam, lParam);
  // The page was walked when nextItem moved on. The next item's request may have gone out, but
  // nothing of its reply has been read: the buffer still holds this page, ended with a NUL.
  if (watched && itemReply && run.nextItem == before + 1 && run.replyBuffer) {
    watched->AddPage("item " + std::to_string(run.itemNumbers[before]), run.replyBuffer);
  }
  return result;
}
