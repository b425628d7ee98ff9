// The program shown at twice the size (a high-density screen): the window, its frame and the pointer
// scale together.
#include <gtest/gtest.h>

#include "tests/e2e/ScreenRect.h"
#include "tests/e2e/XSession.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// The main window at scale 1 (its template at 7 x 15 pixels per 4 x 8 dialog units, frame and caption).
constexpr int kMainWidth = 722;
constexpr int kMainHeight = 417;
constexpr int kFrame = 3;
constexpr int kCaption = 19;

TEST(ScaleTest, AtScaleTwoTheWindowDoublesAndClicksLandOnTheDoubledControls) {
  std::string missing = XSession::MissingTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed; the end-to-end tests need it";
  XSession session("ScaleTest.ScaleTwo");
  ASSERT_TRUE(session.startDisplay());
  session.setProgramVariable("VELMORA_SCALE", "2");
  ASSERT_TRUE(session.startProgram(VELMORA_BINARY_DIR "/velmora"));
  std::optional<XWindow> main = session.waitForWindow([](const XWindow& w) { return w.name == "Velmora"; }, 60s);
  ASSERT_TRUE(main) << "no main window";
  EXPECT_EQ(main->frame.width, 2 * kMainWidth);
  EXPECT_EQ(main->frame.height, 2 * kMainHeight);

  // Extract Now without a file refuses with a message box: the click reached the button.
  DialogGeometry doubled{2 * 7, 2 * 15, {main->frame.x + 2 * kFrame, main->frame.y + 2 * (kFrame + kCaption)}};
  ScreenPoint extract = doubled.toScreen(DialogUnitRect{221, 164, 36, 11}).center();
  session.click(extract);
  std::optional<XWindow> box = session.waitForWindow([](const XWindow& w) { return w.name == "velmora"; }, 30s);
  session.screenshot("after-click");
  ASSERT_TRUE(box) << "the click at the doubled position did not press Extract Now";
  session.key(box->frame.center(), "Return");
  EXPECT_TRUE(session.waitUntilGone(box->id, 30s));
}

}  // namespace
}  // namespace e2e
