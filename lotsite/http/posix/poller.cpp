// The worker's wait on Linux: epoll, woken by an eventfd.
#include "http/poller.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unordered_map>

// Waits on one epoll set that holds the worker's sockets and an eventfd, which another thread
// writes to end the wait. Open comes first; Watch then keeps the kernel's set and `watched` in
// step, and Wait turns kernel events into PollEvents. The map has no lock, so Watch and Forget are
// for one thread at a time, while Wake touches only the eventfd.
struct Poller::Impl {
  int epoll = -1;
  int wake = -1;
  std::unordered_map<int, uint32_t> watched;  // the events asked for, by socket
  epoll_event events[128];
};

Poller::Poller() : impl_(new Impl) {}

Poller::~Poller() {
  if (impl_->epoll >= 0) close(impl_->epoll);
  if (impl_->wake >= 0) close(impl_->wake);
}

bool Poller::Open(std::string& error) {
  impl_->epoll = epoll_create1(EPOLL_CLOEXEC);
  impl_->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  epoll_event wake = {};
  wake.events = EPOLLIN;
  wake.data.u64 = static_cast<uint64_t>(impl_->wake);
  if (impl_->epoll < 0 || impl_->wake < 0 || epoll_ctl(impl_->epoll, EPOLL_CTL_ADD, impl_->wake, &wake) != 0) {
    error = std::string("epoll: ") + std::strerror(errno);
    return false;
  }
  return true;
}

bool Poller::Watch(SocketHandle s, bool read, bool write, bool listener) {
  uint32_t events = (read ? EPOLLIN : 0u) | (write ? EPOLLOUT : 0u);
  auto it = impl_->watched.find(s);
  if (it != impl_->watched.end() && it->second == events) return true;
  epoll_event event = {};
  event.data.u64 = static_cast<uint64_t>(s);
  // Pausing the listener ends here, so resuming it is a fresh ADD, as EPOLLEXCLUSIVE requires.
  if (events == 0) {
    impl_->watched.erase(s);
    return epoll_ctl(impl_->epoll, EPOLL_CTL_DEL, s, nullptr) == 0;
  }
  // EPOLLEXCLUSIVE wakes one waiting worker a connection; it cannot be changed, only added.
  event.events = events | (listener ? EPOLLEXCLUSIVE : 0u);
  bool added = it != impl_->watched.end();
  if (epoll_ctl(impl_->epoll, added ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, s, &event) != 0) return false;
  impl_->watched[s] = events;
  return true;
}

// Closing the descriptor takes it out of the epoll set.
void Poller::Forget(SocketHandle s) { impl_->watched.erase(s); }

bool Poller::Full() const { return false; }

bool Poller::Wait(int timeoutMs, std::vector<PollEvent>& events) {
  events.clear();
  int n = epoll_wait(impl_->epoll, impl_->events, 128, timeoutMs);
  // A signal gives true with no events, and the caller's loop goes on; other errors end it.
  if (n < 0) return errno == EINTR;
  for (int i = 0; i < n; ++i) {
    const epoll_event& e = impl_->events[i];
    int fd = static_cast<int>(e.data.u64);
    // The eventfd is never read, so it stays readable and later waits end here too.
    if (fd == impl_->wake) return false;
    // epoll reports EPOLLHUP even when reading was not asked for; passing it as readable lets the
    // worker close a connection that hung up meanwhile.
    events.push_back(PollEvent{fd, (e.events & (EPOLLIN | EPOLLHUP)) != 0, (e.events & EPOLLOUT) != 0,
                               (e.events & EPOLLERR) != 0});
  }
  return true;
}

void Poller::Wake() {
  uint64_t one = 1;
  ssize_t ignored = write(impl_->wake, &one, sizeof one);
  (void)ignored;
}
