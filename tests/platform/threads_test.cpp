// The thread wrapper on both platforms (under Wine it is kernel32's): a wake-up that comes
// between a waiter's check and its sleep is not lost, timeouts end waits, threads are joined.
#include <gtest/gtest.h>

#include <atomic>

#include "threads.h"

namespace {

TEST(Threads, JoinWaitsForTheBodyToEnd) {
  std::atomic<bool> done{false};
  Thread thread([&] {
    SleepMs(50);
    done = true;
  });
  EXPECT_TRUE(thread.Running());
  thread.Join();
  EXPECT_TRUE(done);
  EXPECT_FALSE(thread.Running());
}

TEST(Threads, StartRefusedWhileOneIsRunning) {
  Thread thread;
  ASSERT_TRUE(thread.Start([] { SleepMs(20); }));
  EXPECT_FALSE(thread.Start([] {}));
}

TEST(Threads, MutexKeepsCountsWhole) {
  Mutex mutex;
  int count = 0;
  {
    Thread a([&] { for (int i = 0; i < 100000; ++i) { ScopedLock lock(mutex); ++count; } });
    Thread b([&] { for (int i = 0; i < 100000; ++i) { ScopedLock lock(mutex); ++count; } });
  }
  EXPECT_EQ(count, 200000);
}

TEST(Threads, WaitForEndsWhenReadyAndTellsTimeoutsApart) {
  Mutex mutex;
  Condition changed;
  bool ready = false;
  Thread setter([&] {
    SleepMs(30);
    ScopedLock lock(mutex);
    ready = true;
    changed.NotifyAll();
  });
  ScopedLock lock(mutex);
  unsigned start = MonotonicMs();
  EXPECT_TRUE(changed.WaitFor(lock, 10000, [&] { return ready; }));
  EXPECT_LT(MonotonicMs() - start, 5000u);  // woken by the notification, not by the limit
  EXPECT_FALSE(changed.WaitFor(lock, 50, [] { return false; }));
}

// Many rounds of a hand-over between two threads, notified without the mutex held: a lost
// wake-up would leave a round waiting for its full limit and fail it.
TEST(Threads, NoWakeUpIsLost) {
  Mutex mutex;
  Condition changed;
  int turn = 0;
  const int ROUNDS = 2000;
  Thread other([&] {
    for (int round = 0; round < ROUNDS; ++round) {
      {
        ScopedLock lock(mutex);
        if (!changed.WaitFor(lock, 5000, [&] { return turn % 2 == 1; })) return;
        ++turn;
      }
      changed.NotifyAll();
    }
  });
  int lost = 0;
  for (int round = 0; round < ROUNDS && lost == 0; ++round) {
    {
      ScopedLock lock(mutex);
      ++turn;
    }
    changed.NotifyAll();
    ScopedLock lock(mutex);
    if (!changed.WaitFor(lock, 5000, [&] { return turn % 2 == 0; })) ++lost;
  }
  other.Join();
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(turn, 2 * ROUNDS);
}

TEST(Threads, NotifyAllWakesEveryWaiter) {
  Mutex mutex;
  Condition changed;
  bool go = false;
  std::atomic<int> woken{0};
  {
    Thread waiters[4];
    for (Thread& t : waiters) {
      t.Start([&] {
        ScopedLock lock(mutex);
        if (changed.WaitFor(lock, 10000, [&] { return go; })) ++woken;
      });
    }
    SleepMs(50);
    {
      ScopedLock lock(mutex);
      go = true;
    }
    changed.NotifyAll();
  }
  EXPECT_EQ(woken, 4);
}

}  // namespace
