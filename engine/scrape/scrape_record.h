// The scrape record and the interpreter that walks a command over a page text.
#pragma once

#include <cstdint>

const int SCRAPE_SLOTS = 100;         // slots of each kind
const int SCRAPE_OUTPUT_BASE = 100;   // output strings are strings[100..199]

struct ScrapeRecord {
  const char* text;            // the page walked; not owned
  const char* command;         // the scrape command; not owned
  char* strings[2 * SCRAPE_SLOTS];  // 0..99 input tokens (owner's), 100..199 captured strings
  double floats[SCRAPE_SLOTS];
  int32_t integers[SCRAPE_SLOTS];
  int32_t cursor;
  int32_t nextInput;
  int32_t nextOutput;
  int32_t nextInteger;
  int32_t nextFloat;
};

// The one record of the process, used for every item page of every search.
extern ScrapeRecord scrapeRecord;

void ClearScrapeRecord(ScrapeRecord& record);
int RunScrapeCommand(ScrapeRecord& record);
