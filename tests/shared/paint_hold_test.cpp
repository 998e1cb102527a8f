// Held painting: nothing paints while held, the timer lets it paint, a release paints at once, a
// paint asked for while held ends the hold, a stream of changes still paints now and then. Windows only (runs under Wine on the test display).
#ifdef _WIN32
#include <gtest/gtest.h>

#include "paint_hold.h"

namespace {

int paints = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    EndPaint(window, &ps);
    ++paints;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

// Pumps until the window is no longer held or the time is up; the milliseconds it took.
DWORD PumpUntilReleased(HWND window, DWORD limitMs) {
  DWORD start = GetTickCount();
  while (PaintingHeld(window) && GetTickCount() - start < limitMs) {
    Pump();
    Sleep(5);
  }
  return GetTickCount() - start;
}

// A shown top-level window with a shown child that counts its WM_PAINTs, as a control would.
class PaintHold : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA kind = {};
    kind.lpfnWndProc = CountingProc;
    kind.hInstance = GetModuleHandleA(nullptr);
    kind.lpszClassName = "PaintHoldProbe";
    kind.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassA(&kind);  // fails harmlessly when an earlier test registered it
    top = CreateWindowA("STATIC", "paint hold", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                        kind.hInstance, nullptr);
    ASSERT_NE(top, nullptr);
    child = CreateWindowA("PaintHoldProbe", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100, top, nullptr, kind.hInstance,
                          nullptr);
    ASSERT_NE(child, nullptr);
    UpdateWindow(top);
    Pump();
    paints = 0;
  }
  void TearDown() override {
    if (top) DestroyWindow(top);
    Pump();
  }
  HWND top = nullptr;
  HWND child = nullptr;
};

TEST_F(PaintHold, NothingPaintsWhileHeldAndTheTimerReleasesIt) {
  HoldPainting(child);
  ASSERT_TRUE(PaintingHeld(child));
  InvalidateRect(child, nullptr, TRUE);
  UpdateWindow(child);
  EXPECT_EQ(paints, 0);
  HoldPainting(child);  // a second change while held
  EXPECT_TRUE(PaintingHeld(child));

  PumpUntilReleased(child, 3000);
  EXPECT_FALSE(PaintingHeld(child)) << "the release timer never fired";
  UpdateWindow(child);
  Pump();
  EXPECT_GE(paints, 1) << "the changes made while held were never painted";
  EXPECT_TRUE(IsWindowVisible(child));
}

TEST_F(PaintHold, ReleaseNowPaintsAndEndsTheHold) {
  ReleasePainting(child);  // not held: nothing happens
  EXPECT_FALSE(PaintingHeld(child));
  HoldPainting(child);
  InvalidateRect(child, nullptr, TRUE);
  ReleasePainting(child);
  EXPECT_FALSE(PaintingHeld(child));
  UpdateWindow(child);
  EXPECT_GE(paints, 1);
  // The timer went with the hold: a later hold starts afresh and is released again.
  HoldPainting(child);
  EXPECT_TRUE(PaintingHeld(child));
  PumpUntilReleased(child, 3000);
  EXPECT_FALSE(PaintingHeld(child));
}

// The release paints before it returns: a change right after it may hold the window again before
// any WM_PAINT would come round, and the window must not miss its paint for that.
TEST_F(PaintHold, TheReleaseHasPaintedWhenItReturns) {
  HoldPainting(child);
  InvalidateRect(child, nullptr, TRUE);
  ReleasePainting(child);
  EXPECT_GE(paints, 1) << "the release left the painting for later";
  HoldPainting(child);  // the next change
  PumpUntilReleased(child, 3000);
  EXPECT_FALSE(PaintingHeld(child));
}

// A WM_PAINT that reaches a held window (the screen needs it again) ends the hold and paints:
// held, a list view would only erase its rows.
TEST_F(PaintHold, APaintWhileHeldEndsTheHoldAndPaints) {
  HoldPainting(child);
  ASSERT_TRUE(PaintingHeld(child));
  SendMessageA(child, WM_PAINT, 0, 0);
  EXPECT_FALSE(PaintingHeld(child));
  EXPECT_GE(paints, 1);
  // Held again later, the window is held and released as before.
  HoldPainting(child);
  EXPECT_TRUE(PaintingHeld(child));
  PumpUntilReleased(child, 3000);
  EXPECT_FALSE(PaintingHeld(child));
}

// An erase asked for while held is left undone: what the screen shows of the window stays until
// the release paints it all.
TEST_F(PaintHold, AnEraseWhileHeldLeavesTheScreenAsItWas) {
  HDC dc = GetDC(child);
  RECT all = {0, 0, 200, 100};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HoldPainting(child);
  EXPECT_EQ(SendMessageA(child, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  GdiFlush();
  EXPECT_EQ(GetPixel(dc, 50, 50), RGB(0, 0, 0)) << "the held window was erased";
  EXPECT_TRUE(PaintingHeld(child));
  ReleaseDC(child, dc);
  PumpUntilReleased(child, 3000);
  EXPECT_FALSE(PaintingHeld(child));
  EXPECT_GE(paints, 1);
}

// A window destroyed while held takes its hold and its timer with it; a new window is unheld.
TEST_F(PaintHold, AWindowDestroyedWhileHeld) {
  HoldPainting(child);
  DestroyWindow(child);
  child = nullptr;
  Pump();
  Sleep(PAINT_HOLD_MS * 2);
  Pump();
  HWND again = CreateWindowA("PaintHoldProbe", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100, top, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(PaintingHeld(again));
  HoldPainting(again);
  PumpUntilReleased(again, 3000);
  EXPECT_FALSE(PaintingHeld(again));
}

TEST_F(PaintHold, AStreamOfChangesPaintsNowAndThenNotForEachChange) {
  int changes = 0;
  DWORD start = GetTickCount();
  while (GetTickCount() - start < 1000) {
    HoldPainting(child);
    InvalidateRect(child, nullptr, TRUE);
    UpdateWindow(child);
    ++changes;
    Pump();
    Sleep(2);
  }
  DWORD elapsed = GetTickCount() - start;
  PumpUntilReleased(child, 3000);
  UpdateWindow(child);
  Pump();
  EXPECT_GE(paints, 2) << "painting waited for the changes to stop";
  // A hold lasts PAINT_HOLD_MS, so painting comes at most about once per that time.
  EXPECT_LE(paints, static_cast<int>(elapsed / (PAINT_HOLD_MS / 2)) + 2) << changes << " changes";
  EXPECT_LT(paints, changes);
}

TEST(PaintHoldNoWindow, NullIsIgnored) {
  HoldPainting(nullptr);
  ReleasePainting(nullptr);
  EXPECT_FALSE(PaintingHeld(nullptr));
}

}  // namespace
#endif
