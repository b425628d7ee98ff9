// Desktop notices against a notification service of the test's own on a private session bus.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FakeNotificationService.h"
#include "platform/shell/DesktopNotifier.h"
#include "platform/shell/GLibLoopThread.h"
#include "platform/shell/shellapi.h"
#include "platform/win/Desktop.h"
#include "platform/win/windows.h"

using notifytest::FakeNotificationService;
using notifytest::NotifyCall;
using notifytest::PrivateBus;
using notifytest::SessionBusAddress;

namespace {

// The notifier posts this message to owner_ when an action comes back. The tests peek for this
// exact message and no other.
constexpr UINT kNoticeMessage = WM_APP + 7;

// Polls every 10 ms for up to 2000 tries, about 20 seconds, then asks done once more, so the
// result reflects the state at the end.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}

class DesktopNotifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The headless backend lets the window be made without a display. Its messages are only
    // peeked, never dispatched, so DefWindowProc is enough.
    win::SelectBackend("headless");
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "NoticeOwner";
    RegisterClass(&wc);
    owner_ = CreateWindow("NoticeOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner_, nullptr);
  }
  void TearDown() override { DestroyWindow(owner_); }

  shell::DesktopNotifier::Notice NoticeWithAction(const std::string& title, UINT id) {
    shell::DesktopNotifier::Notice notice;
    notice.title = title;
    // Holds <, > and & both raw and already escaped. The test below expects each of them escaped
    // once more, with the newline kept.
    notice.text = "3-clip <b>&amp;.mp3\nin /home/u/Music & Talk/";
    notice.actionLabel = "Open Folder";
    notice.hwnd = owner_;
    notice.callbackMessage = kNoticeMessage;
    notice.id = id;
    return notice;
  }

  // The posted message the action became, if one arrives.
  std::optional<MSG> WaitForActionMessage() {
    MSG msg{};
    bool got = false;
    // got latches, so a message removed on one poll is not forgotten when later polls find
    // nothing.
    WaitFor([&] { return got = got || PeekMessage(&msg, owner_, kNoticeMessage, kNoticeMessage, PM_REMOVE) != FALSE; });
    return got ? std::optional<MSG>(msg) : std::nullopt;
  }

  HWND owner_ = nullptr;
};

TEST_F(DesktopNotifierTest, TheServiceGetsTheNoticeEscapedAndItsActionComesBackAsAPostedMessage) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().empty());
  SessionBusAddress session(bus.address());
  FakeNotificationService service(bus.address());
  // Built after the fake service is on the bus, and destroyed before it because locals are
  // destroyed in reverse order.
  shell::DesktopNotifier notifier(shell::GLibLoopThread::Instance());

  notifier.Show(NoticeWithAction("Sound extracted", 5));
  // The test waits on delivered() instead of reading the service right away, because it only
  // checks delivery by polling.
  ASSERT_TRUE(WaitFor([&] { return notifier.delivered() == 1; }));
  std::vector<NotifyCall> calls = service.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].summary, "Sound extracted");
  EXPECT_EQ(calls[0].body, "3-clip &lt;b&gt;&amp;amp;.mp3\nin /home/u/Music &amp; Talk/");
  EXPECT_EQ(calls[0].actions, (std::vector<std::string>{shell::DesktopNotifier::kActionKey, "Open Folder"}));
  EXPECT_FALSE(calls[0].application.empty());

  // Another notice's action, an unknown action and an unknown id are not this notice's.
  service.InvokeAction(FakeNotificationService::kFirstId, "default");
  service.InvokeAction(FakeNotificationService::kFirstId + 9, shell::DesktopNotifier::kActionKey);
  // Only this third signal carries both the first notice's id and the notifier's action key, so it
  // is the only one expected to become a message. Its wParam is the notice's id, 5.
  service.InvokeAction(FakeNotificationService::kFirstId, shell::DesktopNotifier::kActionKey);
  std::optional<MSG> msg = WaitForActionMessage();
  ASSERT_TRUE(msg.has_value()) << "the action never reached the window";
  EXPECT_EQ(msg->wParam, 5u);
  EXPECT_EQ(msg->lParam, NIN_BALLOONUSERCLICK);
  MSG extra{};
  // A second peek coming up empty shows the two decoy signals posted nothing.
  EXPECT_FALSE(PeekMessage(&extra, owner_, kNoticeMessage, kNoticeMessage, PM_REMOVE)) << "one action, one message";
}

TEST_F(DesktopNotifierTest, WithoutServiceOrBusNothingIsShownAndTheNextNoticeStillGoesOut) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().empty());
  {
    // No bus at all behind the address.
    SessionBusAddress session("unix:path=/nonexistent/velmora-test-bus");
    // The inner scope destroys this notifier and restores the environment before the outer
    // SessionBusAddress takes over.
    shell::DesktopNotifier notifier(shell::GLibLoopThread::Instance());
    notifier.Show(NoticeWithAction("nobody listens", 1));
    EXPECT_TRUE(WaitFor([&] { return notifier.dropped() == 1; }));
    EXPECT_EQ(notifier.delivered(), 0u);
  }
  SessionBusAddress session(bus.address());
  shell::DesktopNotifier notifier(shell::GLibLoopThread::Instance());
  notifier.Show(NoticeWithAction("no service yet", 2));
  ASSERT_TRUE(WaitFor([&] { return notifier.dropped() == 1; }));
  EXPECT_EQ(notifier.delivered(), 0u);

  FakeNotificationService service(bus.address());
  notifier.Show(NoticeWithAction("service is up", 3));
  ASSERT_TRUE(WaitFor([&] { return notifier.delivered() == 1; }));
  std::vector<NotifyCall> calls = service.calls();
  // A single recorded call shows the notice dropped while no service was on the bus was not
  // re-sent once the service came up.
  ASSERT_EQ(calls.size(), 1u) << "a dropped notice came back";
  EXPECT_EQ(calls[0].summary, "service is up");
  MSG msg{};
  EXPECT_FALSE(PeekMessage(&msg, owner_, kNoticeMessage, kNoticeMessage, PM_REMOVE));
}

// A null pointer, an empty notice and a notice with a title but no text are each refused.
TEST(ShellNotifyNotice, ANoticeWithoutTitleOrTextIsRefused) {
  NOTICEDATAA notice{};
  notice.cbSize = sizeof(notice);
  EXPECT_FALSE(Shell_NotifyNoticeA(nullptr));
  EXPECT_FALSE(Shell_NotifyNoticeA(&notice));
  notice.pszInfoTitle = "Sound extracted";
  EXPECT_FALSE(Shell_NotifyNoticeA(&notice));
}

}  // namespace
