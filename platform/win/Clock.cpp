/*
 * Keeps the window clock as steady-clock milliseconds plus an atomic offset. Holding freezes the
 * monotonic part at the moment of the hold, so only ClockAdvance moves it until the hold is
 * released and live time returns.
 */
#include "platform/win/Clock.h"

#include <atomic>
#include <chrono>

namespace win {
namespace {
std::atomic<DWORD> g_offset{0};
std::atomic<bool> g_held{false};
std::atomic<DWORD> g_heldAt{0};

DWORD MonotonicMs() {
  using namespace std::chrono;
  return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

DWORD ClockNow() { return (g_held.load() ? g_heldAt.load() : MonotonicMs()) + g_offset.load(); }

void ClockAdvance(DWORD milliseconds) { g_offset += milliseconds; }

void ClockHold(bool hold) {
  if (hold) g_heldAt = MonotonicMs();
  g_held = hold;
}

}  // namespace win
