// The closesocket watch on Linux: the link wraps socket() and the posix closesocket, so every
// socket the process makes is known, and a close of one not open is counted.
#include <mutex>
#include <set>

#include "close_watch.h"
#include "platform.h"

namespace {

std::mutex watchMutex;
std::set<int> openSockets;
int doubleCloses = 0;

}  // namespace

extern "C" int __real_socket(int domain, int type, int protocol);
extern "C" int __real__Z11closesocketi(int s);

extern "C" int __wrap_socket(int domain, int type, int protocol) {
  int s = __real_socket(domain, type, protocol);
  if (s >= 0) {
    std::lock_guard<std::mutex> lock(watchMutex);
    openSockets.insert(s);
  }
  return s;
}

extern "C" int __wrap__Z11closesocketi(int s) {
  {
    std::lock_guard<std::mutex> lock(watchMutex);
    if (openSockets.erase(s) == 0) ++doubleCloses;
  }
  return __real__Z11closesocketi(s);
}

bool CloseWatchAvailable() { return true; }

void ResetCloseWatch() {
  std::lock_guard<std::mutex> lock(watchMutex);
  doubleCloses = 0;
}

int DoubleCloses() {
  std::lock_guard<std::mutex> lock(watchMutex);
  return doubleCloses;
}
