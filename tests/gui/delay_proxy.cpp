// delay_proxy: a loopback relay that holds each reply a few milliseconds, as a site across a
// network answers, for the GUI tests of painting while rows arrive.
// usage: delay_proxy UPSTREAM_HOST:PORT DELAY_MS
// Prints "listening on 127.0.0.1:PORT" once it listens. Each connection gets its own to the
// upstream server; what the client sends goes on at once, the upstream's reply is gathered until
// the upstream closes, held DELAY_MS, then handed to the client in one piece and the client's
// connection closed. A client that closes first ends its upstream connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

sockaddr_in upstream = {};
int delayMs = 0;

bool SendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void Relay(int client) {
  int server = socket(AF_INET, SOCK_STREAM, 0);
  if (server < 0 || connect(server, reinterpret_cast<const sockaddr*>(&upstream), sizeof upstream) != 0) {
    if (server >= 0) close(server);
    close(client);
    return;
  }
  int on = 1;
  setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  std::string reply;
  char buffer[16384];
  bool clientOpen = true;
  for (;;) {
    pollfd fds[2] = {{server, POLLIN, 0}, {client, static_cast<short>(clientOpen ? POLLIN : 0), 0}};
    if (poll(fds, 2, -1) < 0) break;
    if (clientOpen && fds[1].revents) {
      ssize_t n = recv(client, buffer, sizeof buffer, 0);
      if (n > 0) {
        if (!SendAll(server, buffer, static_cast<size_t>(n))) break;
      } else if (n == 0) {
        // The client has sent all it will: the upstream learns it too, and the reply still goes back.
        shutdown(server, SHUT_WR);
        clientOpen = false;
      } else {
        break;  // reset: the client went away
      }
    }
    if (fds[0].revents) {
      ssize_t n = recv(server, buffer, sizeof buffer, 0);
      if (n > 0) {
        reply.append(buffer, static_cast<size_t>(n));
        continue;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      SendAll(client, reply.data(), reply.size());
      break;
    }
  }
  close(server);
  close(client);
}

bool ParseAddress(const char* text, sockaddr_in& address) {
  const char* colon = std::strrchr(text, ':');
  if (!colon) return false;
  std::string host(text, colon);
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(std::atoi(colon + 1)));
  return inet_pton(AF_INET, host.c_str(), &address.sin_addr) == 1 && address.sin_port != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || !ParseAddress(argv[1], upstream)) {
    std::fprintf(stderr, "usage: delay_proxy UPSTREAM_HOST:PORT DELAY_MS\n");
    return 2;
  }
  delayMs = std::atoi(argv[2]);
  std::signal(SIGPIPE, SIG_IGN);
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in here = {};
  here.sin_family = AF_INET;
  here.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof here;
  if (listener < 0 || bind(listener, reinterpret_cast<const sockaddr*>(&here), sizeof here) != 0 ||
      listen(listener, 64) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&here), &size) != 0) {
    std::perror("delay_proxy: cannot listen");
    return 1;
  }
  std::printf("listening on 127.0.0.1:%u\n", ntohs(here.sin_port));
  std::fflush(stdout);
  for (;;) {
    int client = accept(listener, nullptr, nullptr);
    if (client < 0) continue;
    std::thread(Relay, client).detach();
  }
}
