// The item phase: one connection per collected item, its page walked, filtered and appended.
#include "search/item_loop.h"

#include <cstdio>

#include "engine_texts.h"
#include "frontend.h"
#include "scrape/item_page.h"
#include "scrape/scrape_record.h"
#include "search/connection.h"
#include "search/hosts.h"
#include "search/item_page_hook.h"
#include "search/run_state.h"

namespace {

ItemPageHook itemPageHook = nullptr;
void* itemPageContext = nullptr;

}  // namespace

void SetItemPageHook(ItemPageHook hook, void* context) {
  itemPageHook = hook;
  itemPageContext = context;
}

int FetchNextItem(HWND window) {
  SearchRun& run = searchRun;
  if (run.nextItem >= run.itemCount) {
    run.searchEnded = true;
    ShowStatus(STATUS_END_OF_SEARCH);
    return 0;
  }
  run.replySize = 0;
  run.replyLimit = ITEM_REPLY_LIMIT;
  run.stepHost = &ItemHost;
  ShowStatus(STATUS_CONNECTING_ITEM_HOST);
  uint32_t mark = RunMark();
  if (!OpenConnection(ItemHost.name, ItemHost.port)) {
    // The second box belongs to this search only: not after a Stop or a new search inside the first.
    if (RunMark() == mark) ShowError(ERROR_ITEM_HOST_UNREACHABLE);
    return 0;
  }
  char line[100];
  std::snprintf(line, sizeof line, "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=%i\n",
                static_cast<int>(run.itemNumbers[run.nextItem]));
  ShowStatus(STATUS_SENDING_ITEM_REQUEST);
  if (!SendRequestLine(window, line, REQUEST_ITEM_PAGE, ERROR_ASYNC_SELECT_FORMAT)) return 0;
  char text[80];
  std::snprintf(text, sizeof text, STATUS_WAITING_FORMAT, static_cast<int>(run.nextItem),
                static_cast<int>(run.itemCount));
  ShowStatus(text);
  return 1;
}

namespace {

// The result takes the captured title over; the record no longer refers to it.
void AppendResult() {
  SearchRun& run = searchRun;
  ScrapeRecord& r = scrapeRecord;
  ItemResult& result = run.results[run.resultCount];
  if (result.title) GlobalFree(result.title);  // left by an earlier search in this slot
  result.title = r.strings[ITEM_TITLE_SLOT];
  r.strings[ITEM_TITLE_SLOT] = nullptr;
  result.price = static_cast<float>(r.floats[ITEM_PRICE_SLOT]);
  result.bids = r.integers[ITEM_BIDS_SLOT];
  result.itemNumber = run.itemNumbers[run.nextItem];
  result.minutesLeft = r.integers[ITEM_MINUTES_SLOT];
  result.endDate = r.integers[ITEM_END_DATE_SLOT];
  result.feedback = r.integers[ITEM_FEEDBACK_SLOT];
  ResultAdded(run.resultCount);
  ++run.resultCount;
}

// The title of a dropped item is not used again.
void DropTitle() {
  ScrapeRecord& r = scrapeRecord;
  if (r.strings[ITEM_TITLE_SLOT]) GlobalFree(r.strings[ITEM_TITLE_SLOT]);
  r.strings[ITEM_TITLE_SLOT] = nullptr;
}

}  // namespace

void ProcessItemPage(HWND window) {
  SearchRun& run = searchRun;
  if (!run.replyBuffer) return;
  // The page ends after the last byte received for this item. The read that takes an item reply
  // past its limit is its last, so the NUL lies well inside the buffer.
  static_assert(ITEM_REPLY_LIMIT + RECV_CHUNK < REPLY_BUFFER_SIZE, "an item page fits the buffer");
  run.replyBuffer[run.replySize] = '\0';
  if (itemPageHook) itemPageHook(run.itemNumbers[run.nextItem], run.replyBuffer, itemPageContext);
  if (!ItemPageHasTitle(run.replyBuffer)) {
    // Not an item's page: no row of zeros; the search goes on with the next item.
    ++run.pagesWithoutTitle;
    ++run.nextItem;
    FetchNextItem(window);
    return;
  }
  ClearScrapeRecord(scrapeRecord);
  RunScrapeCommand(scrapeRecord);
  if (ItemPassesFilter() && run.resultCount < run.capacity) {
    AppendResult();
  } else {
    DropTitle();
  }
  ++run.nextItem;
  FetchNextItem(window);
}
