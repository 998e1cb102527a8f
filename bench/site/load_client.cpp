// Load client for one-line requests: C connections at once, each sending "GET path\n" on a fresh
// connection and reading to the close, for a number of seconds; prints requests per second.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Tally {
  std::atomic<long> requests{0}, bytes{0}, errors{0};
};

// One request; the reply's size, or -1 on an error.
long Fetch(const sockaddr_in& addr, const std::string& line, char* buffer, size_t size) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  long total = -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
      send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size())) {
    total = 0;
    for (;;) {
      ssize_t got = recv(fd, buffer, size, 0);
      if (got < 0) total = -1;
      if (got <= 0) break;
      total += got;
    }
  }
  close(fd);
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: site_load_client PORT CONNECTIONS SECONDS PATHS_FILE MIN_BYTES\n"
                         "  PATHS_FILE: one request path a line, used in turn\n");
    return 2;
  }
  int port = std::atoi(argv[1]), connections = std::atoi(argv[2]);
  double seconds = std::atof(argv[3]);
  long minBytes = std::atol(argv[5]);
  std::vector<std::string> lines;
  std::ifstream paths(argv[4]);
  for (std::string path; std::getline(paths, path);) lines.push_back("GET " + path + "\n");
  if (port <= 0 || connections <= 0 || seconds <= 0 || lines.empty()) {
    std::fprintf(stderr, "site_load_client: bad arguments\n");
    return 2;
  }
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  Tally tally;
  auto start = std::chrono::steady_clock::now();
  auto end = start + std::chrono::duration<double>(seconds);
  std::vector<std::thread> threads;
  for (int c = 0; c < connections; ++c) {
    threads.emplace_back([&, c] {
      std::vector<char> buffer(65536);
      for (size_t i = static_cast<size_t>(c) * 7919; std::chrono::steady_clock::now() < end; ++i) {
        long got = Fetch(addr, lines[i % lines.size()], buffer.data(), buffer.size());
        if (got < minBytes) ++tally.errors;
        else ++tally.requests, tally.bytes += got;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.0f requests/s, %.1f MB/s, %ld errors\n", tally.requests / elapsed, tally.bytes / elapsed / 1e6,
              tally.errors.load());
  return tally.errors > 0 ? 1 : 0;
}
