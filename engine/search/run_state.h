// The state of the running search: reply buffer, collected item numbers, accepted results.
#pragma once

#include <cstdint>

#include "platform.h"

struct HostSetting;

const int32_t REPLY_BUFFER_SIZE = 1000000;
const int32_t PAGE_REPLY_LIMIT = 1000000;
const int32_t ITEM_REPLY_LIMIT = 6000;
const int32_t RECV_CHUNK = 5000;
const int32_t SEARCH_PAGE_SIZE = 100;

const UINT WM_SOCKET_EVENT = 1025;
const UINT WM_ITEM_ADDED = 1026;

enum RequestKind {
  REQUEST_KEYWORD_PAGE = 1,
  REQUEST_ITEM_PAGE = 2,
  REQUEST_LISTING_PAGE = 3,
};

struct ItemResult {
  char* title;  // owned by the result
  float price;
  int32_t bids;
  int32_t itemNumber;
  int32_t minutesLeft;
  int32_t endDate;  // year * 10000 + month * 100 + day
  int32_t feedback;
};

struct SearchRun {
  int32_t requestKind;
  char* replyBuffer;  // REPLY_BUFFER_SIZE bytes
  int32_t replySize;
  int32_t replyLimit;
  bool replyHandled;
  int32_t* itemNumbers;
  int32_t itemCount;
  int32_t nextItem;
  ItemResult* results;
  int32_t resultCount;
  int32_t listingPage;
  SOCKET socketHandle;
  bool connected;
  // Item pages of this search from which no title could be read (the title's marker is missing:
  // an empty, cut or foreign page); they are not results.
  int32_t pagesWithoutTitle;
  // Links of this search whose item number is not in 1..2147483647; they are not requested.
  int32_t numbersSkipped;
  // Grows by one at every ResetRun, that is at every new search, and stopNumber at every
  // StopSearch: together they make the run's mark (RunMark), which a frame of the engine compares
  // after a call that can dispatch messages, to leave a newer search or a Stop alone.
  uint32_t searchNumber;
  uint32_t stopNumber;
  // The host that the search's latest request goes to (nullptr before its first), so that a
  // front end can say where a failure happened.
  const HostSetting* stepHost;
  // The search reached "End of search": every collected item was tried.
  bool searchEnded;
  // Entries the two arrays hold. It differs from maxHits only while a resize waits for the
  // running search to end; the counters never pass it.
  int32_t capacity;
};

// The one run of the process.
extern SearchRun searchRun;

void InitRunState();
void ResetRun();
void ResizeRun(int32_t hits);
void ReleaseResults();
void FreeRunState();
// A search runs while one of its requests is outstanding.
bool SearchRunning();
// Changes with every Stop and every new search. A call that can dispatch messages (closing a
// connection takes the queue's notifications, an error box runs a modal loop) can run any command
// of the front end, also one sent from another thread: the frame that made the call compares the
// mark taken before it, and when it changed passes nothing on, since that command is final.
uint32_t RunMark();
// The reply buffer and the two arrays are there (InitRunState's allocations did not fail).
bool RunStateReady();
// Makes again the blocks that an earlier allocation could not give (the hit count's arrays, or the
// program's default count when it is 0 or less); 1 when the run is ready then.
int RestoreRunState();
