// The harvest that result and listing pages share: the number after every "Item&item=".
#include "search/harvest.h"

#include "scrape/scanners.h"
#include "search/item_loop.h"
#include "search/run_state.h"
#include "search/settings.h"

namespace {

const char ITEM_TOKEN[] = "Item&item=";

// The digits from..to as a number, or -1 past 2147483647 (leading zeros count for nothing).
int64_t ExactNumber(const char* from, const char* to) {
  int64_t value = 0;
  for (const char* p = from; p < to; ++p) {
    value = value * 10 + (*p - '0');
    if (value > INT32_MAX) return -1;
  }
  return value;
}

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
    const char* start = run.replyBuffer + cursor;
    cursor += digits;
    // A number that is no item's (none, 0, or beyond 32 bits, where the reading wraps) would be
    // requested as some other item: it is skipped.
    if (number < 1 || ExactNumber(start, start + digits) != number) {
      ++run.numbersSkipped;
      continue;
    }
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
