// A message queue and the loop that turns socket readiness into Winsock's notifications.
#include <fcntl.h>
#include <poll.h>
#include <atomic>
#include <cerrno>
#include <deque>
#include <mutex>
#include <vector>

#include "posix/message_queue.h"

namespace {

const int WSAECONNRESET = 10054;

struct Watch {
  SOCKET socket;
  HWND window;
  UINT message;
  long events;
  bool readQueued;  // an FD_READ waits in the queue; the next comes after it is taken
  bool closeSent;   // FD_CLOSE goes out once
};

std::deque<MSG> queue;
std::vector<Watch> watches;
// Messages other threads sent, waiting for the window's thread to run them.
std::mutex sentMutex;
std::deque<MSG> sent;
int wakePipe[2] = {-1, -1};
// Set before a wake-up byte is written, so that a look that only watches the pipe can skip poll.
std::atomic<bool> wakePending{false};
// Kept from call to call, so that a look at the sockets allocates nothing.
std::vector<pollfd> fds;
std::vector<size_t> owners;

bool IsNotification(const MSG& m, const Watch& w) {
  return m.hwnd == w.window && m.message == w.message && static_cast<SOCKET>(m.wParam) == w.socket;
}

void OpenWakePipe() {
  if (wakePipe[0] >= 0) return;
  if (pipe(wakePipe) != 0) return;
  for (int fd : wakePipe) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

void Notify(Watch& w, long event, int error) {
  queue.push_back({w.window, w.message, static_cast<WPARAM>(w.socket), WSAMAKESELECTREPLY(event, error)});
}

// Looks at one socket that poll reported. As with Winsock, FD_READ comes while data waits (one at
// a time: the next after it has been taken), and FD_CLOSE as soon as the peer's end is seen, even
// with data still unread behind it, carrying WSAECONNRESET when the end was a reset.
// Readable with no end or error in sight can only be data: the peek is needed only when one is.
void Examine(Watch& w, short revents) {
  if (!w.readQueued && (revents & POLLIN)) {
    ssize_t n = 1;
    if (revents & (POLLRDHUP | POLLHUP | POLLERR)) {
      char byte;
      n = recv(w.socket, &byte, 1, MSG_PEEK);
    }
    if (n > 0 && (w.events & FD_READ)) {
      Notify(w, FD_READ, 0);
      w.readQueued = true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n < 0) revents |= POLLERR;
    if (n == 0) revents |= POLLRDHUP;
  }
  if (!(revents & (POLLRDHUP | POLLHUP | POLLERR))) return;
  w.closeSent = true;
  if (w.events & FD_CLOSE) Notify(w, FD_CLOSE, (revents & POLLERR) ? WSAECONNRESET : 0);
}

// Waits (or only looks, when block is false) for socket readiness or a wake-up, at most
// timeoutMs milliseconds when that is not negative.
void Poll(bool block, int timeoutMs = -1) {
  OpenWakePipe();
  fds.clear();
  owners.clear();
  fds.push_back({wakePipe[0], POLLIN, 0});
  for (size_t i = 0; i < watches.size(); ++i) {
    if (watches[i].closeSent) continue;
    // While an FD_READ waits, only the end of the connection is news.
    short events = watches[i].readQueued ? POLLRDHUP : static_cast<short>(POLLIN | POLLRDHUP);
    fds.push_back({watches[i].socket, events, 0});
    owners.push_back(i);
  }
  // A look with no socket to look at and no wake-up written would find nothing.
  if (!block && owners.empty() && !wakePending.load()) return;
  int ready = poll(fds.data(), fds.size(), block ? timeoutMs : 0);
  if (ready <= 0) return;
  if (fds[0].revents) {
    wakePending.store(false);  // before the drain: a wake-up written after it is not lost
    char drain[64];
    while (read(wakePipe[0], drain, sizeof drain) > 0) {
    }
    queue.push_back({nullptr, WM_NULL, 0, 0});
  }
  for (size_t k = 1; k < fds.size(); ++k) {
    if (fds[k].revents) Examine(watches[owners[k - 1]], fds[k].revents);
  }
}

// The message filter of GetMessage and PeekMessage: a window (or any) and a range (0, 0: any).
bool Matches(const MSG& m, HWND window, UINT filterMin, UINT filterMax) {
  if (window && m.hwnd != window) return false;
  if (filterMin == 0 && filterMax == 0) return true;
  return m.message >= filterMin && m.message <= filterMax;
}

// The first waiting message that passes the filter, or the end of the queue.
std::deque<MSG>::iterator Find(HWND window, UINT filterMin, UINT filterMax) {
  auto it = queue.begin();
  while (it != queue.end() && !Matches(*it, window, filterMin, filterMax)) ++it;
  return it;
}

bool Take(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
  auto it = Find(window, filterMin, filterMax);
  if (it == queue.end()) return false;
  *msg = *it;
  queue.erase(it);
  for (Watch& w : watches) {
    if (IsNotification(*msg, w)) w.readQueued = false;
  }
  return true;
}

// Runs the messages other threads sent to this thread's windows, in the order they came.
void RunSentMessages() {
  std::thread::id self = std::this_thread::get_id();
  for (;;) {
    MSG m;
    {
      std::lock_guard<std::mutex> lock(sentMutex);
      auto it = sent.begin();
      while (it != sent.end() && it->hwnd->owner != self) ++it;
      if (it == sent.end()) return;
      m = *it;
      sent.erase(it);
    }
    m.hwnd->procedure(m.hwnd, m.message, m.wParam, m.lParam);
  }
}

}  // namespace

void WatchSocket(SOCKET s, HWND window, UINT message, long events) {
  for (Watch& w : watches) {
    if (w.socket == s) {
      w = {s, window, message, events, false, false};
      return;
    }
  }
  watches.push_back({s, window, message, events, false, false});
}

void ForgetSocket(SOCKET s) {
  for (size_t i = 0; i < watches.size(); ++i) {
    if (watches[i].socket != s) continue;
    // What is queued stays queued, as under Winsock: the handle value may name the next socket
    // at once, and it is the reader's task to drop notifications it no longer wants.
    watches.erase(watches.begin() + static_cast<long>(i));
    return;
  }
}

HWND CreatePosixWindow(WNDPROC procedure) {
  OpenWakePipe();
  return new PosixWindow{procedure, std::this_thread::get_id()};
}

void DestroyPosixWindow(HWND window) {
  for (auto it = queue.begin(); it != queue.end();) it = it->hwnd == window ? queue.erase(it) : it + 1;
  {
    std::lock_guard<std::mutex> lock(sentMutex);
    for (auto it = sent.begin(); it != sent.end();) it = it->hwnd == window ? sent.erase(it) : it + 1;
  }
  for (Watch& w : watches) {
    if (w.window == window) w.closeSent = true;  // nobody left to tell
  }
  delete window;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  queue.push_back({window, message, wParam, lParam});
  return TRUE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return window ? window->procedure(window, message, wParam, lParam) : 0;
}

BOOL SendNotifyMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window) return FALSE;
  if (window->owner == std::this_thread::get_id()) {
    window->procedure(window, message, wParam, lParam);
    return TRUE;
  }
  {
    std::lock_guard<std::mutex> lock(sentMutex);
    sent.push_back({window, message, wParam, lParam});
  }
  PosixWakeMessageLoop();
  return TRUE;
}

BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
  for (;;) {
    RunSentMessages();
    if (Take(msg, window, filterMin, filterMax)) break;
    Poll(true);
  }
  return msg->message != WM_QUIT;
}

BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
  RunSentMessages();
  Poll(false);
  if (remove & PM_REMOVE) return Take(msg, window, filterMin, filterMax);
  auto it = Find(window, filterMin, filterMax);
  if (it == queue.end()) return FALSE;
  *msg = *it;
  return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD milliseconds, DWORD) {
  if (queue.empty()) Poll(true, milliseconds == INFINITE ? -1 : static_cast<int>(milliseconds & 0x7fffffff));
  return queue.empty() ? WAIT_TIMEOUT : WAIT_OBJECT_0 + count;
}

LRESULT DispatchMessage(const MSG* msg) {
  return msg->hwnd ? msg->hwnd->procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }

void PostQuitMessage(int exitCode) { queue.push_back({nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0}); }

void PosixWakeMessageLoop() {
  if (wakePipe[1] >= 0) {
    wakePending.store(true);
    ssize_t ignored = write(wakePipe[1], "x", 1);
    (void)ignored;
  }
}
