// The programs' message loop under a flood of posted messages (Windows, run under Wine): timers
// still get their turn, which a loop on GetMessage alone never gives them.
#include <gtest/gtest.h>

#include "event_window.h"
#include "message_order.h"

namespace {

const UINT WM_FLOOD = WM_APP + 3;
int timerRuns = 0;

// Every flood message posts the next, as a fast site's notifications keep coming.
LRESULT CALLBACK FloodProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_FLOOD) {
    PostMessageA(window, WM_FLOOD, 0, 0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) { ++timerRuns; }

// Runs the loop for that long under the flood; the number of timer runs.
template <typename Take>
int TimerRunsUnderFlood(Take take, DWORD milliseconds) {
  HWND window = CreateEventWindow(FloodProcedure);
  timerRuns = 0;
  SetTimer(window, 1, 10, OnTimer);
  PostMessageA(window, WM_FLOOD, 0, 0);
  DWORD start = GetTickCount();
  MSG msg;
  while (GetTickCount() - start < milliseconds && take(&msg) > 0) DispatchMessageA(&msg);
  KillTimer(window, 1);
  DestroyEventWindow(window);
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  return timerRuns;
}

TEST(MessageOrder, TimersGetTheirTurnUnderAFloodOfPostedMessages) {
  // What the loop is for: GetMessage alone hands out the flood and never a timer.
  EXPECT_EQ(TimerRunsUnderFlood([](MSG* m) { return GetMessageA(m, nullptr, 0, 0); }, 400), 0);
  // At least one turn in each MESSAGE_TURN_MS, with room for a loaded machine.
  EXPECT_GE(TimerRunsUnderFlood(TakeNextMessage, 1000), 3);
}

TEST(MessageOrder, QuitEndsTheLoop) {
  PostQuitMessage(7);
  MSG msg;
  EXPECT_EQ(TakeNextMessage(&msg), FALSE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);
}

}  // namespace
