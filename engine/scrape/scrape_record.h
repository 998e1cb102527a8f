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

// One step of a run as the interpreter took it: its letter, the slot it used and where it began.
struct ScrapeStep {
  char letter;
  // The input string searched for ("S", "s"), the output string filled, counted from 0 ("C"),
  // the float slot ("F", "f") or the integer slot ("I", "i", "D", "Z"); -1 for a byte outside the
  // table. As the command names or counts it, even when it lies outside 0..99.
  int32_t slot;
  int32_t cursorBefore;
  char byteBefore;  // the text's byte under the cursor before the step (ByteAtCursor)
};
// Told of each step right after it was taken: the record shows the step's outcome.
using ScrapeStepHook = void (*)(const ScrapeRecord& record, const ScrapeStep& step, void* context);
// RunScrapeCommand with a watcher of every step (nullptr watches nothing).
int RunScrapeCommandWatched(ScrapeRecord& record, ScrapeStepHook hook, void* context);
