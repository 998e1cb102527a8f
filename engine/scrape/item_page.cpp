// The item page markers and command, and the filter over what the command read.
#include "scrape/item_page.h"

#include "scrape/scanners.h"
#include "search/settings.h"

const char ITEM_PAGE_COMMAND[] = "SC<SFSs0ISs0DSSZSSSI";

namespace {

// Writable arrays so that the record's string slots need no cast; nothing writes them.
char markerBold[] = "<b>";
char markerPrice[] = "<b>$";
char markerBids[] = "# of bids";
char markerTimeLeft[] = "Time left";
char markerEnds[] = "Ends";
char markerDate[] = "=2>";
char markerSeller[] = "Seller";
char markerFeedback[] = "Feedback";
char markerRating[] = ">(";

char* const itemMarkers[ITEM_MARKER_COUNT] = {
    markerBold, markerPrice, markerBids, markerTimeLeft, markerEnds,
    markerDate, markerSeller, markerFeedback, markerRating,
};

}  // namespace

void LoadItemPageCommand(ScrapeRecord& record, const char* text) {
  record.text = text;
  record.command = ITEM_PAGE_COMMAND;
  for (int i = 0; i < ITEM_MARKER_COUNT; ++i) record.strings[i] = itemMarkers[i];
}

int ItemPageHasTitle(const char* text) {
  int32_t cursor = 0;
  return text && FindToken(itemMarkers[0], text, cursor) ? 1 : 0;
}

int ItemPassesFilter() {
  const SearchSettings& s = searchSettings;
  const ScrapeRecord& r = scrapeRecord;
  int32_t endDate = r.integers[ITEM_END_DATE_SLOT];
  if (s.dateFromOn && endDate < s.dateFrom) return 0;
  if (s.dateToOn && endDate > s.dateTo) return 0;
  if (s.maxMinutesOn && r.integers[ITEM_MINUTES_SLOT] > s.maxMinutes) return 0;
  if (s.minFeedbackOn && r.integers[ITEM_FEEDBACK_SLOT] < s.minFeedback) return 0;
  if (s.maxPriceOn && r.floats[ITEM_PRICE_SLOT] > s.maxPrice) return 0;
  return 1;
}
