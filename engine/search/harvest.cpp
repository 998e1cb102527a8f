// The harvest that result and listing pages share: the number after every "Item&item=".
#include "search/harvest.h"

#include "scrape/scanners.h"
#include "search/item_loop.h"
#include "search/run_state.h"
#include "search/settings.h"

namespace {

const char ITEM_TOKEN[] = "Item&item=";

}  // namespace

int HarvestItemNumbers(HWND window, int32_t& cursor) {
  SearchRun& run = searchRun;
  // The reply ends at replySize: what lies behind it is left from earlier replies.
  if (run.replyBuffer) run.replyBuffer[run.replySize] = '\0';
  cursor = 0;
  while (run.replyBuffer && FindTokenInBuffer(ITEM_TOKEN, run.replyBuffer, cursor, run.replySize)) {
    // Reading from the token on keeps each read independent of the page's length.
    int32_t digits = 0;
    int32_t number = ReadInteger(run.replyBuffer + cursor, digits);
    cursor += digits;
    if (run.itemCount >= run.capacity) {  // arrays of no entries: nothing can be kept
      FetchNextItem(window);
      return 1;
    }
    run.itemNumbers[run.itemCount++] = number;
    // The arrays may be smaller than maxHits while a resize waits: collecting stops at them.
    if (run.itemCount >= searchSettings.maxHits || run.itemCount >= run.capacity) {
      FetchNextItem(window);
      return 1;
    }
  }
  return 0;
}
