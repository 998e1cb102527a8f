// The deadline of a connection's client and the shared bound of waiting output.
#include "http/connection_policy.h"

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void ClientDeadline::Renew(int64_t now, int timeoutMs, size_t unsent) {
  at_ = now + timeoutMs;
  owed_ = std::min(unsent, PROGRESS_BYTES);
  taken_ = 0;
}

void ClientDeadline::Queued(int64_t now, int timeoutMs, size_t unsentBefore, size_t unsentNow) {
  if (owed_ == SIZE_MAX) return;
  if (unsentBefore == 0 && unsentNow > 0) Renew(now, timeoutMs, unsentNow);
}

void ClientDeadline::Taken(int64_t now, int timeoutMs, size_t bytes, size_t unsentNow) {
  if (owed_ == SIZE_MAX) return;
  taken_ += bytes;
  if (unsentNow == 0 || taken_ >= owed_) Renew(now, timeoutMs, unsentNow);
}

size_t OutputBudget::Allowance(size_t unsent, size_t perConnection) const {
  if (unsent >= perConnection) return 0;
  if (total() < limit_) return perConnection;
  return unsent == 0 ? 1 : 0;
}

void OutputBudget::Count(size_t& counted, size_t unsent) {
  if (unsent > counted) total_.fetch_add(unsent - counted, std::memory_order_relaxed);
  else if (unsent < counted) total_.fetch_sub(counted - unsent, std::memory_order_relaxed);
  counted = unsent;
}

void FreedMemory::Shrink(std::string& buffer) {
  if (!buffer.empty() || buffer.capacity() <= KEPT_CAPACITY) return;
  freed_ += buffer.capacity();
  std::string().swap(buffer);
}

void FreedMemory::ReturnIfMuch() {
  if (freed_ < TRIM_AFTER) return;
  freed_ = 0;
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}
