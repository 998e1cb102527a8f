// Waiting for many sockets at once, one poller to a worker: epoll on Linux, select on Windows
// (WSAPoll came with Vista). Watching is level-triggered on both.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "http/net.h"

struct PollEvent {
  SocketHandle socket;
  bool readable;  // data, the peer's close, or a connection to accept
  bool writable;
  bool failed;    // an error is pending on the socket
};

class Poller {
 public:
  Poller();
  ~Poller();
  Poller(const Poller&) = delete;
  Poller& operator=(const Poller&) = delete;

  bool Open(std::string& error);
  // Starts, changes or (neither read nor write) ends watching a socket. A `listener` is watched by
  // every worker's poller; where the system can, one of them is woken for each connection.
  bool Watch(SocketHandle s, bool read, bool write, bool listener = false);
  // The socket is being closed: it is no longer watched.
  void Forget(SocketHandle s);
  // No room for one more socket (select takes a bounded set).
  bool Full() const;
  // Waits at most `timeoutMs` for events; false once Wake was called (or the wait failed).
  bool Wait(int timeoutMs, std::vector<PollEvent>& events);
  // Ends the wait from any thread; every later Wait returns false at once.
  void Wake();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
