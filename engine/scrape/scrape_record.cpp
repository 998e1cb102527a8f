// The command interpreter: one letter at a time, one scanner call per step.
#include "scrape/scrape_record.h"

#include <cstring>

#include "engine_texts.h"
#include "frontend.h"
#include "platform.h"
#include "scrape/scanners.h"

ScrapeRecord scrapeRecord;

namespace {

bool InSlotRange(int32_t k) { return k >= 0 && k < SCRAPE_SLOTS; }

// A token that names no set input string, or a slot outside 0..99, is simply not found.
ScrapeStepKind Search(ScrapeRecord& record, const char* text, int32_t k) {
  if (!InSlotRange(k) || record.strings[k] == nullptr) return STEP_SEARCH_MISSED;
  return FindToken(record.strings[k], text, record.cursor) ? STEP_SEARCH_FOUND : STEP_SEARCH_MISSED;
}

// Counters and written slot numbers past 99 still read and move the cursor; nothing is stored.
void StoreInteger(ScrapeRecord& record, int32_t k, int32_t value) {
  if (InSlotRange(k)) record.integers[k] = value;
}

void StoreFloat(ScrapeRecord& record, int32_t k, double value) {
  if (InSlotRange(k)) record.floats[k] = value;
}

void StoreString(ScrapeRecord& record, int32_t k, char* value) {
  if (InSlotRange(k)) {
    record.strings[SCRAPE_OUTPUT_BASE + k] = value;
  } else if (value) {
    GlobalFree(value);  // nowhere to keep it
  }
}

// Year in the third number: third * 10000 + first * 100 + second, wrapping in 32 bits.
int32_t ReadDate(const char* text, int32_t& cursor) {
  uint32_t first = static_cast<uint32_t>(ReadInteger(text, cursor));
  SkipBytes(cursor, 1);
  uint32_t second = static_cast<uint32_t>(ReadInteger(text, cursor));
  SkipBytes(cursor, 1);
  uint32_t third = static_cast<uint32_t>(ReadInteger(text, cursor));
  SkipBytes(cursor, 1);
  return static_cast<int32_t>(third * 10000u + first * 100u + second);
}

// The slot number written right after a lower-case letter; P moves past its digits.
int32_t SlotOperand(const char* command, int32_t& p) {
  ++p;
  return ReadInteger(command, p);
}

}  // namespace

void ClearScrapeRecord(ScrapeRecord& record) {
  record.cursor = 0;
  record.nextInput = 0;
  record.nextOutput = 0;
  record.nextInteger = 0;
  record.nextFloat = 0;
}

int RunScrapeCommand(ScrapeRecord& record) { return RunScrapeCommandWatched(record, nullptr, nullptr); }

int RunScrapeCommandWatched(ScrapeRecord& record, ScrapeStepHook hook, void* context) {
  const char* command = record.command ? record.command : "";
  const char* text = record.text ? record.text : "";
  size_t measured = std::strlen(command);
  int32_t length = measured > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(measured);
  int32_t p = 0;
  while (p < length) {
    // The byte under the cursor is looked for only when someone watches: it costs a scan.
    ScrapeStep step = {command[p], STEP_UNKNOWN, -1, record.cursor, hook ? ByteAtCursor(text, record.cursor) : '\0'};
    switch (step.letter) {
      case 'S':
        step.slot = record.nextInput++;
        step.kind = Search(record, text, step.slot);
        ++p;
        break;
      case 's':
        step.slot = SlotOperand(command, p);
        step.kind = Search(record, text, step.slot);
        break;
      case 'C':
        step.kind = STEP_TEXT;
        step.slot = record.nextOutput++;
        StoreString(record, step.slot, CaptureUntil(text, record.cursor, command[p + 1]));
        p += 2;
        break;
      case 'I':
        step.kind = STEP_WHOLE_NUMBER;
        step.slot = record.nextInteger++;
        StoreInteger(record, step.slot, ReadInteger(text, record.cursor));
        ++p;
        break;
      case 'i':
        step.kind = STEP_WHOLE_NUMBER;
        step.slot = SlotOperand(command, p);
        StoreInteger(record, step.slot, ReadInteger(text, record.cursor));
        break;
      case 'F':
        step.kind = STEP_DECIMAL;
        step.slot = record.nextFloat++;
        StoreFloat(record, step.slot, ReadDecimal(text, record.cursor));
        ++p;
        break;
      case 'f':
        step.kind = STEP_DECIMAL;
        step.slot = SlotOperand(command, p);
        StoreFloat(record, step.slot, ReadDecimal(text, record.cursor));
        break;
      case 'D':
        step.kind = STEP_DURATION;
        step.slot = record.nextInteger++;
        StoreInteger(record, step.slot, ReadDuration(text, record.cursor));
        ++p;
        break;
      case 'Z':
        step.kind = STEP_DATE;
        step.slot = record.nextInteger++;
        StoreInteger(record, step.slot, ReadDate(text, record.cursor));
        ++p;
        break;
      default:
        ShowError(ERROR_UNKNOWN_COMMAND);
        ++p;
        break;
    }
    if (hook) hook(record, step, context);
  }
  return 1;
}
