// The server's socket calls on Linux.
#include "http/net.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

// Turns the results of Linux socket calls into the few values the server checks: a byte count,
// IO_WOULD_BLOCK, IO_FAILED or NO_SOCKET. ListenOn makes the listening socket, AcceptConnection
// takes clients from it, and ReceiveSome and SendSome move their bytes until CloseSocket. Both
// kinds of socket are non-blocking from creation, so a slow peer cannot hold up a worker. No state
// is kept between calls.
bool StartSockets(std::string&) { return true; }

long ReceiveSome(SocketHandle s, char* buffer, size_t size) {
  for (;;) {
    ssize_t got = recv(s, buffer, size, 0);
    if (got >= 0) return static_cast<long>(got);
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? IO_WOULD_BLOCK : IO_FAILED;
  }
}

long SendSome(SocketHandle s, const char* data, size_t size) {
  for (;;) {
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE, which
    // by default ends the process; this way it comes back as IO_FAILED.
    ssize_t sent = send(s, data, size, MSG_NOSIGNAL);
    if (sent > 0) return static_cast<long>(sent);
    if (sent < 0 && errno == EINTR) continue;
    return sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? IO_WOULD_BLOCK : IO_FAILED;
  }
}

void ShutdownSending(SocketHandle s) { shutdown(s, SHUT_WR); }

void CloseSocket(SocketHandle s) { close(s); }

SocketHandle AcceptConnection(SocketHandle listener, uint32_t& peer, bool& outOfResources) {
  sockaddr_in address = {};
  socklen_t size = sizeof address;
  int fd;
  do {
    // Linux does not pass the listener's non-blocking flag on to accepted sockets, so it is asked
    // for here. ECONNABORTED means that client gave up in the backlog, and the next one is tried.
    fd = accept4(listener, reinterpret_cast<sockaddr*>(&address), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
  } while (fd < 0 && (errno == EINTR || errno == ECONNABORTED));
  // In these cases the connection stays in the backlog and the listener stays readable; the worker
  // pauses accepting on this flag instead of spinning.
  outOfResources = fd < 0 && (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM);
  if (fd < 0) return NO_SOCKET;  // EAGAIN: another worker took it, or nothing left
  peer = ntohl(address.sin_addr.s_addr);
  return fd;
}

SocketHandle ListenOn(uint32_t address, uint16_t port, int sendBufferBytes, std::string& error, bool& inUse,
                      bool& denied) {
  inUse = denied = false;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::strerror(errno);
    return NO_SOCKET;
  }
  int one = 1;
  // Lets a restarted server bind while old connections on the port are still in TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // accepted sockets inherit these
  if (sendBufferBytes > 0) setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendBufferBytes, sizeof sendBufferBytes);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(address);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 1024) != 0) {
    // errno is read before close, which may overwrite it.
    inUse = errno == EADDRINUSE;
    denied = errno == EACCES;
    error = std::strerror(errno);
    close(fd);
    return NO_SOCKET;
  }
  return fd;
}

uint16_t LocalPort(SocketHandle s) {
  sockaddr_in addr = {};
  socklen_t size = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &size);
  return ntohs(addr.sin_port);
}

long RaiseOpenFileLimit() {
  rlimit limit = {};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    // An unlimited hard limit is still bounded by the kernel's: then a million is plenty.
    if (raised.rlim_cur == RLIM_INFINITY) raised.rlim_cur = 1 << 20;
    // If raising fails, `limit` keeps the old values, so the result is the limit really in force.
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return limit.rlim_cur == RLIM_INFINITY ? 0 : static_cast<long>(limit.rlim_cur);
}

void PrepareHeapsForThreads() {}  // glibc's allocator gives each thread an arena of its own

// hardware_concurrency may return 0 when the count is unknown.
unsigned ProcessorCount() { return std::max(1u, std::thread::hardware_concurrency()); }
