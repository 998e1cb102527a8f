// Worker threads on epoll: they share one listening socket (EPOLLEXCLUSIVE), each keeps its own
// connections and catalog statements, so a slow or idle browser never holds up anyone else.
#include "server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "access_log.h"
#include "catalog_queries.h"
#include "connection_policy.h"
#include "http_session.h"
#include "page_cache.h"
#include "router.h"

namespace {

const int DRAIN_MS = 2000;  // how long a closing connection may still send us bytes

int64_t MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct Connection {
  int fd = -1;
  std::string peer;  // the client's address, for the access log
  std::string in, out;
  size_t outPos = 0;
  ClientDeadline deadline;  // closed once passed (Sweep)
  size_t counted = 0;       // its unsent output as the shared budget counts it
  bool closing = false;   // close once `out` is written
  bool draining = false;  // written and shut down; waiting for the peer's close
  bool peerDone = false;  // the peer has shut its side: answer what came, then close
  bool lastWord = false;  // the client sends nothing after its request (see SessionResult::DONE)
  uint32_t events = EPOLLIN;
  bool watched = false;   // in the worker's epoll set
};

}  // namespace

struct Server::Shared {
  explicit Shared(ServerOptions o) : options(std::move(o)) {}
  ServerOptions options;
  int listenFd = -1;
  int stopFd = -1;
  uint16_t port = 0;
  std::mutex logMutex;
  FILE* log = nullptr;
  FILE* accessLog = nullptr;
  std::vector<std::thread> threads;
  PageCache pages;
  OutputBudget budget{options.maxTotalOutput};

  void Log(FILE* file, const std::string& line) {
    if (file == nullptr) return;
    std::lock_guard<std::mutex> lock(logMutex);
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
    std::fflush(file);
  }
};

namespace {

const int ACCEPT_RETRY_MS = 100;  // while descriptors run short, how often accepting is tried again

class Worker {
 public:
  Worker(Server::Shared& shared) : shared_(shared), queries_(nullptr) {}
  ~Worker() {
    for (auto& entry : connections_) close(entry.first);
    if (epoll_ >= 0) close(epoll_);
    delete queries_;
  }

  bool Open(std::string& error) {
    if (!catalog_.OpenForReading(shared_.options.dbPath, error)) return false;
    queries_ = new CatalogQueries(catalog_);
    if (!queries_->ok()) {
      error = "catalog " + shared_.options.dbPath + " is damaged: " + queries_->Damage();
      return false;
    }
    queries_->SetTimeBudget(shared_.options.queryBudgetMs);
    pages_.reset(new PageCacheView(shared_.pages, catalog_));
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    epoll_event stop = {};
    stop.events = EPOLLIN;
    stop.data.u64 = static_cast<uint64_t>(shared_.stopFd);
    if (epoll_ < 0 || !WatchListener() || epoll_ctl(epoll_, EPOLL_CTL_ADD, shared_.stopFd, &stop) != 0) {
      error = std::string("epoll: ") + std::strerror(errno);
      return false;
    }
    hooks_.route = [this](const std::string& target) {
      PageContext context{*queries_, shared_.options.clock.Now(), shared_.options.clock.shift(), pages_.get()};
      return Route(context, target);
    };
    hooks_.log = [this](const std::string& line) { shared_.Log(shared_.log, line); };
    if (shared_.accessLog != nullptr) {
      hooks_.access = [this](const std::string& line, int status, size_t bytes) {
        shared_.Log(shared_.accessLog, AccessLogLine(currentPeer_, RealWallClock(), WallClockOffset(), line, status,
                                                     bytes));
      };
    }
    limits_.maxRequestLine = shared_.options.maxRequestLine;
    limits_.maxPendingOutput = shared_.options.maxPendingOutput;
    return true;
  }

  void Run() {
    epoll_event events[128];
    int64_t nextSweep = MonotonicMs() + SweepInterval();
    for (;;) {
      int64_t wake = acceptPaused_ ? std::min(nextSweep, acceptRetryAt_) : nextSweep;
      int wait = static_cast<int>(std::max<int64_t>(0, wake - MonotonicMs()));
      int n = epoll_wait(epoll_, events, 128, wait);
      if (n < 0 && errno != EINTR) return;
      for (int i = 0; i < n; ++i) {
        int fd = static_cast<int>(events[i].data.u64);
        if (fd == shared_.stopFd) return;
        if (fd == shared_.listenFd) {
          Accept();
          continue;
        }
        auto it = connections_.find(fd);
        if (it == connections_.end()) continue;
        Connection& c = it->second;
        if (events[i].events & EPOLLERR) {
          Close(c);
          continue;
        }
        if (events[i].events & (EPOLLIN | EPOLLHUP)) {
          if ((c.events & EPOLLIN) == 0) {  // hung up while we were not reading: nobody is there
            Close(c);
            continue;
          }
          if (!OnReadable(c)) continue;
        }
        if (events[i].events & EPOLLOUT) Flush(c);
      }
      int64_t now = MonotonicMs();
      if (acceptPaused_ && now >= acceptRetryAt_) ResumeAccepting();
      if (now >= nextSweep) {
        Sweep();
        nextSweep = MonotonicMs() + SweepInterval();
      }
    }
  }

 private:
  int SweepInterval() const { return std::max(50, std::min(1000, shared_.options.requestTimeoutMs / 4)); }

  bool WatchListener() {
    epoll_event listen = {};
    listen.events = EPOLLIN | EPOLLEXCLUSIVE;
    listen.data.u64 = static_cast<uint64_t>(shared_.listenFd);
    return epoll_ctl(epoll_, EPOLL_CTL_ADD, shared_.listenFd, &listen) == 0;
  }

  // Out of descriptors (or kernel memory): the waiting connection stays in the backlog. Stop
  // watching the listener, so that its readiness cannot wake us again and again, and try again
  // when one of our connections closes or a little later (another thread may free one).
  void PauseAccepting() {
    if (!acceptPaused_) epoll_ctl(epoll_, EPOLL_CTL_DEL, shared_.listenFd, nullptr);
    acceptPaused_ = true;
    acceptRetryAt_ = MonotonicMs() + ACCEPT_RETRY_MS;
  }

  void ResumeAccepting() {
    if (!acceptPaused_) return;
    acceptPaused_ = false;
    if (!WatchListener()) PauseAccepting();
  }

  // One connection a wake: every worker waits on the listening socket, so the next connection
  // wakes another, idle worker, and a few busy connections are spread over the threads.
  void Accept() {
    sockaddr_in peer = {};
    socklen_t peerSize = sizeof peer;
    int fd;
    do {
      fd = accept4(shared_.listenFd, reinterpret_cast<sockaddr*>(&peer), &peerSize, SOCK_NONBLOCK | SOCK_CLOEXEC);
    } while (fd < 0 && (errno == EINTR || errno == ECONNABORTED));
    if (fd < 0) {
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) PauseAccepting();
      return;  // EAGAIN: another worker took it, or nothing left
    }
    Connection& c = connections_[fd];
    c.fd = fd;
    char address[INET_ADDRSTRLEN] = "-";
    inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
    c.peer = address;
    c.deadline.Renew(MonotonicMs(), shared_.options.requestTimeoutMs, 0);
    // A client sends its request as soon as it is connected, so it is mostly here already: read
    // it at once, and watch the connection only when it stays open.
    if (!OnReadable(c)) return;
    epoll_event event = {};
    event.events = c.events;
    event.data.u64 = static_cast<uint64_t>(fd);
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0) {
      Close(c);
      return;
    }
    c.watched = true;
  }

  size_t Unsent(const Connection& c) const { return c.out.size() - c.outPos; }
  // How much output the connection may hold after taking its next requests (0: none now).
  size_t Allowance(const Connection& c) const {
    return c.closing ? 0 : shared_.budget.Allowance(Unsent(c), limits_.maxPendingOutput);
  }

  // False when the connection was closed.
  bool OnReadable(Connection& c) {
    char buffer[16384];
    bool peerClosed = false;
    for (;;) {
      ssize_t got = recv(c.fd, buffer, sizeof buffer, 0);
      if (got > 0) {
        if (!c.draining && !c.closing) c.in.append(buffer, static_cast<size_t>(got));
        if (c.in.size() > limits_.maxRequestLine + limits_.maxHeaderBytes) break;  // one request's worth
        // A short read took all there was: the next bytes, if any, wake the loop again.
        if (static_cast<size_t>(got) < sizeof buffer) break;
        continue;
      }
      if (got == 0) peerClosed = true;
      else if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      else if (errno == EINTR) continue;
      else peerClosed = true;
      break;
    }
    if (c.draining) {
      if (peerClosed) return Close(c);
      return true;
    }
    if (peerClosed) c.peerDone = true;
    TakeRequests(c);
    if (c.peerDone && Unsent(c) == 0 && (c.closing || c.in.empty())) return Close(c);
    return Flush(c);
  }

  // Answers the requests that have come, as far as the limit of unsent output allows.
  void TakeRequests(Connection& c) {
    if (c.closing || c.draining || c.in.empty()) return;
    SessionLimits limits = limits_;
    limits.maxPendingOutput = Allowance(c);
    if (limits.maxPendingOutput == 0) return;
    if (c.outPos > 0) {
      c.out.erase(0, c.outPos);
      c.outPos = 0;
    }
    size_t before = c.out.size();
    currentPeer_ = c.peer;
    SessionResult result = ProcessInput(c.in, c.out, hooks_, limits);
    if (result != SessionResult::WAITING) c.closing = true;
    if (result == SessionResult::DONE) c.lastWord = true;
    c.deadline.Queued(MonotonicMs(), shared_.options.requestTimeoutMs, before, c.out.size());
    shared_.budget.Count(c.counted, Unsent(c));
  }

  // Writes what is queued, then takes the requests that waited for room; false when the
  // connection was closed.
  bool Flush(Connection& c) {
    for (;;) {
      while (c.outPos < c.out.size()) {
        ssize_t sent = send(c.fd, c.out.data() + c.outPos, c.out.size() - c.outPos, MSG_NOSIGNAL);
        if (sent > 0) {
          c.outPos += static_cast<size_t>(sent);
          c.deadline.Taken(MonotonicMs(), shared_.options.requestTimeoutMs, static_cast<size_t>(sent), Unsent(c));
          continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        return Close(c);
      }
      shared_.budget.Count(c.counted, Unsent(c));
      if (c.in.empty() || Allowance(c) == 0) break;
      size_t queued = c.out.size();
      TakeRequests(c);
      if (c.out.size() == queued) break;
    }
    // A peer that has shut its side gets the replies to every request it sent (also those held
    // back while output waited), then the close; what is left is an unfinished request.
    if (c.peerDone && (c.in.empty() || Allowance(c) > 0)) c.closing = true;
    if (Unsent(c) == 0) {
      c.out.clear();
      c.outPos = 0;
      freed_.Shrink(c.out);
      if (c.in.empty()) freed_.Shrink(c.in);
      if (c.closing && !c.draining) {
        // Nothing came after a one-line request, and such a client sends nothing more: with nothing
        // unread, the close ends the reply as the drain below would, at less cost.
        if (c.lastWord) return Close(c);
        // Shut our side and let the peer's close finish the connection, so that unread bytes of
        // the peer never turn our close into a reset that could cut the reply short.
        shutdown(c.fd, SHUT_WR);
        c.draining = true;
        c.deadline.EndAt(MonotonicMs() + DRAIN_MS);
      }
    }
    return Watch(c);
  }

  // Reads only while there is room for more output (a client that sends requests without
  // reading the replies is held by TCP), writes while output waits.
  bool Watch(Connection& c) {
    bool reading = c.draining || (!c.peerDone && Allowance(c) > 0);
    uint32_t events = (reading ? EPOLLIN : 0u) | (Unsent(c) > 0 ? EPOLLOUT : 0u);
    if (events == c.events) return true;
    c.events = events;
    if (!c.watched) return true;  // Accept adds it with these events
    epoll_event event = {};
    event.events = events;
    event.data.u64 = static_cast<uint64_t>(c.fd);
    epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &event);
    return true;
  }

  bool Close(Connection& c) {
    int fd = c.fd;
    shared_.budget.Count(c.counted, 0);
    freed_.Add(c.in.capacity() + c.out.capacity());
    close(fd);
    connections_.erase(fd);
    ResumeAccepting();  // a descriptor is free again
    return false;
  }

  // Closes connections that made no progress within the timeout: a request that has not come, a
  // client that reads none of its replies however much waits, a peer that never closes.
  void Sweep() {
    int64_t now = MonotonicMs();
    std::vector<int> late;
    for (auto& entry : connections_) {
      if (entry.second.deadline.Passed(now)) late.push_back(entry.first);
    }
    for (int fd : late) Close(connections_[fd]);
    freed_.ReturnIfMuch();
  }

  Server::Shared& shared_;
  Catalog catalog_;
  CatalogQueries* queries_;
  std::unique_ptr<PageCacheView> pages_;
  int epoll_ = -1;
  bool acceptPaused_ = false;
  int64_t acceptRetryAt_ = 0;
  std::unordered_map<int, Connection> connections_;
  SessionHooks hooks_;
  SessionLimits limits_;
  std::string currentPeer_;
  FreedMemory freed_;
};

}  // namespace

bool ParseListenAddress(const std::string& text, std::string& address, uint16_t& port) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size() || text.size() - colon > 6) return false;
  in_addr probe;
  std::string host = text.substr(0, colon);
  if (host == "localhost") host = "127.0.0.1";
  if (inet_pton(AF_INET, host.c_str(), &probe) != 1) return false;
  long value = 0;
  for (size_t i = colon + 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  if (value > 65535) return false;
  address = host;
  port = static_cast<uint16_t>(value);
  return true;
}

Server::Server(ServerOptions options) : shared_(new Shared(std::move(options))) {}

Server::~Server() { Stop(); }

bool Server::Start(std::string& error) {
  Shared& s = *shared_;
  if (!s.options.logPath.empty()) {
    s.log = std::fopen(s.options.logPath.c_str(), "a");
    if (s.log == nullptr) {
      error = "cannot open log " + s.options.logPath + ": " + std::strerror(errno);
      return false;
    }
  }
  if (!s.options.accessLogPath.empty()) {
    s.accessLog = std::fopen(s.options.accessLogPath.c_str(), "a");
    if (s.accessLog == nullptr) {
      error = "cannot open access log " + s.options.accessLogPath + ": " + std::strerror(errno);
      return false;
    }
  }
  int threads = s.options.threads;
  if (threads <= 0) threads = static_cast<int>(std::min(16u, std::max(1u, std::thread::hardware_concurrency())));
  s.listenFd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  s.stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(s.options.port);
  inet_pton(AF_INET, s.options.address.c_str(), &addr.sin_addr);
  int one = 1;
  if (s.listenFd >= 0) {
    setsockopt(s.listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    setsockopt(s.listenFd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // accepted sockets inherit it
    if (s.options.sendBufferBytes > 0) {
      setsockopt(s.listenFd, SOL_SOCKET, SO_SNDBUF, &s.options.sendBufferBytes, sizeof s.options.sendBufferBytes);
    }
  }
  if (s.listenFd < 0 || s.stopFd < 0 || bind(s.listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(s.listenFd, 1024) != 0) {
    error = "cannot listen on " + s.options.address + ":" + std::to_string(s.options.port) + ": " +
            std::strerror(errno);
    return false;
  }
  socklen_t size = sizeof addr;
  getsockname(s.listenFd, reinterpret_cast<sockaddr*>(&addr), &size);
  s.port = ntohs(addr.sin_port);
  std::vector<std::unique_ptr<Worker>> workers;
  for (int i = 0; i < threads; ++i) {
    workers.emplace_back(new Worker(s));
    if (!workers.back()->Open(error)) return false;
  }
  for (auto& worker : workers) {
    Worker* w = worker.release();
    s.threads.emplace_back([w] {
      w->Run();
      delete w;
    });
  }
  return true;
}

void Server::Stop() {
  Shared& s = *shared_;
  if (s.stopFd >= 0) {
    uint64_t one = 1;
    ssize_t ignored = write(s.stopFd, &one, sizeof one);
    (void)ignored;
  }
  for (std::thread& t : s.threads) t.join();
  s.threads.clear();
  if (s.listenFd >= 0) close(s.listenFd);
  if (s.stopFd >= 0) close(s.stopFd);
  s.listenFd = s.stopFd = -1;
  if (s.log != nullptr) std::fclose(s.log);
  if (s.accessLog != nullptr) std::fclose(s.accessLog);
  s.log = s.accessLog = nullptr;
}

uint16_t Server::port() const { return shared_->port; }

std::string Server::address() const { return shared_->options.address; }

size_t Server::queuedOutput() const { return shared_->budget.total(); }
