// What the system knows of the item page: nine markers, one command, and the item filter.
#pragma once

#include "scrape/scrape_record.h"

extern const char ITEM_PAGE_COMMAND[];
const int ITEM_MARKER_COUNT = 9;

// Where the item page command leaves its values.
const int ITEM_TITLE_SLOT = SCRAPE_OUTPUT_BASE;  // strings: output string 0
const int ITEM_PRICE_SLOT = 0;                   // floats
const int ITEM_BIDS_SLOT = 0;                    // integers, and the three below
const int ITEM_MINUTES_SLOT = 1;
const int ITEM_END_DATE_SLOT = 2;
const int ITEM_FEEDBACK_SLOT = 3;

// Points the record at the text, with the item page command and the markers as input strings 0..8.
void LoadItemPageCommand(ScrapeRecord& record, const char* text);

// 1 when the text holds the marker before the title: without it the command reads no title, and
// the page (empty, cut short, an error page, junk) is not an item's.
int ItemPageHasTitle(const char* text);

// 1 to accept the item that the last run over scrapeRecord read, 0 to drop it.
int ItemPassesFilter();
