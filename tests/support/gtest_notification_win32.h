// GoogleTest's Notification for the win32 thread model, which lacks the std::mutex and
// std::condition_variable of GoogleTest's own; made of our thread wrapper and included first
// in every file built with GoogleTest on Windows.
#pragma once

#include "threads.h"

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

class Notification {
 public:
  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() {
    {
      ::ScopedLock lock(mutex_);
      notified_ = true;
    }
    changed_.NotifyAll();
  }
  void WaitForNotification() {
    ::ScopedLock lock(mutex_);
    while (!notified_) changed_.WaitFor(lock, 1000);
  }

 private:
  ::Mutex mutex_;
  ::Condition changed_;
  bool notified_ = false;
};

}  // namespace internal
}  // namespace testing
