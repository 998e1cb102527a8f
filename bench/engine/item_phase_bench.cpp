// Items per second of the engine's item phase over loopback, beside a minimal client that only
// connects, sends the same line and reads to the close: the floor set by the network itself.
// Built natively and for Windows (run under Wine), on the same socket calls as the engine.
// Natively the client (floor and engine alike) and the server can each be held on a processor:
// on one processor the figure is the client's own work, on two the site stands apart as it does
// on a real network; left to the scheduler, rounds move with where it puts the two threads.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifndef _WIN32
#include <pthread.h>
#include <sched.h>
#endif

#include "event_window.h"
#include "frontend.h"
#include "search/connection.h"
#include "search/dispatch.h"
#include "search/program_traits.h"
#include "search/hosts.h"
#include "search/item_loop.h"
#include "search/run_state.h"
#include "search/settings.h"
#include "threads.h"

void ShowStatus(const char*) {}
void ShowError(const char* text) { std::fprintf(stderr, "ERROR: %s\n", text); }
void ResultAdded(int) {}

namespace {

using Clock = std::chrono::steady_clock;

#ifdef _WIN32
typedef int AddressLength;
#else
typedef socklen_t AddressLength;
#endif

// The socket library's own close: on Linux not the stand-in's closesocket, whose books belong to
// the engine's thread.
void CloseRaw(SOCKET s) {
#ifdef _WIN32
  closesocket(s);
#else
  close(s);
#endif
}

// Holds the calling thread on one processor (a negative number: anywhere). Linux only.
bool HoldOnProcessor(int cpu) {
  if (cpu < 0) return true;
#ifdef _WIN32
  return false;
#else
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  return pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0;
#endif
}

sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<unsigned short>(port));
  return a;
}

std::string ItemPage() {
  std::string page =
      "<html><head><title>item</title></head><body><b>Blue glass vase, signed</b><table>"
      "<tr><td>Currently</td><td><b>$1,234.50</b></td></tr><tr><td># of bids</td><td><b>12</b></td></tr>"
      "<tr><td>Time left</td><td><b>2 days, 5 hours +</b></td></tr>"
      "<tr><td>Ends</td><td><font size=2>12/21/2001 10:00:00 PST</font></td></tr>"
      "<tr><td>Seller</td><td><a href=x>seller</a> <a href=f>Feedback</a>(57)</td></tr></table>"
      "<p>description</p>";
  page.replace(page.find("Feedback</a>(") + 11, 0, ">");  // "...Feedback</a>>(57)"
  while (page.size() < 4000) page += "<p>More words about the vase and its history.</p>";
  return page + "</body></html>";
}

// Answers each one-line request with the page, then closes: what the site does.
struct PageServer {
  SOCKET listener = INVALID_SOCKET;
  int port = 0;
  std::atomic<bool> running{true};
  Thread thread;
  std::string page = ItemPage();
  int processor = -1;

  void Start() {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(0);
    bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener, 128);
    AddressLength len = sizeof a;
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    thread.Start([this] { Serve(); });
  }

  void Serve() {
    HoldOnProcessor(processor);
    while (running) {
      SOCKET c = accept(listener, nullptr, nullptr);
      if (c == INVALID_SOCKET) continue;
      char buffer[512];
      size_t got = 0;
      while (got < sizeof buffer) {
        int n = recv(c, buffer + got, static_cast<int>(sizeof buffer - got), 0);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
        if (std::memchr(buffer, '\n', got)) break;
      }
      if (got > 0) send(c, page.data(), static_cast<int>(page.size()), 0);
      CloseRaw(c);
    }
  }

  void Stop() {
    running = false;
    SOCKET poke = socket(AF_INET, SOCK_STREAM, 0);  // wakes the accept
    sockaddr_in a = Loopback(port);
    connect(poke, reinterpret_cast<sockaddr*>(&a), sizeof a);
    CloseRaw(poke);
    thread.Join();
    CloseRaw(listener);
  }
};

double FloorItemsPerSecond(int port, int items) {
  char line[100];
  auto start = Clock::now();
  for (int i = 0; i < items; ++i) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = Loopback(port);
    connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int n = std::snprintf(line, sizeof line, "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=%d\n", 1000 + i);
    send(s, line, n, 0);
    char buffer[5000];
    while (recv(s, buffer, sizeof buffer, 0) > 0) {
    }
    CloseRaw(s);
  }
  return items / std::chrono::duration<double>(Clock::now() - start).count();
}

double EngineItemsPerSecond(HWND window, int items) {
  ResetRun();
  for (int i = 0; i < items; ++i) searchRun.itemNumbers[i] = 1000 + i;
  searchRun.itemCount = items;
  auto start = Clock::now();
  FetchNextItem(window);
  MSG msg;
  while (SearchRunning() && GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (searchRun.resultCount != items) std::fprintf(stderr, "only %d of %d items accepted\n", searchRun.resultCount, items);
  return items / seconds;
}

}  // namespace

int main(int argc, char** argv) {
  int items = argc > 1 ? std::atoi(argv[1]) : 1000;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  int clientCpu = argc > 3 ? std::atoi(argv[3]) : -1;
  int serverCpu = argc > 4 ? std::atoi(argv[4]) : clientCpu;
  if (items < 1 || rounds < 1 || argc > 5) {
    std::fprintf(stderr, "usage: bench_item_phase [ITEMS] [ROUNDS] [CLIENT_CPU [SERVER_CPU]]\n");
    return 2;
  }
  if (!HoldOnProcessor(clientCpu)) {
    std::fprintf(stderr, "bench_item_phase: cannot hold the client on processor %d\n", clientCpu);
    return 2;
  }
  UseProgramTraits(PROGRAM_LOTPAGE);
  StartNetworking();  // before the server's first socket: Windows needs the library started
  PageServer server;
  server.processor = serverCpu;
  server.Start();
  SetDefaultSettings();
  searchSettings.maxHits = items;
  InitRunState();
  std::snprintf(ItemHost.name, sizeof ItemHost.name, "127.0.0.1");
  ItemHost.port = server.port;
  HWND window = CreateEventWindow(SocketEventWindowProc);

  double bestEngine = 0, bestFloor = 0;
  std::vector<double> ratios;  // engine/floor of each round: the two ran back to back
  for (int r = 0; r < rounds; ++r) {  // interleaved, so that both see the same machine
    double f = FloorItemsPerSecond(server.port, items);
    double e = EngineItemsPerSecond(window, items);
    if (f > bestFloor) bestFloor = f;
    if (e > bestEngine) bestEngine = e;
    ratios.push_back(e / f);
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("item phase of %d items, best of %d rounds", items, rounds);
  if (clientCpu < 0) std::printf(", threads where the scheduler puts them\n");
  else if (clientCpu == serverCpu) std::printf(", client and server on processor %d\n", clientCpu);
  else std::printf(", client on processor %d, server on %d\n", clientCpu, serverCpu);
  std::printf("  minimal client (floor): %8.0f items/s\n", bestFloor);
  std::printf("  engine item phase:      %8.0f items/s\n", bestEngine);
  std::printf("  ratio engine/floor:     %8.2f\n", bestEngine / bestFloor);
  std::printf("  median ratio of a round:%8.2f  (a busy machine moves the best figures more)\n",
              ratios[ratios.size() / 2]);
  ReleaseResults();
  FreeRunState();
  server.Stop();
  return 0;
}
