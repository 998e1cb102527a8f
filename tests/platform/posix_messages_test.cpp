// The Linux stand-in for socket notifications: FD_READ while data remains, FD_CLOSE once after it.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <string>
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

TEST_F(PosixMessages, ReadAgainAfterEachRecvWhileDataRemainsThenOneClose) {
  ASSERT_EQ(WSAAsyncSelect(pair[0], window, WM_TEST_SOCKET, FD_READ | FD_CLOSE), 0);
  ASSERT_EQ(send(pair[1], "0123456789", 10, 0), 10);
  close(pair[1]);
  pair[1] = -1;
  RunUntilClosed(pair[0]);
  EXPECT_EQ(received, "0123456789");
  int reads = 0, closes = 0;
  for (const Seen& e : seen) {
    if (e.event == FD_READ) ++reads;
    if (e.event == FD_CLOSE) ++closes;
  }
  EXPECT_EQ(reads, 3);  // 4 + 4 + 2 bytes
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(seen.back().event, FD_CLOSE);  // only after the data is read
  closesocket(pair[0]);
}

TEST_F(PosixMessages, ClosedSocketReportsNoMore) {
  ASSERT_EQ(WSAAsyncSelect(pair[0], window, WM_TEST_SOCKET, FD_READ | FD_CLOSE), 0);
  ASSERT_EQ(send(pair[1], "abc", 3, 0), 3);
  // Let the notification be queued, then close before it is served.
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  closesocket(pair[0]);
  PostMessage(window, WM_USER, 0, 0);
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));  // the queued FD_READ went with its socket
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
