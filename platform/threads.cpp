// Threads, mutex and condition: the standard library's on Linux, kernel32's on Windows.
// Windows: only calls that XP SP3 exports (critical sections, events, _beginthreadex); no SRW
// locks or condition variables, which came with Vista.
#include "threads.h"

#include <utility>

#ifdef _WIN32

#include <process.h>
#include <windows.h>

#include <algorithm>
#include <vector>

unsigned MonotonicMs() { return GetTickCount(); }
void SleepMs(int milliseconds) { Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0); }

struct Thread::Impl {
  HANDLE handle = nullptr;
  std::function<void()> body;
};

namespace {

unsigned __stdcall RunBody(void* impl) {
  static_cast<std::function<void()>*>(impl)->operator()();
  return 0;
}

}  // namespace

bool Thread::Start(std::function<void()> body) {
  if (impl_) return false;
  auto impl = std::make_unique<Impl>();
  impl->body = std::move(body);
  uintptr_t handle = _beginthreadex(nullptr, 0, RunBody, &impl->body, 0, nullptr);
  if (handle == 0) return false;
  impl->handle = reinterpret_cast<HANDLE>(handle);
  impl_ = std::move(impl);
  return true;
}

void Thread::Join() {
  if (!impl_) return;
  WaitForSingleObject(impl_->handle, INFINITE);
  CloseHandle(impl_->handle);
  impl_.reset();
}

struct Mutex::Impl {
  CRITICAL_SECTION section;
};

Mutex::Mutex() : impl_(std::make_unique<Impl>()) { InitializeCriticalSection(&impl_->section); }
Mutex::~Mutex() { DeleteCriticalSection(&impl_->section); }
void Mutex::Lock() { EnterCriticalSection(&impl_->section); }
void Mutex::Unlock() { LeaveCriticalSection(&impl_->section); }

// Each waiter brings an event of its own and puts it on the list before it lets the mutex go,
// so a NotifyAll that comes between the two still finds it: no wake-up is lost.
struct Condition::Impl {
  CRITICAL_SECTION section;
  std::vector<HANDLE> waiters;
};

Condition::Condition() : impl_(std::make_unique<Impl>()) { InitializeCriticalSection(&impl_->section); }
Condition::~Condition() { DeleteCriticalSection(&impl_->section); }

void Condition::WaitFor(ScopedLock& lock, int milliseconds) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!event) {  // no event to wait on: let others run, the caller checks again
    lock.Held().Unlock();
    Sleep(1);
    lock.Held().Lock();
    return;
  }
  EnterCriticalSection(&impl_->section);
  impl_->waiters.push_back(event);
  LeaveCriticalSection(&impl_->section);
  lock.Held().Unlock();
  WaitForSingleObject(event, milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
  EnterCriticalSection(&impl_->section);
  auto& waiters = impl_->waiters;
  waiters.erase(std::remove(waiters.begin(), waiters.end(), event), waiters.end());
  LeaveCriticalSection(&impl_->section);
  CloseHandle(event);
  lock.Held().Lock();
}

void Condition::NotifyAll() {
  EnterCriticalSection(&impl_->section);
  for (HANDLE event : impl_->waiters) SetEvent(event);
  impl_->waiters.clear();
  LeaveCriticalSection(&impl_->section);
}

#else

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

unsigned MonotonicMs() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<unsigned>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SleepMs(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

struct Thread::Impl {
  std::thread thread;
};

bool Thread::Start(std::function<void()> body) {
  if (impl_) return false;
  auto impl = std::make_unique<Impl>();
  try {
    impl->thread = std::thread(std::move(body));
  } catch (const std::system_error&) {
    return false;
  }
  impl_ = std::move(impl);
  return true;
}

void Thread::Join() {
  if (!impl_) return;
  impl_->thread.join();
  impl_.reset();
}

struct Mutex::Impl {
  std::mutex mutex;
};

Mutex::Mutex() : impl_(std::make_unique<Impl>()) {}
Mutex::~Mutex() = default;
void Mutex::Lock() { impl_->mutex.lock(); }
void Mutex::Unlock() { impl_->mutex.unlock(); }

struct Condition::Impl {
  std::condition_variable changed;
};

Condition::Condition() : impl_(std::make_unique<Impl>()) {}
Condition::~Condition() = default;

void Condition::WaitFor(ScopedLock& lock, int milliseconds) {
  std::unique_lock<std::mutex> held(lock.Held().impl_->mutex, std::adopt_lock);
  impl_->changed.wait_for(held, std::chrono::milliseconds(milliseconds));
  held.release();  // the ScopedLock still owns the mutex
}

void Condition::NotifyAll() { impl_->changed.notify_all(); }

#endif

Thread::Thread() = default;
Thread::Thread(std::function<void()> body) { Start(std::move(body)); }
Thread::~Thread() { Join(); }
