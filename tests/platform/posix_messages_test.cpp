// The Linux stand-in for socket notifications, as strict as Winsock: FD_READ while data remains,
// FD_CLOSE once when the end is seen, queued notifications kept past closesocket.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <string>
#include <thread>
#include <vector>

#include "event_window.h"
#include "platform.h"

namespace {

const UINT WM_TEST_SOCKET = WM_USER + 7;

struct Seen {
  SOCKET socket;
  int event;
};
std::vector<Seen> seen;
std::string received;
int readsPerEvent = 1;

LRESULT Procedure(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_TEST_SOCKET) return 0;
  SOCKET s = static_cast<SOCKET>(wParam);
  seen.push_back({s, WSAGETSELECTEVENT(lParam)});
  if (WSAGETSELECTEVENT(lParam) == FD_READ) {
    for (int i = 0; i < readsPerEvent; ++i) {
      char chunk[4];
      int n = recv(s, chunk, sizeof chunk, 0);
      if (n > 0) received.append(chunk, static_cast<size_t>(n));
    }
  }
  return 0;
}

// Serves messages until FD_CLOSE for s has been seen (or nothing more can come).
void RunUntilClosed(SOCKET s) {
  MSG msg;
  for (int guard = 0; guard < 1000; ++guard) {
    for (const Seen& e : seen)
      if (e.socket == s && e.event == FD_CLOSE) return;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    DispatchMessage(&msg);
  }
  FAIL() << "no FD_CLOSE";
}

struct PosixMessages : ::testing::Test {
  HWND window = nullptr;
  int pair[2] = {-1, -1};
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(1, 1));
    window = CreateEventWindow(Procedure);
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    seen.clear();
    received.clear();
    readsPerEvent = 1;
  }
  void TearDown() override {
    DestroyEventWindow(window);
    if (pair[1] >= 0) close(pair[1]);
  }
};

// Serves whatever is waiting, without blocking.
void ServeWaiting() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

int Count(SOCKET s, int event) {
  int n = 0;
  for (const Seen& e : seen) n += e.socket == s && e.event == event;
  return n;
}

TEST_F(PosixMessages, ReadAgainAfterEachRecvWhileDataRemainsThenOneCloseAfterIt) {
  ASSERT_EQ(WSAAsyncSelect(pair[0], window, WM_TEST_SOCKET, FD_READ | FD_CLOSE), 0);
  ASSERT_EQ(send(pair[1], "0123456789", 10, 0), 10);
  ServeWaiting();
  EXPECT_EQ(received, "0123456789");
  EXPECT_EQ(Count(pair[0], FD_READ), 3);  // 4 + 4 + 2 bytes
  EXPECT_EQ(Count(pair[0], FD_CLOSE), 0);
  close(pair[1]);
  pair[1] = -1;
  RunUntilClosed(pair[0]);
  ServeWaiting();
  EXPECT_EQ(Count(pair[0], FD_CLOSE), 1);
  EXPECT_EQ(seen.back().event, FD_CLOSE);
  closesocket(pair[0]);
}

// Winsock posts FD_CLOSE when the peer's end is seen, not when the data has been read: a reader
// must take what is still unread when the close comes.
TEST_F(PosixMessages, CloseComesWithDataStillUnread) {
  ASSERT_EQ(WSAAsyncSelect(pair[0], window, WM_TEST_SOCKET, FD_READ | FD_CLOSE), 0);
  ASSERT_EQ(send(pair[1], "0123456789", 10, 0), 10);
  close(pair[1]);
  pair[1] = -1;
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(WSAGETSELECTEVENT(msg.lParam), FD_READ);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(WSAGETSELECTEVENT(msg.lParam), FD_CLOSE);
  EXPECT_EQ(WSAGETSELECTERROR(msg.lParam), 0);  // an orderly end
  char rest[16];
  EXPECT_EQ(recv(pair[0], rest, sizeof rest, 0), 10);
  closesocket(pair[0]);
}

// As under Winsock, closesocket leaves the notifications already queued for the socket, and the
// next socket gets the same handle value at once: only the reader can tell them apart.
TEST_F(PosixMessages, ClosedSocketKeepsItsQueuedNotificationsAndItsHandleIsReused) {
  ASSERT_EQ(WSAAsyncSelect(pair[0], window, WM_TEST_SOCKET, FD_READ | FD_CLOSE), 0);
  ASSERT_EQ(send(pair[1], "abc", 3, 0), 3);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));  // the FD_READ is queued
  SOCKET closed = pair[0];
  closesocket(closed);
  SOCKET next = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  EXPECT_EQ(next, closed);
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_TEST_SOCKET);
  EXPECT_EQ(static_cast<SOCKET>(msg.wParam), closed);
  EXPECT_EQ(WSAGETSELECTEVENT(msg.lParam), FD_READ);
  // Nothing new comes for the closed socket, also after its peer has gone.
  close(pair[1]);
  pair[1] = -1;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  closesocket(next);
}

// PeekMessage takes the first message of that window and range and leaves the others in order.
TEST_F(PosixMessages, PeekMessageFiltersByWindowAndRange) {
  HWND other = CreateEventWindow(Procedure);
  PostMessage(window, WM_USER + 1, 1, 0);
  PostMessage(other, WM_TEST_SOCKET, 2, 0);
  PostMessage(window, WM_TEST_SOCKET, 3, 0);
  PostMessage(window, WM_TEST_SOCKET, 4, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, window, WM_TEST_SOCKET, WM_TEST_SOCKET, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  ASSERT_TRUE(PeekMessage(&msg, window, WM_TEST_SOCKET, WM_TEST_SOCKET, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 4u);
  EXPECT_FALSE(PeekMessage(&msg, window, WM_TEST_SOCKET, WM_TEST_SOCKET, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 1u);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  DestroyEventWindow(other);
  closesocket(pair[0]);
}

TEST_F(PosixMessages, PostedMessagesKeepTheirOrderAndQuitEndsTheLoop) {
  PostMessage(window, WM_USER + 1, 1, 0);
  PostMessage(window, WM_USER + 2, 2, 0);
  PostQuitMessage(3);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 3u);
  closesocket(pair[0]);
}

TEST_F(PosixMessages, WakeReturnsAWaitingLoop) {
  WakeMessageLoop(window);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_NULL));
  closesocket(pair[0]);
}

TEST(PosixGlobalMemory, BlocksAreZeroFilled) {
  char* block = static_cast<char*>(GlobalAlloc(GPTR, 64));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0);
  EXPECT_EQ(GlobalFree(block), nullptr);
}

}  // namespace

namespace {

std::vector<std::string> order;
std::thread::id ranOn;

LRESULT SentProcedure(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_USER + 9) {
    ranOn = std::this_thread::get_id();
    order.push_back("sent " + std::to_string(wParam));
  }
  return 0;
}

}  // namespace

// A message sent from another thread waits for the window's thread, as under Windows: it runs
// inside that thread's next PeekMessage, whatever the filter, before a posted message is looked
// at; from the window's own thread it runs at once.
TEST(PosixSentMessages, RunInsideTheWindowThreadsNextPeekMessage) {
  order.clear();
  HWND target = CreateEventWindow(SentProcedure);
  PostMessage(target, WM_USER + 8, 1, 0);
  std::thread sender([target] { SendNotifyMessage(target, WM_USER + 9, 2, 0); });
  sender.join();
  EXPECT_TRUE(order.empty());  // nothing runs on the sender's thread
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, target, WM_USER + 8, WM_USER + 8, PM_REMOVE));
  EXPECT_EQ(order, std::vector<std::string>{"sent 2"});
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(msg.wParam, 1u);
  SendNotifyMessage(target, WM_USER + 9, 3, 0);
  EXPECT_EQ(order, (std::vector<std::string>{"sent 2", "sent 3"}));
  DestroyEventWindow(target);
}
