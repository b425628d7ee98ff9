// A user's whole road: open a video, preview it, mark a range with the transport buttons, choose the
// output and extract; and the same road cut short with Cancel.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "tests/e2e/AudioProbe.h"
#include "tests/e2e/HeldBackSource.h"
#include "tests/e2e/MediaClip.h"
#include "tests/e2e/ProgramTest.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Button = VelmoraDriver::ExtractionControl;

class ExtractionTest : public ProgramTest {
 protected:
  void SetUp() override {
    if (ChildProcess::FindInPath("ffprobe").empty()) GTEST_SKIP() << "ffprobe is not installed";
    ProgramTest::SetUp();
  }

  // The position text as it reads before any file is open: "00:00:00.000".
  void rememberZeroPosition() {
    std::optional<Screenshot> idle = session().screenshot("1-idle");
    ASSERT_TRUE(idle);
    zeroPosition_ = idle->region(velmora().rect(Control::PositionText));
  }
  bool showsZeroPosition(const Screenshot& shot) {
    return shot.region(velmora().rect(Control::PositionText)) == zeroPosition_;
  }

  void openAndSeePlaying(const std::string& path) {
    ASSERT_TRUE(velmora().openVideo(path)) << programLogTail();
    EXPECT_TRUE(waitForMovement("2-playing", velmora().rect(Control::Picture))) << "the picture does not move";
    EXPECT_TRUE(waitForScreen("3-position-runs", [&](const Screenshot& s) { return !showsZeroPosition(s); }))
        << "the position text does not leave 00:00:00.000";
  }

  void pauseAtBeginning() {
    velmora().press(Control::Pause);
    velmora().press(Control::SeekBegin);
    ASSERT_TRUE(waitForScreen("4-at-begin", [&](const Screenshot& s) { return showsZeroPosition(s); }))
        << "Seek to Begin does not show position 00:00:00.000";
  }

  // Extract Now in the main window, then in the extraction window; returns the extraction window.
  std::optional<XWindow> startExtraction() {
    velmora().press(Control::Extract);
    std::optional<XWindow> window = velmora().waitForExtractionWindow(30s);
    if (!window) return window;
    session().screenshot("7-extraction-window");
    session().click(velmora().extractionButton(*window, Button::ExtractNow));
    return window;
  }

  std::vector<uint32_t> zeroPosition_;
};

class ExtractionOfEachFormat : public ExtractionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExtractionOfEachFormat, WritesTheMarkedThreeSecondsWithTheChosenSettings) {
  rememberZeroPosition();
  openAndSeePlaying(MediaClip(GetParam()));
  pauseAtBeginning();

  velmora().press(Control::MarkStart);
  std::optional<Screenshot> marked = session().screenshot("5-marked-start");
  ASSERT_TRUE(marked);
  // Paused, Fast forward moves the position 3 s; the timer still runs and draws the band up to it,
  // over a part of the slider that was bare channel while the band was empty.
  ScreenRect bandPart = velmora().rect(Control::Slider).horizontalSlice(0.15, 0.25);
  velmora().press(Control::FastForward);
  EXPECT_TRUE(waitForScreen("6-forward", [&](const Screenshot& s) {
    return !showsZeroPosition(s) && s.countDifferences(*marked, bandPart) > 0;
  })) << "Fast forward while paused moves neither the position text nor the band";
  velmora().press(Control::MarkEnd);

  velmora().press(Control::Mono);
  velmora().chooseInList(Control::BitRate, "9");      // 128 -> 96
  velmora().chooseInList(Control::SampleRate, "2");   // 44.1 -> 22.05
  session().screenshot("6-choices");

  std::optional<XWindow> window = startExtraction();
  ASSERT_TRUE(window) << "no extraction window\n" << programLogTail();
  ASSERT_TRUE(session().waitUntilGone(window->id, 180s)) << "the extraction window stays open";
  session().screenshot("8-done");

  std::string mp3 = velmora().documentsFolder() + "/0-" + fs::path(GetParam()).stem().string() + ".mp3";
  ASSERT_TRUE(fs::exists(mp3)) << mp3 << " was not written\n" << programLogTail();
  AudioProbe probe = AudioProbe::Of(mp3);
  EXPECT_EQ(probe.sampleRate, 22050) << fs::file_size(mp3) << " bytes\n" << programLogTail();
  EXPECT_EQ(probe.channels, 1);
  EXPECT_EQ(probe.bitRate, 96000);
  // The encoder's delay (about 25 ms) and its last partial frame come on top of the range.
  EXPECT_NEAR(probe.durationSeconds, 3.0, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Formats, ExtractionOfEachFormat, ::testing::Values("clip.avi", "clip.mpg", "clip.rm"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return fs::path(info.param).extension().string().substr(1);
                         });

TEST_F(ExtractionTest, CancelDuringTheRunClosesTheWindowAndKeepsThePartialFile) {
  // The run reads a source the test hands out slowly, so it is still running when Cancel comes
  // however fast the machine encodes.
  fs::create_directories(session().home() + "/Videos");
  HeldBackSource source(MediaClip("long60.avi"), session().home() + "/Videos/long60.avi");
  rememberZeroPosition();
  openAndSeePlaying(source.path());
  pauseAtBeginning();
  velmora().press(Control::MarkStart);
  velmora().press(Control::SeekEnd);
  ASSERT_TRUE(waitForScreen("5-at-end", [&](const Screenshot& s) { return !showsZeroPosition(s); }))
      << "Seek to End does not move the position text";
  velmora().press(Control::MarkEnd);
  velmora().chooseInList(Control::BitRate, "3");     // 128 -> 320
  velmora().chooseInList(Control::SampleRate, "4");  // 44.1 -> 48
  session().screenshot("6-choices");
  ASSERT_TRUE(source.hold()) << "no named pipe in place of the video";

  std::optional<XWindow> window = startExtraction();
  ASSERT_TRUE(window) << "no extraction window\n" << programLogTail();
  std::string mp3 = velmora().documentsFolder() + "/0-long60.mp3";
  auto grown = std::chrono::steady_clock::now() + 60s;
  while (!(fs::exists(mp3) && fs::file_size(mp3) > 0) && std::chrono::steady_clock::now() < grown) {
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(fs::exists(mp3) && fs::file_size(mp3) > 0) << "the run writes nothing\n" << programLogTail();
  session().screenshot("7-running");
  session().click(velmora().extractionButton(*window, Button::Cancel));
  ASSERT_TRUE(session().waitUntilGone(window->id, 60s)) << "Cancel does not close the extraction window";
  session().screenshot("8-cancelled");
  ASSERT_TRUE(session().program().running()) << programLogTail();

  ASSERT_TRUE(fs::exists(mp3)) << "the partial file is gone";
  AudioProbe probe = AudioProbe::Of(mp3);
  EXPECT_EQ(probe.sampleRate, 48000);
  EXPECT_EQ(probe.channels, 2);
  // A run not cut short would reach 60 s. The share given out is counted in bytes, and the clip's
  // sound is not spread evenly over its bytes, so the bound is half the clip, which the feeder
  // cannot hand out before the window has long been closed.
  EXPECT_GT(probe.durationSeconds, 0.0);
  EXPECT_LT(source.shareGiven(), 0.5);
  EXPECT_LT(probe.durationSeconds, 30.0) << "the run went on after Cancel";
}

}  // namespace
}  // namespace e2e
