// Threads, a mutex and a condition for our servers and test tools, on Linux and on Windows XP and later.
// The Windows build uses the win32 thread model of mingw-w64, which has no std::thread, std::mutex
// or std::condition_variable; these classes stand in for them with what XP's kernel32 has.
#pragma once

#include <functional>
#include <memory>

// Milliseconds on a clock that never goes back; only differences mean anything (they wrap).
unsigned MonotonicMs();
void SleepMs(int milliseconds);

// Runs a callable on a thread of its own. Join (or the destructor) waits for it to end.
class Thread {
 public:
  Thread();
  explicit Thread(std::function<void()> body);
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // False when the thread could not be made (or one is running already).
  bool Start(std::function<void()> body);
  void Join();
  bool Running() const { return impl_ != nullptr; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class Mutex {
 public:
  Mutex();
  ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;
  void Lock();
  void Unlock();

 private:
  friend class Condition;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Holds a mutex for its lifetime.
class ScopedLock {
 public:
  explicit ScopedLock(Mutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~ScopedLock() { mutex_.Unlock(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;
  Mutex& Held() { return mutex_; }

 private:
  Mutex& mutex_;
};

// Waiters sleep with a mutex released until NotifyAll or their time is up.
class Condition {
 public:
  Condition();
  ~Condition();
  Condition(const Condition&) = delete;
  Condition& operator=(const Condition&) = delete;

  // Releases the lock's mutex while waiting, holds it again on return; may return early.
  void WaitFor(ScopedLock& lock, int milliseconds);
  // Waits until ready() holds (checked with the mutex held); false when the time ran out first.
  template <class Ready>
  bool WaitFor(ScopedLock& lock, int milliseconds, Ready ready) {
    unsigned start = MonotonicMs();
    while (!ready()) {
      int left = milliseconds - static_cast<int>(MonotonicMs() - start);
      if (left <= 0) return false;
      WaitFor(lock, left);
    }
    return true;
  }
  void NotifyAll();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
