/*
 * Runs the main dialog under a script of test steps. Each modal loop sends WM_ENTERIDLE to its
 * owner, the host window or the test dialog, which hands the idle window to the Script singleton;
 * the script runs its next step and posts WM_NULL so the loop turns again. Steps feed input
 * through the desktop calls and read windows, texts and pixels with the helpers here. A one-second
 * thread timer watches that idle turns keep coming and ends the active dialog with kStuck when
 * they stop.
 */
#include "UiFixture.h"

#include <strings.h>

#include <chrono>
#include <thread>
#include <cstdlib>
#include <filesystem>

#include "res/ProgramResources.h"

namespace uitest {

namespace {

// An application object as the program has one: it names the application (the caption of message
// boxes) and holds the main window, which nested dialogs take as their owner.
CWinApp& TestApp() {
  // A function-local static: one application object serves every test in the process, and each
  // SetUp sets it up again from an empty command line.
  static CWinApp app;
  return app;
}

// After the last step, 20 further idle turns are allowed so a window can close by itself before
// the loop counts as stuck.
constexpr int kIdleTurnsAfterScript = 20;
// Measured in desktop time; with the watchdog ticking every 1000 ms, a stall is seen about 20 to
// 21 s after the last idle turn.
constexpr DWORD kNoProgressLimitMs = 20000;

void CALLBACK WatchdogProc(HWND, UINT, UINT_PTR, DWORD) { Script::Instance().CheckProgress(); }

}  // namespace

Script& Script::Instance() {
  static Script script;
  return script;
}

// Resets the idle count, the timestamp and the stuck flag so nothing from an earlier test carries
// over.
void Script::Load(std::vector<Step> steps) {
  m_steps.assign(steps.begin(), steps.end());
  m_nIdleAfterScript = 0;
  m_dwLastIdle = win::DesktopTime();
  m_bStuck = false;
}

void Script::OnIdle(HWND idleDialog) {
  m_dwLastIdle = win::DesktopTime();
  if (!m_steps.empty()) {
    // The step is popped before it runs, so a RunNext call inside it lands in front of the
    // remaining steps.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    step(idleDialog);
  } else if (++m_nIdleAfterScript > kIdleTurnsAfterScript) {
    m_bStuck = true;
    ::EndDialog(idleDialog, kStuck);
  }
  ::PostMessage(idleDialog, WM_NULL, 0, 0);  // another turn of the loop, so the script goes on
}

void Script::CheckProgress() {
  // DWORD subtraction stays correct when the desktop clock wraps around.
  if (win::DesktopTime() - m_dwLastIdle < kNoProgressLimitMs) return;
  m_bStuck = true;
  m_dwLastIdle = win::DesktopTime();
  // With no active window nothing is ended, but the reset timestamp delays the next attempt by
  // another 20 s.
  if (HWND active = ::GetActiveWindow()) ::EndDialog(active, kStuck);
}

BEGIN_MESSAGE_MAP(HostWnd, CWnd)
ON_MESSAGE(WM_ENTERIDLE, &HostWnd::OnEnterIdle)
END_MESSAGE_MAP()

HostWnd::HostWnd() {
  CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 760, 40, 200, 120, nullptr, nullptr);
  ::SetActiveWindow(m_hWnd);
  win::PumpPendingMessages();
}

LRESULT HostWnd::OnEnterIdle(WPARAM, LPARAM lParam) {
  // For a dialog loop lParam is the dialog's handle and for a menu loop the menu window's, which
  // is how a step can receive a popup menu.
  Script::Instance().OnIdle(reinterpret_cast<HWND>(lParam));
  return 0;
}

int TestMainDialog::s_nGraphNotifications = 0;

BEGIN_MESSAGE_MAP(TestMainDialog, CMainDialog)
ON_MESSAGE(WM_ENTERIDLE, &TestMainDialog::OnEnterIdle)
ON_MESSAGE(WM_GRAPHNOTIFY, &TestMainDialog::OnGraphNotifyCounted)
END_MESSAGE_MAP()

LRESULT TestMainDialog::OnGraphNotifyCounted(WPARAM wParam, LPARAM lParam) {
  // The base handler runs first, so a step that sees the count rise knows the notification has
  // been handled.
  LRESULT result = CMainDialog::OnGraphNotify(wParam, lParam);
  ++s_nGraphNotifications;
  return result;
}

namespace {

// Retries by putting a fresh copy of itself at the front of the script each turn, sleeping 10 ms
// in between; on timeout it records a failure and lets the script go on.
Step WaitStep(std::function<bool(HWND)> done, const char* what, std::chrono::steady_clock::time_point deadline) {
  return [done, what, deadline](HWND idleDialog) {
    if (done(idleDialog)) return;
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "waited in vain for " << what;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Script::Instance().RunNext(WaitStep(done, what, deadline));
  };
}

}  // namespace

Step WaitUntil(std::function<bool(HWND idleDialog)> done, const char* what, int seconds) {
  // The time runs from the step's first turn, not from when the script was written.
  return [done, what, seconds](HWND idleDialog) {
    // The deadline is fixed here, on the first turn, and handed unchanged to every retry.
    WaitStep(done, what, std::chrono::steady_clock::now() + std::chrono::seconds(seconds))(idleDialog);
  };
}

LRESULT TestMainDialog::OnEnterIdle(WPARAM, LPARAM lParam) {
  Script::Instance().OnIdle(reinterpret_cast<HWND>(lParam));
  return 0;
}

void QueueClickAt(POINT screen) {
  win::DesktopMouseMove(screen);
  win::DesktopMouseButton(win::MouseButton::Left, true, screen);
  win::DesktopMouseButton(win::MouseButton::Left, false, screen);
}

void QueueClick(HWND hwnd) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  // The client area's centre, e.g. (50, 12) for a 100 by 25 button, then turned into screen
  // coordinates.
  POINT pt{rc.right / 2, rc.bottom / 2};
  ::ClientToScreen(hwnd, &pt);
  // Far from the last click in time, so no two clicks of a test pair into a double click.
  win::DesktopAdvanceClock(::GetDoubleClickTime() + 100);
  QueueClickAt(pt);
}

void QueueKey(UINT vk) {
  win::DesktopKey(vk, true);
  win::DesktopKey(vk, false);
}

std::string TextOf(HWND hwnd) {
  // One extra byte for the terminating null; the result is cut to what was copied, or to empty
  // when nothing was.
  std::string text(static_cast<size_t>(::GetWindowTextLength(hwnd)) + 1, '\0');
  int copied = ::GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

std::string StaticTexts(HWND dlg) {
  std::string texts;
  for (HWND child = ::GetWindow(dlg, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    char cls[64] = {};
    ::GetClassName(child, cls, sizeof cls);
    if (strcasecmp(cls, "static") != 0) continue;
    if (!texts.empty()) texts += '|';
    texts += TextOf(child);
  }
  return texts;
}

HWND ChildWithText(HWND parent, const char* text) {
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (TextOf(child) == text) return child;
  }
  return nullptr;
}

RECT RectIn(HWND hwnd, HWND reference) {
  RECT rc;
  ::GetWindowRect(hwnd, &rc);
  ::MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

POINT CloseBoxPoint(HWND topLevel) {
  RECT rc;
  ::GetWindowRect(topLevel, &rc);
  POINT clientOrigin{0, 0};
  ::ClientToScreen(topLevel, &clientOrigin);
  // Halfway between the frame's top and the client area's top lies the caption; the scan runs
  // leftwards from the right edge and returns a point 3 pixels inside the first HTCLOSE column.
  int y = (rc.top + clientOrigin.y) / 2;  // the middle of the caption
  for (int x = rc.right - 1; x > rc.left; --x) {
    LRESULT hit = ::SendMessage(topLevel, WM_NCHITTEST, 0, MAKELPARAM(x, y));
    if (hit == HTCLOSE) return POINT{x - 3, y};
  }
  ADD_FAILURE() << "no close box on the caption";
  return POINT{rc.right - 1, y};
}

// The members are initialised in header order, which this needs: m_hOld selects the already loaded
// bitmap into the already created DC.
ResourceBitmap::ResourceBitmap(UINT id)
    : m_hBitmap(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(id))),
      m_hdc(::CreateCompatibleDC(nullptr)),
      m_hOld(::SelectObject(m_hdc, m_hBitmap)) {}

// The old object goes back into the DC first, so the bitmap is no longer selected when it is
// deleted.
ResourceBitmap::~ResourceBitmap() {
  ::SelectObject(m_hdc, m_hOld);
  ::DeleteDC(m_hdc);
  ::DeleteObject(m_hBitmap);
}

COLORREF ResourceBitmap::At(int x, int y) const { return ::GetPixel(m_hdc, x, y); }

// Painting the root and then the window first means the pixels read are current; an empty
// rectangle gives 0.
double ShareOfPixels(HWND hwnd, const RECT& rc, const std::function<bool(int x, int y, COLORREF colour)>& matches) {
  ::UpdateWindow(::GetAncestor(hwnd, GA_ROOT));
  ::UpdateWindow(hwnd);
  HDC hdc = ::GetDC(hwnd);
  int nTotal = 0;
  int nMatching = 0;
  for (int y = rc.top; y < rc.bottom; ++y) {
    for (int x = rc.left; x < rc.right; ++x) {
      ++nTotal;
      if (matches(x, y, ::GetPixel(hdc, x, y))) ++nMatching;
    }
  }
  ::ReleaseDC(hwnd, hdc);
  return nTotal == 0 ? 0.0 : static_cast<double>(nMatching) / nTotal;
}

void MainDialogTest::SetUp() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // One folder per test, named suite.test and wiped first, so settings never pass between tests.
  std::filesystem::path config = std::filesystem::path(VELMORA_BINARY_DIR) / "test-scratch" / "ui-config" /
                                 (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::remove_all(config);
  std::filesystem::create_directories(config);
  m_configHome = config.string();
  setenv("XDG_CONFIG_HOME", m_configHome.c_str(), 1);
  win::SelectBackend("headless");
  RegisterProgramResources();
  TestApp().SetUpFromCommandLine(0, nullptr);
  m_pHost = new HostWnd;
}

void MainDialogTest::TearDown() {
  m_pHost->DestroyWindow();
  delete m_pHost;
  m_pHost = nullptr;
  // Drops any mouse capture a test left behind before the next test's windows appear.
  ReleaseCapture();
  win::PumpPendingMessages();
}

INT_PTR MainDialogTest::RunMainDialog(std::vector<Step> steps) {
  Script::Instance().Load(std::move(steps));
  // A thread timer without a window, so its WM_TIMER is dispatched by whichever modal loop runs,
  // the folder browser's included.
  UINT_PTR nWatchdog = ::SetTimer(nullptr, 0, 1000, WatchdogProc);
  TestMainDialog dialog(m_pHost);
  if (!m_startFile.empty()) dialog.SetStartFile(m_startFile.c_str(), m_nStartOtherFiles);
  TestApp().m_pMainWnd = &dialog;
  INT_PTR nResult = dialog.DoModal();
  // Cleared because the dialog lives on this stack frame and ends with it.
  TestApp().m_pMainWnd = nullptr;
  ::KillTimer(nullptr, nWatchdog);
  EXPECT_TRUE(Script::Instance().Done()) << "the dialog ended before the script did";
  EXPECT_FALSE(Script::Instance().Stuck()) << "a modal loop had to be ended by the test";
  return nResult;
}

}  // namespace uitest
