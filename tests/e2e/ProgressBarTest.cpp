// The extraction window while it works: the bar fills step by step as the file grows, and the window
// answers the mouse. The test holds the program still (SIGSTOP) for each screenshot and lets it run in
// short slices between them, growing a slice while nothing was written and shrinking it when the bar
// jumped, so it sees the bar at increasing fill on a fast machine and on a slow one alike.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "tests/e2e/MediaClip.h"
#include "tests/e2e/ProgramTest.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Button = VelmoraDriver::ExtractionControl;

// The extraction window's geometry as the driver knows it: 3-pixel frame, dialog units 8 x 16.
ScreenRect BarInterior(const XWindow& window) {
  DialogGeometry geometry{8, 16, {window.frame.x + 3, window.frame.y + 3}};
  ScreenRect bar = geometry.toScreen({7, 23, 173, 10});
  // One row through the middle, inside the border.
  return {bar.x + 2, bar.y + bar.height / 2, bar.width - 4, 1};
}

ScreenRect Around(ScreenPoint center, int halfWidth, int halfHeight) {
  return {center.x - halfWidth, center.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

// How far the bar is filled: the share of the row that no longer looks as it did empty.
double Fill(const Screenshot& shot, const Screenshot& empty, const ScreenRect& row) {
  return static_cast<double>(shot.countDifferences(empty, row)) / row.width;
}

class ProgressBarTest : public ProgramTest {
 protected:
  void TearDown() override {
    // Never leave the program stopped, whatever failed.
    if (session().program().running()) ::kill(session().program().pid(), SIGCONT);
  }

  bool isShown(const std::string& windowId) {
    for (const XWindow& shown : session().programWindows()) {
      if (shown.id == windowId) return true;
    }
    return false;
  }

  void markTheWholeClip(const std::string& clip) {
    std::optional<Screenshot> idle = session().screenshot("0-idle");
    ASSERT_TRUE(idle);
    ASSERT_TRUE(velmora().openVideo(MediaClip(clip))) << programLogTail();
    ASSERT_TRUE(waitForMovement("0-playing", velmora().rect(Control::Picture))) << "the picture does not move";
    velmora().press(Control::Pause);
    velmora().press(Control::SeekBegin);
    ASSERT_TRUE(waitForScreen("0-at-begin", [&](const Screenshot& s) {
      return s.countDifferences(*idle, velmora().rect(Control::PositionText)) == 0;
    })) << "Seek to Begin does not show 00:00:00.000";
    velmora().press(Control::MarkStart);
    velmora().press(Control::SeekEnd);
    ASSERT_TRUE(waitForScreen("0-at-end", [&](const Screenshot& s) {
      return s.countDifferences(*idle, velmora().rect(Control::PositionText)) > 0;
    })) << "Seek to End does not move the position text";
    velmora().press(Control::MarkEnd);
    velmora().chooseInList(Control::BitRate, "3");     // 320 kbit/s: the largest file
    velmora().chooseInList(Control::SampleRate, "4");  // 48 kHz
  }
};

TEST_F(ProgressBarTest, TheBarFillsStepByStepAndTheWindowAnswersTheMouse) {
  markTheWholeClip("long60.avi");
  velmora().press(Control::Extract);
  std::optional<XWindow> window = velmora().waitForExtractionWindow(30s);
  ASSERT_TRUE(window) << "no extraction window\n" << programLogTail();
  ScreenRect row = BarInterior(*window);
  ScreenPoint cancel = velmora().extractionButton(*window, Button::Cancel);
  std::optional<Screenshot> empty = session().screenshot("1-empty-bar");
  ASSERT_TRUE(empty);
  const std::string mp3 = velmora().documentsFolder() + "/0-long60.mp3";
  const pid_t pid = session().program().pid();

  session().click(velmora().extractionButton(*window, Button::ExtractNow));
  std::vector<double> fills;
  bool pointerOnCancel = false;
  bool hoverSeen = false;
  std::chrono::milliseconds slice = 20ms;
  uintmax_t lastSize = 0;
  auto deadline = std::chrono::steady_clock::now() + 300s;
  while (session().program().running() && std::chrono::steady_clock::now() < deadline) {
    ::kill(pid, SIGSTOP);
    std::error_code error;
    uintmax_t size = fs::exists(mp3, error) ? fs::file_size(mp3, error) : 0;
    std::optional<Screenshot> shot = session().screenshot("2-bar-" + std::to_string(fills.size()));
    if (!isShown(window->id)) break;
    if (shot) {
      fills.push_back(Fill(*shot, *empty, row));
      if (pointerOnCancel && shot->countDifferences(*empty, Around(cancel, 6, 4)) > 0) hoverSeen = true;
    }
    // Once the bar has started, the pointer rests on Cancel (never clicking it).
    if (!pointerOnCancel && !fills.empty() && fills.back() > 0) {
      session().moveTo(cancel);
      pointerOnCancel = true;
    }
    // About a tenth of the bar per slice: a few screenshots on any machine, none of them skipped.
    double step = fills.size() >= 2 ? fills.back() - fills[fills.size() - 2] : 0;
    if (size == lastSize || step < 0.05) slice = std::min<std::chrono::milliseconds>(slice * 2, 2000ms);
    if (step > 0.2) slice = std::max<std::chrono::milliseconds>(slice / 2, 5ms);
    // The encoder writes in bursts of a few seconds of sound, so slices that saw no growth are no
    // sign of a slow run once the bar has started: long ones would pass over the whole bar.
    if (!fills.empty() && fills.back() > 0) slice = std::min<std::chrono::milliseconds>(slice, 100ms);
    lastSize = size;
    ::kill(pid, SIGCONT);
    std::this_thread::sleep_for(slice);
  }
  ::kill(pid, SIGCONT);

  ASSERT_TRUE(session().waitUntilGone(window->id, 60s)) << "the extraction window stays open";
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end())) << "the bar went back";
  std::vector<double> between;
  for (double fill : fills) {
    if (fill > 0.02 && fill < 0.98 && (between.empty() || fill > between.back())) between.push_back(fill);
  }
  EXPECT_GE(between.size(), 3u) << "the bar was seen at " << between.size() << " partial fills in " << fills.size()
                                << " screenshots";
  EXPECT_TRUE(hoverSeen) << "Cancel never showed its hover image while the extraction ran";
  EXPECT_TRUE(fs::exists(mp3)) << programLogTail();
}

}  // namespace
}  // namespace e2e
