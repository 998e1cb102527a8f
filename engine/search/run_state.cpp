// The run's blocks (reply buffer, item numbers, results) and their life from start to end.
#include "search/run_state.h"

#include <cstring>

#include "scrape/item_page.h"
#include "scrape/scrape_record.h"
#include "search/program_traits.h"
#include "search/settings.h"

SearchRun searchRun;

namespace {

// Arrays of a new capacity wait here while a search runs; 0 when none waits.
int32_t pendingCapacity = 0;

// The largest array the 32-bit address space can sensibly give; beyond it an allocation fails.
const uint64_t LARGEST_BLOCK = 0x40000000u;

void* AllocateEntries(int32_t count, size_t entrySize) {
  uint64_t bytes = static_cast<uint64_t>(count > 0 ? count : 0) * entrySize;
  if (bytes > LARGEST_BLOCK) return nullptr;
  return GlobalAlloc(GPTR, static_cast<size_t>(bytes));
}

int32_t Smaller(int32_t a, int32_t b) { return a < b ? a : b; }

void FreeTitle(ItemResult& result) {
  if (result.title) GlobalFree(result.title);
  result.title = nullptr;
}

// New zero-filled arrays of the given capacity. What the last search left stays readable: its
// entries are carried over as far as they fit and the counters never exceed the new capacity.
// When the memory is not there, the old arrays stay.
void ReplaceArrays(int32_t capacity) {
  SearchRun& run = searchRun;
  int32_t* numbers = static_cast<int32_t*>(AllocateEntries(capacity, sizeof(int32_t)));
  ItemResult* results = static_cast<ItemResult*>(AllocateEntries(capacity, sizeof(ItemResult)));
  if (!numbers || !results) {
    if (numbers) GlobalFree(numbers);
    if (results) GlobalFree(results);
    return;
  }
  int32_t keptNumbers = Smaller(Smaller(run.itemCount, run.capacity), capacity);
  int32_t keptResults = Smaller(Smaller(run.resultCount, run.capacity), capacity);
  if (run.itemNumbers && keptNumbers > 0) std::memcpy(numbers, run.itemNumbers, keptNumbers * sizeof(int32_t));
  if (run.results && keptResults > 0) std::memcpy(results, run.results, keptResults * sizeof(ItemResult));
  for (int32_t i = keptResults; run.results && i < run.capacity; ++i) FreeTitle(run.results[i]);
  if (run.itemNumbers) GlobalFree(run.itemNumbers);
  if (run.results) GlobalFree(run.results);
  run.itemNumbers = numbers;
  run.results = results;
  run.capacity = capacity;
  run.itemCount = Smaller(run.itemCount, capacity);
  run.nextItem = Smaller(run.nextItem, capacity);
  run.resultCount = Smaller(run.resultCount, capacity);
}

}  // namespace

void InitRunState() {
  SearchRun& run = searchRun;
  pendingCapacity = 0;  // a resize left waiting by a run freed before it ended
  // One byte beyond the buffer's size, so that a full reply can still be ended with a NUL.
  run.replyBuffer = static_cast<char*>(GlobalAlloc(GPTR, REPLY_BUFFER_SIZE + 1));
  run.itemNumbers = static_cast<int32_t*>(AllocateEntries(searchSettings.maxHits, sizeof(int32_t)));
  run.results = static_cast<ItemResult*>(AllocateEntries(searchSettings.maxHits, sizeof(ItemResult)));
  run.capacity = run.itemNumbers && run.results && searchSettings.maxHits > 0 ? searchSettings.maxHits : 0;
  ResetRun();
}

void ResetRun() {
  SearchRun& run = searchRun;
  run.itemCount = 0;
  run.nextItem = 0;
  run.resultCount = 0;
  run.listingPage = 1;
  ++run.searchNumber;
  run.pagesWithoutTitle = 0;
  run.numbersSkipped = 0;
  run.stepHost = nullptr;
  run.searchEnded = false;
  if (pendingCapacity > 0 && !SearchRunning()) {
    if (pendingCapacity != run.capacity) ReplaceArrays(pendingCapacity);
    pendingCapacity = 0;
  }
  LoadItemPageCommand(scrapeRecord, run.replyBuffer);
}

void ResizeRun(int32_t hits) {
  int32_t previous = searchSettings.maxHits;
  searchSettings.maxHits = hits;
  if (hits <= 0 || hits == previous) return;
  // Arrays are never replaced under a running search: the harvest stops at the capacity it has.
  if (SearchRunning()) {
    pendingCapacity = hits;
    return;
  }
  pendingCapacity = 0;
  if (hits != searchRun.capacity) ReplaceArrays(hits);
}

void ReleaseResults() {
  SearchRun& run = searchRun;
  for (int32_t i = 0; run.results && i < Smaller(run.resultCount, run.capacity); ++i) FreeTitle(run.results[i]);
}

void FreeRunState() {
  SearchRun& run = searchRun;
  for (int32_t i = 0; run.results && i < run.capacity; ++i) FreeTitle(run.results[i]);
  if (run.replyBuffer) GlobalFree(run.replyBuffer);
  if (run.itemNumbers) GlobalFree(run.itemNumbers);
  if (run.results) GlobalFree(run.results);
  run.replyBuffer = nullptr;
  run.itemNumbers = nullptr;
  run.results = nullptr;
  run.capacity = 0;
  run.stepHost = nullptr;
  scrapeRecord.text = nullptr;
}

bool SearchRunning() { return searchRun.connected; }

uint32_t RunMark() { return searchRun.searchNumber + searchRun.stopNumber; }

bool RunStateReady() { return searchRun.replyBuffer && searchRun.capacity > 0; }

int RestoreRunState() {
  SearchRun& run = searchRun;
  if (!run.replyBuffer) run.replyBuffer = static_cast<char*>(GlobalAlloc(GPTR, REPLY_BUFFER_SIZE + 1));
  if (run.capacity <= 0) {
    int32_t hits = searchSettings.maxHits > 0 ? searchSettings.maxHits : CurrentProgram().defaultMaxHits;
    ReplaceArrays(hits);
  }
  LoadItemPageCommand(scrapeRecord, run.replyBuffer);
  return RunStateReady() ? 1 : 0;
}
