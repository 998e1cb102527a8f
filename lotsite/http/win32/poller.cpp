// The worker's wait on Windows: select over the sockets watched, woken by a datagram to a
// loopback socket of its own. Windows XP has select but not WSAPoll.
// select takes at most FD_SETSIZE sockets a set; it is only a length, raised here.
#define FD_SETSIZE 2048
#include "http/poller.h"

#include <winsock2.h>

#include <atomic>
#include <unordered_map>

struct Poller::Impl {
  SOCKET wake = INVALID_SOCKET;
  sockaddr_in wakeAddress = {};
  std::atomic<bool> woken{false};
  std::unordered_map<SOCKET, std::pair<bool, bool>> watched;  // read, write
  fd_set readable, writable;
};

namespace {

// Filled directly: FD_SET looks through the whole set for each socket it adds.
void Add(fd_set& set, SOCKET s) { set.fd_array[set.fd_count++] = s; }

}  // namespace

Poller::Poller() : impl_(new Impl) {}

Poller::~Poller() {
  if (impl_->wake != INVALID_SOCKET) closesocket(impl_->wake);
}

bool Poller::Open(std::string& error) {
  Impl& p = *impl_;
  p.wake = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  p.wakeAddress.sin_family = AF_INET;
  p.wakeAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof p.wakeAddress;
  u_long on = 1;
  if (p.wake == INVALID_SOCKET || bind(p.wake, reinterpret_cast<sockaddr*>(&p.wakeAddress), size) != 0 ||
      getsockname(p.wake, reinterpret_cast<sockaddr*>(&p.wakeAddress), &size) != 0 ||
      ioctlsocket(p.wake, FIONBIO, &on) != 0) {
    error = "cannot make the worker's wake-up socket: error " + std::to_string(WSAGetLastError());
    return false;
  }
  return true;
}

bool Poller::Watch(SocketHandle s, bool read, bool write, bool) {
  SOCKET native = static_cast<SOCKET>(s);
  if (!read && !write) {
    impl_->watched.erase(native);
    return true;
  }
  auto it = impl_->watched.find(native);
  if (it == impl_->watched.end() && Full()) return false;
  impl_->watched[native] = std::make_pair(read, write);
  return true;
}

void Poller::Forget(SocketHandle s) { impl_->watched.erase(static_cast<SOCKET>(s)); }

bool Poller::Full() const { return impl_->watched.size() + 1 >= FD_SETSIZE; }

bool Poller::Wait(int timeoutMs, std::vector<PollEvent>& events) {
  Impl& p = *impl_;
  events.clear();
  if (p.woken) return false;
  p.readable.fd_count = p.writable.fd_count = 0;
  Add(p.readable, p.wake);
  for (const auto& entry : p.watched) {
    if (entry.second.first) Add(p.readable, entry.first);
    if (entry.second.second) Add(p.writable, entry.first);
  }
  timeval wait = {timeoutMs / 1000, timeoutMs % 1000 * 1000};
  int n = select(0, &p.readable, &p.writable, nullptr, &wait);
  if (n == SOCKET_ERROR) return false;
  // Each set now holds only its sockets that are ready; one event a socket, its flags merged. An
  // error on a socket shows as readable (the read fails) or writable (the write fails).
  std::unordered_map<SOCKET, size_t> at;
  auto Event = [&](SOCKET s) -> PollEvent& {
    auto found = at.find(s);
    if (found != at.end()) return events[found->second];
    at[s] = events.size();
    events.push_back(PollEvent{static_cast<SocketHandle>(s), false, false, false});
    return events.back();
  };
  for (u_int i = 0; i < p.readable.fd_count; ++i) {
    if (p.readable.fd_array[i] == p.wake) {
      p.woken = true;
      return false;
    }
    Event(p.readable.fd_array[i]).readable = true;
  }
  for (u_int i = 0; i < p.writable.fd_count; ++i) Event(p.writable.fd_array[i]).writable = true;
  return true;
}

void Poller::Wake() {
  impl_->woken = true;
  char one = 1;
  sendto(impl_->wake, &one, 1, 0, reinterpret_cast<const sockaddr*>(&impl_->wakeAddress), sizeof impl_->wakeAddress);
}
