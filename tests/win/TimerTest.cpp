/*
 * Tests timers against a desktop clock that the tests move by hand with win::DesktopAdvanceClock,
 * then pump so that due WM_TIMER messages are delivered and counted. Covered are the 10 ms minimum
 * period, firing on the clock's ticks, at most one pending message per timer, nothing before the
 * due time or after KillTimer, timer procedures run only for real timers, and a destroyed window's
 * timers ending. Tests create their windows with the fixture's helpers.
 */
#include "WinTestSupport.h"

using namespace wintest;

namespace {

class TimerTest : public WinTest {};

TEST_F(TimerTest, PeriodsBelowTenMillisecondsAreRaisedToTen) {
  HWND w = top(0, 0, 50, 50);
  Pump();
  // With a window given, SetTimer returns the ID passed in, 50 here.
  ASSERT_EQ(SetTimer(w, 50, 1, nullptr), 50u);
  Log().clear();
  DWORD start = win::DesktopTime();
  for (int i = 0; i < 200; ++i) {
    win::DesktopAdvanceClock(1);
    Pump();
  }
  DWORD elapsed = win::DesktopTime() - start;
  int fired = Count(w, WM_TIMER);
  EXPECT_GE(fired, 1);
  // The upper bound follows from the 10 ms minimum: 200 ms elapsed allows at most 200 / 10 + 1 =
  // 21 messages. Elapsed is measured because the clock is not held in this test and may move by
  // more than the 200 steps.
  EXPECT_LE(fired, static_cast<int>(elapsed / USER_TIMER_MINIMUM) + 1);
  EXPECT_LT(fired, 100);  // a 1 ms timer would have fired about 200 times
  KillTimer(w, 50);
}

// A timer shorter than the system clock's tick fires on every tick, 64 a second; longer periods are
// kept to the millisecond.
TEST_F(TimerTest, TimersFireOnTheClockTicks) {
  // Only the steps below move the clock, however long the machine takes for them.
  struct HeldClock {
    HeldClock() { win::DesktopHoldClock(true); }
    ~HeldClock() { win::DesktopHoldClock(false); }
  } held;
  HWND w = top(0, 0, 50, 50);
  Pump();
  ASSERT_EQ(SetTimer(w, 51, 1, nullptr), 51u);
  ASSERT_EQ(SetTimer(w, 52, 100, nullptr), 52u);
  Log().clear();
  std::vector<DWORD> slowTimes;
  int fastFired = 0;
  const DWORD start = win::DesktopTime();
  for (int i = 0; i < 1000; ++i) {
    win::DesktopAdvanceClock(1);
    MSG msg;
    // Draining only this window's WM_TIMER after every 1 ms step records the clock time at which
    // each message became available.
    while (PeekMessage(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE)) {
      if (msg.wParam == 51) ++fastFired;
      if (msg.wParam == 52) slowTimes.push_back(win::DesktopTime() - start);
    }
  }
  // 1000 ms at 64 ticks a second gives 64 firings; the range allows for where the first tick
  // falls.
  EXPECT_GE(fastFired, 62);
  EXPECT_LE(fastFired, 65);
  ASSERT_EQ(slowTimes.size(), 10u);
  // The 100 ms timer fires 10 times in 1000 ms, and every gap must be exactly 100 ms, not rounded
  // to a tick.
  for (size_t i = 1; i < slowTimes.size(); ++i) EXPECT_EQ(slowTimes[i] - slowTimes[i - 1], 100u);
  KillTimer(w, 51);
  KillTimer(w, 52);
}

TEST_F(TimerTest, AtMostOneTimerMessageIsPendingPerTimer) {
  HWND w = top(0, 0, 50, 50);
  Pump();
  SetTimer(w, 1, 20, nullptr);
  SetTimer(w, 2, 20, nullptr);
  Log().clear();
  // 1000 ms covers 50 periods of each timer, yet only one message per timer may be waiting.
  win::DesktopAdvanceClock(1000);
  Pump();
  EXPECT_EQ(Count(w, WM_TIMER), 2);
  KillTimer(w, 1);
  KillTimer(w, 2);
}

TEST_F(TimerTest, NoMessageBeforeTheTimerIsDueAndNoneAfterKillTimer) {
  HWND w = top(0, 0, 50, 50);
  Pump();
  SetTimer(w, 9, 60000, nullptr);
  Log().clear();
  Pump();
  EXPECT_EQ(Count(w, WM_TIMER), 0);
  win::DesktopAdvanceClock(60000);
  // The timer is due but not yet pumped: killing it must also drop the message that is due.
  EXPECT_TRUE(KillTimer(w, 9));
  Pump();
  EXPECT_EQ(Count(w, WM_TIMER), 0);
  // The second KillTimer fails because the timer is already gone.
  EXPECT_FALSE(KillTimer(w, 9));
}

int g_procCalls = 0;
void CALLBACK CountingTimerProc(HWND, UINT, UINT_PTR, DWORD) { ++g_procCalls; }

TEST_F(TimerTest, TimerProcIsCalledByDispatchAndOnlyForARealTimer) {
  g_procCalls = 0;
  // With no window the ID argument is ignored and SetTimer returns a new nonzero ID.
  UINT_PTR id = SetTimer(nullptr, 0, 10, CountingTimerProc);
  ASSERT_NE(id, 0u);
  // 40 ms is four periods, but only one message is pending, so the procedure runs once.
  win::DesktopAdvanceClock(40);
  Pump();
  EXPECT_EQ(g_procCalls, 1);
  KillTimer(nullptr, id);

  // A posted WM_TIMER naming a procedure that is no timer's must not call it.
  HWND w = top(0, 0, 50, 50);
  // The lParam names a procedure but no timer with ID 77 exists for this window.
  PostMessage(w, WM_TIMER, 77, reinterpret_cast<LPARAM>(&CountingTimerProc));
  Pump();
  EXPECT_EQ(g_procCalls, 1);
}

TEST_F(TimerTest, DestroyingAWindowEndsItsTimers) {
  HWND w = top(0, 0, 50, 50);
  SetTimer(w, 3, 10, nullptr);
  DestroyWindow(w);
  win::DesktopAdvanceClock(100);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) EXPECT_FALSE(msg.message == WM_TIMER && msg.hwnd == w);
}

}  // namespace
