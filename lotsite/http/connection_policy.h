// How long a connection may wait for its client, and how much output may wait for all clients
// together: the rules alone, apart from sockets and event loops.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

// The time a client has for its next step. Waiting for a request, it has one timeout. While
// output waits, each renewal gives it one timeout to take min(what waits, PROGRESS_BYTES) more
// bytes; only then (or once it has taken everything) does it get the next. A client that reads a
// trickle never renews, so it is cut within two timeouts of its last useful read, however often
// it takes a byte.
class ClientDeadline {
 public:
  static constexpr size_t PROGRESS_BYTES = 65536;

  // Waiting for a request (or, with output waiting, for the client to take it) from `now` on.
  void Renew(int64_t now, int timeoutMs, size_t unsent);
  // Replies were queued: a fresh wait only when nothing was waiting before, so that a client
  // that keeps sending requests without reading renews nothing by it.
  void Queued(int64_t now, int timeoutMs, size_t unsentBefore, size_t unsentNow);
  // The client took `bytes` (they were sent); `unsentNow` is what still waits.
  void Taken(int64_t now, int timeoutMs, size_t bytes, size_t unsentNow);
  // A fixed end, not renewed by anything (the wait for the peer's close).
  void EndAt(int64_t at) { at_ = at; owed_ = SIZE_MAX; }
  bool Passed(int64_t now) const { return at_ <= now; }
  int64_t at() const { return at_; }

 private:
  int64_t at_ = 0;
  size_t owed_ = 0;   // bytes to be taken before the next renewal
  size_t taken_ = 0;  // taken since the last renewal
};

// The output queued for all connections together. A connection takes more requests only while the
// total is under the limit, except that one with nothing waiting may always take one more, so that
// every client still gets its next reply. The total then stays within the limit, plus about one
// page per connection and the little each worker takes between two looks at it.
class OutputBudget {
 public:
  explicit OutputBudget(size_t limit) : limit_(limit) {}
  // How much output a connection with `unsent` bytes waiting may hold after its next requests, for
  // the session's limit: `perConnection`, 1 (one reply) when the total is over the limit and
  // nothing of its own waits, 0 when it must wait.
  size_t Allowance(size_t unsent, size_t perConnection) const;
  // Brings the total up to date for a connection whose unsent output, last counted as `counted`,
  // is now `unsent`; a closed connection passes 0.
  void Count(size_t& counted, size_t unsent);
  size_t total() const { return total_.load(std::memory_order_relaxed); }

 private:
  size_t limit_;
  std::atomic<size_t> total_{0};
};

// Buffers of closed and idle connections given back to the system: the allocator keeps freed
// memory for reuse, so after a crowd of clients has left the process would stay as large as it was.
class FreedMemory {
 public:
  static constexpr size_t KEPT_CAPACITY = 65536;  // an idle buffer above this is let go
  static constexpr size_t TRIM_AFTER = 4u << 20;  // freed bytes worth handing back to the system

  // Releases the buffer's memory when it is empty and large.
  void Shrink(std::string& buffer);
  void Add(size_t bytes) { freed_ += bytes; }
  // Hands freed memory back to the system once enough has been freed since the last time.
  void ReturnIfMuch();

 private:
  size_t freed_ = 0;
};
