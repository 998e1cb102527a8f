// Worker threads, each waiting on its own poller (poller.h): they share one listening socket, each
// keeps its own connections and catalog statements, so a slow or idle browser never holds up
// anyone else. The rules of a connection (deadlines, output bounds, requests) are this one piece
// of code on every system.
#include "http/server.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "http/access_log.h"
#include "catalog/catalog_queries.h"
#include "http/connection_policy.h"
#include "http/http_session.h"
#include "http/net.h"
#include "pages/page_cache.h"
#include "http/poller.h"
#include "pages/router.h"
#include "threads.h"

namespace {

const int DRAIN_MS = 2000;  // how long a closing connection may still send us bytes

// What a newcomer gets when every worker is full.
const char FULL_BODY[] = "<html><head><title>503 Service Unavailable</title></head><body><h1>The site is serving as "
                         "many connections as it can hold; try again in a moment.</h1></body></html>\n";
const std::string& FullPage() {
  static const std::string page = "HTTP/1.1 503 Service Unavailable\r\nServer: lotsite\r\nContent-Type: text/html; "
                                  "charset=windows-1252\r\nContent-Length: " + std::to_string(sizeof FULL_BODY - 1) +
                                  "\r\nRetry-After: 1\r\nConnection: close\r\n\r\n" + FULL_BODY;
  return page;
}

int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct Connection {
  SocketHandle fd = NO_SOCKET;
  std::string peer;  // the client's address, for the access log
  std::string in, out;
  size_t outPos = 0;
  ClientDeadline deadline;  // closed once passed (Sweep)
  size_t counted = 0;       // its unsent output as the shared budget counts it
  bool closing = false;   // close once `out` is written
  bool draining = false;  // written and shut down; waiting for the peer's close
  bool peerDone = false;  // the peer has shut its side: answer what came, then close
  bool lastWord = false;  // the client sends nothing after its request (see SessionResult::DONE)
  bool reading = true;    // the poller watches it for input (it always does for room to write what waits)
};

class Worker;

}  // namespace

struct Server::Shared {
  explicit Shared(ServerOptions o) : options(std::move(o)) {}
  ServerOptions options;
  SocketHandle listenFd = NO_SOCKET;
  uint16_t port = 0;
  Mutex logMutex;
  FILE* log = nullptr;
  FILE* accessLog = nullptr;
  std::vector<std::unique_ptr<Worker>> workers;
  std::vector<std::unique_ptr<Thread>> threads;
  PageCache pages;
  OutputBudget budget{options.maxTotalOutput};
  std::atomic<int> fullWorkers{0};  // workers whose poller holds all the sockets it can

  void Log(FILE* file, const std::string& line) {
    if (file == nullptr) return;
    ScopedLock lock(logMutex);
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
    std::fflush(file);
  }
};

namespace {

const int ACCEPT_RETRY_MS = 100;  // while descriptors run short, how often accepting is tried again

// Descriptors: each worker holds its poller's two and its catalog connection's (the file and its
// write-ahead log; the shared-memory index is one for all). Beside the workers the process holds
// its standard streams, the listening socket and the logs, and a worker is started only with room
// for a few connections.
const long FILES_PER_WORKER = 4;
const long FILES_BESIDE_WORKERS = 8;
const long FILES_FOR_CONNECTIONS = 8;

long FilesFor(long workers) { return FILES_BESIDE_WORKERS + FILES_FOR_CONNECTIONS + workers * FILES_PER_WORKER; }

// The workers to start within the limit of open descriptors (0: no limit): `asked` (0: one per
// processor, at most 16, fewer when they do not fit); false with `error` set when they do not fit.
bool WorkersThatFit(int asked, long fileLimit, int& workers, std::string& error) {
  workers = asked > 0 ? asked : static_cast<int>(std::min(16u, ProcessorCount()));
  if (fileLimit <= 0 || FilesFor(workers) <= fileLimit) return true;
  long fit = (fileLimit - FilesFor(0)) / FILES_PER_WORKER;
  std::string limit = "the limit of open files (ulimit -n) is " + std::to_string(fileLimit);
  if (fit < 1) {
    error = limit + ", too few for even one worker of the server: raise it to at least " +
            std::to_string(FilesFor(1));
    return false;
  }
  if (asked == 0) {
    workers = static_cast<int>(fit);
    return true;
  }
  error = "--threads " + std::to_string(asked) + " needs about " + std::to_string(FilesFor(asked)) +
          " open files, but " + limit + ": raise it, or ask for at most " + std::to_string(fit) + " threads";
  return false;
}

// Why the address cannot be listened on, and for a port that is taken or not ours to take, which
// one to try instead: the first free one from 8080 (port 0 lets the system choose).
std::string ListenFailure(const std::string& address, uint16_t port, const std::string& why, bool inUse,
                          bool denied) {
  std::string message = "cannot listen on " + address + ":" + std::to_string(port) + ": ";
  if (!inUse && !denied) return message + why;
  message += inUse ? "another program uses port " + std::to_string(port)
                   : "only the system's administrator may open port " + std::to_string(port);
  uint32_t host = 0;
  ParseIPv4(address, host);
  uint16_t suggestion = 0;
  for (uint16_t candidate = 8080; candidate < 8100 && suggestion == 0; ++candidate) {
    std::string ignored;
    bool taken = false, refused = false;
    SocketHandle probe = candidate == port ? NO_SOCKET : ListenOn(host, candidate, 0, ignored, taken, refused);
    if (probe == NO_SOCKET) continue;
    CloseSocket(probe);
    suggestion = candidate;
  }
  return message + "; try another port, for example --listen " + address + ":" + std::to_string(suggestion);
}

class Worker {
 public:
  Worker(Server::Shared& shared) : shared_(shared), queries_(nullptr) {}
  ~Worker() {
    for (auto& entry : connections_) CloseSocket(entry.first);
    delete queries_;
  }

  // Ends Run from another thread.
  void Wake() { poller_.Wake(); }

  // The worker's own catalog connection, before anything listens: a catalog that cannot be read is
  // the reason to give even when the port is taken too, since it is the one the user can mend.
  // The workers share one budget of mapped catalog (the address space of a 32-bit process).
  bool OpenCatalog(int workers, std::string& error) {
    if (!catalog_.OpenForReading(shared_.options.dbPath, error)) return false;
    if (shared_.options.catalogMappingBudget > 0) {
      int64_t bytes = std::min(ServerOptions::MAX_CATALOG_MAPPING, shared_.options.catalogMappingBudget / workers);
      std::string pragma = "PRAGMA mmap_size=" + std::to_string(bytes), ignored;
      catalog_.Exec(pragma.c_str(), ignored);  // before the first read, which maps the file
    }
    queries_ = new CatalogQueries(catalog_);
    if (!queries_->ok()) {
      error = "catalog " + shared_.options.dbPath + " is damaged: " + queries_->Damage();
      return false;
    }
    queries_->SetTimeBudget(shared_.options.queryBudgetMs);
    pages_.reset(new PageCacheView(shared_.pages, catalog_));
    return true;
  }

  // Its poller, watching the listening socket, and the hooks of its sessions.
  bool Open(std::string& error) {
    if (!poller_.Open(error)) return false;
    if (!WatchListener()) {
      error = "cannot watch the listening socket";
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
    std::vector<PollEvent> events;
    int64_t nextSweep = SteadyMs() + SweepInterval();
    for (;;) {
      int64_t wake = acceptPaused_ ? std::min(nextSweep, acceptRetryAt_) : nextSweep;
      int wait = static_cast<int>(std::max<int64_t>(0, wake - SteadyMs()));
      if (!poller_.Wait(wait, events)) return;
      for (const PollEvent& event : events) {
        if (event.socket == shared_.listenFd) {
          Accept();
          continue;
        }
        auto it = connections_.find(event.socket);
        if (it == connections_.end()) continue;
        Connection& c = it->second;
        if (event.failed) {
          Close(c);
          continue;
        }
        if (event.readable) {
          if (!c.reading) {  // hung up while we were not reading: nobody is there
            Close(c);
            continue;
          }
          if (!OnReadable(c)) continue;
        }
        if (event.writable) Flush(c);
      }
      int64_t now = SteadyMs();
      if (acceptPaused_ && now >= acceptRetryAt_) ResumeAccepting();
      if (now >= nextSweep) {
        Sweep();
        nextSweep = SteadyMs() + SweepInterval();
      }
    }
  }

 private:
  int SweepInterval() const { return std::max(50, std::min(1000, shared_.options.requestTimeoutMs / 4)); }

  bool WatchListener() { return poller_.Watch(shared_.listenFd, true, false, true); }

  // Out of descriptors (or kernel memory): the waiting connection stays in the backlog. Stop
  // watching the listener, so that its readiness cannot wake us again and again, and try again
  // when one of our connections closes or a little later (another thread may free one).
  void PauseAccepting() {
    if (!acceptPaused_) poller_.Watch(shared_.listenFd, false, false);
    acceptPaused_ = true;
    acceptRetryAt_ = SteadyMs() + ACCEPT_RETRY_MS;
  }

  void ResumeAccepting() {
    if (!acceptPaused_) return;
    acceptPaused_ = false;
    if (!WatchListener()) PauseAccepting();
  }

  // One connection a wake: every worker waits on the listening socket, so the next connection
  // wakes another, idle worker, and a few busy connections are spread over the threads.
  void Accept() {
    // A poller that holds all the sockets it can (select's set) takes no more while another
    // worker has room: the connection waits in the backlog for it. When every worker is full, the
    // connection that has waited longest for its next request is closed to make room (a client
    // may always find an idle connection closed), and without one the newcomer is refused at once.
    if (poller_.Full()) {
      if (!full_) {
        full_ = true;
        shared_.fullWorkers.fetch_add(1);
      }
      if (shared_.fullWorkers.load() < static_cast<int>(shared_.workers.size())) {
        PauseAccepting();
        return;
      }
      if (!CloseLongestIdle()) {
        Refuse();
        return;
      }
    }
    uint32_t peer = 0;
    bool outOfResources = false;
    SocketHandle fd = AcceptConnection(shared_.listenFd, peer, outOfResources);
    if (fd == NO_SOCKET) {
      if (outOfResources) PauseAccepting();
      return;
    }
    Connection& c = connections_[fd];
    c.fd = fd;
    c.peer = FormatIPv4(peer);
    c.deadline.Renew(SteadyMs(), shared_.options.requestTimeoutMs, 0);
    // A client sends its request as soon as it is connected, so it is mostly here already: read
    // it at once; the poller watches the connection only when it stays open (Watch).
    OnReadable(c);
  }

  bool CloseLongestIdle() {
    Connection* idle = nullptr;
    for (auto& entry : connections_) {
      Connection& c = entry.second;
      if (!c.in.empty() || Unsent(c) > 0 || c.closing || c.draining || c.peerDone) continue;
      if (idle == nullptr || c.deadline.at() < idle->deadline.at()) idle = &c;
    }
    if (idle == nullptr) return false;
    Close(*idle);
    return true;
  }

  // A short page that says the site is full, and the close; what the client sent is read first so
  // that the close is not a reset that could take the page with it.
  void Refuse() {
    uint32_t peer = 0;
    bool outOfResources = false;
    SocketHandle fd = AcceptConnection(shared_.listenFd, peer, outOfResources);
    if (fd == NO_SOCKET) {
      if (outOfResources) PauseAccepting();
      return;
    }
    char buffer[4096];
    while (ReceiveSome(fd, buffer, sizeof buffer) > 0) {
    }
    SendSome(fd, FullPage().data(), FullPage().size());
    ShutdownSending(fd);
    CloseSocket(fd);
    if (shared_.accessLog != nullptr) {
      shared_.Log(shared_.accessLog, AccessLogLine(FormatIPv4(peer), RealWallClock(), WallClockOffset(),
                                                   "(refused: every worker is full)", 503, sizeof FULL_BODY - 1));
    }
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
      long got = ReceiveSome(c.fd, buffer, sizeof buffer);
      if (got > 0) {
        if (!c.draining && !c.closing) c.in.append(buffer, static_cast<size_t>(got));
        if (c.in.size() > limits_.maxRequestLine + limits_.maxHeaderBytes) break;  // one request's worth
        // A short read took all there was: the next bytes, if any, wake the loop again.
        if (static_cast<size_t>(got) < sizeof buffer) break;
        continue;
      }
      if (got != IO_WOULD_BLOCK) peerClosed = true;  // the peer's close, or a reset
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
    c.deadline.Queued(SteadyMs(), shared_.options.requestTimeoutMs, before, c.out.size());
    shared_.budget.Count(c.counted, Unsent(c));
  }

  // Writes what is queued, then takes the requests that waited for room; false when the
  // connection was closed.
  bool Flush(Connection& c) {
    for (;;) {
      while (c.outPos < c.out.size()) {
        long sent = SendSome(c.fd, c.out.data() + c.outPos, c.out.size() - c.outPos);
        if (sent > 0) {
          c.outPos += static_cast<size_t>(sent);
          c.deadline.Taken(SteadyMs(), shared_.options.requestTimeoutMs, static_cast<size_t>(sent), Unsent(c));
          continue;
        }
        if (sent == IO_WOULD_BLOCK) break;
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
        ShutdownSending(c.fd);
        c.draining = true;
        c.deadline.EndAt(SteadyMs() + DRAIN_MS);
      }
    }
    return Watch(c);
  }

  // Reads only while there is room for more output (a client that sends requests without
  // reading the replies is held by TCP), writes while output waits.
  bool Watch(Connection& c) {
    c.reading = c.draining || (!c.peerDone && Allowance(c) > 0);
    if (!poller_.Watch(c.fd, c.reading, Unsent(c) > 0)) return Close(c);
    return true;
  }

  bool Close(Connection& c) {
    SocketHandle fd = c.fd;
    shared_.budget.Count(c.counted, 0);
    freed_.Add(c.in.capacity() + c.out.capacity());
    poller_.Forget(fd);
    CloseSocket(fd);
    connections_.erase(fd);
    if (full_ && !poller_.Full()) {
      full_ = false;
      shared_.fullWorkers.fetch_sub(1);
    }
    ResumeAccepting();  // a descriptor is free again
    return false;
  }

  // Closes connections that made no progress within the timeout: a request that has not come, a
  // client that reads none of its replies however much waits, a peer that never closes.
  void Sweep() {
    int64_t now = SteadyMs();
    std::vector<SocketHandle> late;
    for (auto& entry : connections_) {
      if (entry.second.deadline.Passed(now)) late.push_back(entry.first);
    }
    for (SocketHandle fd : late) Close(connections_[fd]);
    freed_.ReturnIfMuch();
  }

  Server::Shared& shared_;
  Catalog catalog_;
  CatalogQueries* queries_;
  std::unique_ptr<PageCacheView> pages_;
  Poller poller_;
  bool acceptPaused_ = false;
  int64_t acceptRetryAt_ = 0;
  bool full_ = false;  // counted in fullWorkers
  std::unordered_map<SocketHandle, Connection> connections_;
  SessionHooks hooks_;
  SessionLimits limits_;
  std::string currentPeer_;
  FreedMemory freed_;
};

}  // namespace

bool ParseListenAddress(const std::string& text, std::string& address, uint16_t& port) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size() || text.size() - colon > 6) return false;
  uint32_t probe;
  std::string host = text.substr(0, colon);
  if (host == "localhost") host = "127.0.0.1";
  if (!ParseIPv4(host, probe)) return false;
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
  // Binary: the logs hold the same bytes on every system (a request line as received, LF ends).
  if (!s.options.logPath.empty()) {
    s.log = std::fopen(s.options.logPath.c_str(), "ab");
    if (s.log == nullptr) {
      error = "cannot open log " + s.options.logPath + ": " + std::strerror(errno);
      return false;
    }
  }
  if (!s.options.accessLogPath.empty()) {
    s.accessLog = std::fopen(s.options.accessLogPath.c_str(), "ab");
    if (s.accessLog == nullptr) {
      error = "cannot open access log " + s.options.accessLogPath + ": " + std::strerror(errno);
      return false;
    }
  }
  int threads = 0;
  if (!WorkersThatFit(s.options.threads, RaiseOpenFileLimit(), threads, error)) return false;
  for (int i = 0; i < threads; ++i) {
    s.workers.emplace_back(new Worker(s));
    if (!s.workers.back()->OpenCatalog(threads, error)) return false;
  }
  if (!StartSockets(error)) return false;
  PrepareHeapsForThreads();
  uint32_t address = 0;
  ParseIPv4(s.options.address, address);
  bool inUse = false, denied = false;
  std::string why;
  s.listenFd = ListenOn(address, s.options.port, s.options.sendBufferBytes, why, inUse, denied);
  if (s.listenFd == NO_SOCKET) {
    error = ListenFailure(s.options.address, s.options.port, why, inUse, denied);
    return false;
  }
  s.port = LocalPort(s.listenFd);
  for (auto& worker : s.workers) {
    if (!worker->Open(error)) return false;
  }
  for (auto& worker : s.workers) {
    Worker* w = worker.get();
    s.threads.emplace_back(new Thread);
    if (!s.threads.back()->Start([w] { w->Run(); })) {
      error = "cannot start the server's threads";
      return false;
    }
  }
  return true;
}

void Server::Stop() {
  Shared& s = *shared_;
  for (auto& worker : s.workers) worker->Wake();
  for (auto& thread : s.threads) thread->Join();
  s.threads.clear();
  s.workers.clear();
  if (s.listenFd != NO_SOCKET) CloseSocket(s.listenFd);
  s.listenFd = NO_SOCKET;
  if (s.log != nullptr) std::fclose(s.log);
  if (s.accessLog != nullptr) std::fclose(s.accessLog);
  s.log = s.accessLog = nullptr;
}

uint16_t Server::port() const { return shared_->port; }

std::string Server::address() const { return shared_->options.address; }

size_t Server::queuedOutput() const { return shared_->budget.total(); }
