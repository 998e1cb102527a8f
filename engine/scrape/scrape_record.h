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

// What a step did, and so which kind of slot its slot number counts.
enum ScrapeStepKind {
  STEP_UNKNOWN,        // a byte outside the table: nothing read or stored, slot -1
  STEP_SEARCH_FOUND,   // a search found its marker (the input string in slot) and moved past it
  STEP_SEARCH_MISSED,  // a search did not find its marker; the cursor stayed
  STEP_TEXT,           // text captured into the output string of slot, counted from 0
  STEP_DECIMAL,        // a decimal number into the float slot
  STEP_WHOLE_NUMBER,   // a whole number into the integer slot
  STEP_DURATION,       // a duration, in minutes, into the integer slot
  STEP_DATE,           // a date (year * 10000 + month * 100 + day) into the integer slot
};

// One step of a run as the interpreter took it: its letter, what it did, the slot it used and
// where it began.
struct ScrapeStep {
  char letter;
  ScrapeStepKind kind;
  // The slot of the kind's table, as the command names or counts it, even when it lies outside
  // 0..99 (and then nothing is stored); -1 for a byte outside the table.
  int32_t slot;
  int32_t cursorBefore;
  char byteBefore;  // the text's byte under the cursor before the step (ByteAtCursor)
};
// Told of each step right after it was taken: the record shows the step's outcome.
using ScrapeStepHook = void (*)(const ScrapeRecord& record, const ScrapeStep& step, void* context);
// RunScrapeCommand with a watcher of every step (nullptr watches nothing).
int RunScrapeCommandWatched(ScrapeRecord& record, ScrapeStepHook hook, void* context);
