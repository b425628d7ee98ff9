// The program shown at twice the size (a high-density screen): the window, its frame and the pointer
// scale together, and text is drawn at the doubled size instead of blown up.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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

// Squares of 2 x 2 screen pixels, on the window's grid of doubled pixels, that are not one colour: a
// blown-up picture has none.
int UnevenSquares(const Screenshot& shot, const ScreenRect& area, ScreenPoint grid) {
  const ScreenRect aligned{area.x - (area.x - grid.x) % 2, area.y - (area.y - grid.y) % 2, area.width, area.height};
  const std::vector<uint32_t> pixels = shot.region(aligned);
  int uneven = 0;
  for (int y = 0; y + 1 < aligned.height; y += 2) {
    for (int x = 0; x + 1 < aligned.width; x += 2) {
      const size_t at = static_cast<size_t>(y) * aligned.width + x;
      const uint32_t p = pixels[at];
      uneven += pixels[at + 1] != p || pixels[at + aligned.width] != p || pixels[at + aligned.width + 1] != p;
    }
  }
  return uneven;
}

TEST(ScaleTest, AtScaleTwoTheWindowDoublesTextIsSharpAndClicksLandOnTheDoubledControls) {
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

  // The "Source File:" label, once painted, has edges finer than the doubled pixels.
  const ScreenRect label = doubled.toScreen(DialogUnitRect{224, 14, 39, 8});
  const ScreenPoint grid{main->frame.x, main->frame.y};
  int uneven = 0;
  for (auto deadline = std::chrono::steady_clock::now() + 30s; uneven < 20 && std::chrono::steady_clock::now() < deadline;) {
    std::optional<Screenshot> shot = session.screenshot("label");
    uneven = shot ? UnevenSquares(*shot, label, grid) : 0;
    if (uneven < 20) std::this_thread::sleep_for(200ms);
  }
  EXPECT_GE(uneven, 20) << "the label at scale 2 is a blown-up copy (or was never painted)";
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
