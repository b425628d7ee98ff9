// Velmora on a desktop: started with a file as a file manager starts it, its choices kept from one
// run to the next, its keys, and its dialogs kept above the main window by a real window manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/e2e/AudioProbe.h"
#include "tests/e2e/MediaClip.h"
#include "tests/e2e/ProgramTest.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string Contents(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using DesktopTest = ProgramTest;

TEST_F(DesktopTest, ChoicesSurviveARestartAndAFileOnTheCommandLineOpensMarksAndExtracts) {
  // First run: the user's choices, then Esc ends the program.
  velmora().press(Control::Mono);
  velmora().chooseInList(Control::BitRate, "9");  // 128 -> 96
  session().screenshot("1-choices");
  session().key(velmora().keyboardPoint(), "Escape");
  ASSERT_TRUE(session().program().waitForExit(30s)) << "Esc did not end the program\n" << programLogTail();
  std::string settings = Contents(session().home() + "/.config/velmora/settings.ini");
  EXPECT_NE(settings.find("Channels=1"), std::string::npos) << settings;
  EXPECT_NE(settings.find("BitRate=96"), std::string::npos) << settings;

  // Second run, as "Open With": the file plays at once.
  ASSERT_TRUE(velmora().start({MediaClip("clip.avi")})) << programLogTail();
  ScreenPoint keys = velmora().keyboardPoint();
  session().moveTo(keys);
  EXPECT_TRUE(waitForMovement("2-playing", velmora().rect(Control::Picture))) << "the file given does not play";
  // Space pauses; I marks the start, Fast forward moves 3 s, O marks the end; Ctrl+E extracts.
  session().key(keys, "space");
  velmora().press(Control::SeekBegin);
  session().key(keys, "i");
  // The band is still empty here: the slider before Fast forward draws it.
  std::optional<Screenshot> before = session().screenshot("3-marking");
  ASSERT_TRUE(before);
  velmora().press(Control::FastForward);
  ScreenRect bandPart = velmora().rect(Control::Slider).horizontalSlice(0.15, 0.25);
  EXPECT_TRUE(waitForScreen("4-band", [&](const Screenshot& s) { return s.countDifferences(*before, bandPart) > 0; }))
      << "no band after I and Fast forward";
  session().key(keys, "o");
  session().key(keys, "ctrl+e");
  std::optional<XWindow> window = velmora().waitForExtractionWindow(30s);
  ASSERT_TRUE(window) << "Ctrl+E showed no extraction window\n" << programLogTail();
  session().click(velmora().extractionButton(*window, VelmoraDriver::ExtractionControl::ExtractNow));
  ASSERT_TRUE(session().waitUntilGone(window->id, 180s)) << "the extraction window stays open";
  session().screenshot("5-done");

  std::string mp3 = velmora().documentsFolder() + "/0-clip.mp3";
  ASSERT_TRUE(fs::exists(mp3)) << mp3 << " was not written\n" << programLogTail();
  AudioProbe probe = AudioProbe::Of(mp3);
  EXPECT_EQ(probe.channels, 1) << "the remembered Mono was not used";
  EXPECT_EQ(probe.bitRate, 96000) << "the remembered bit rate was not used";
  EXPECT_NEAR(probe.durationSeconds, 3.0, 0.1);
}

class UnderAWindowManager : public ProgramTest {
 protected:
  bool wantsWindowManager() const override { return true; }
};

TEST_F(UnderAWindowManager, TheOpenDialogStaysAboveTheMainWindowAfterAClickOnIt) {
  velmora().press(Control::OpenFile);
  std::optional<XWindow> dialog = session().waitForWindow([](const XWindow& w) { return w.name == "Open"; }, 30s);
  ASSERT_TRUE(dialog) << "no open dialog\n" << programLogTail();
  std::optional<Screenshot> shown = session().screenshot("1-dialog");
  ASSERT_TRUE(shown);

  // A click on a part of the main window that the dialog does not cover.
  const XWindow& main = velmora().mainWindow();
  ScreenPoint outside{main.frame.x + 8, main.frame.y + main.frame.height - 8};
  session().click(outside);
  std::this_thread::sleep_for(1s);
  std::optional<Screenshot> after = session().screenshot("2-after-click-on-main");
  ASSERT_TRUE(after);
  ScreenRect caption{dialog->frame.x, dialog->frame.y, dialog->frame.width, 19};
  EXPECT_EQ(after->countDifferences(*shown, caption), 0) << "the main window covered the dialog's caption";
  std::vector<std::string> stacking = session().stackingOrder();
  auto at = [&](const std::string& id) { return std::find(stacking.begin(), stacking.end(), id) - stacking.begin(); };
  EXPECT_GT(at(dialog->id), at(main.id)) << "the window manager stacks the main window above the dialog";
  // What the window manager was told: a dialog, belonging to the main window.
  EXPECT_NE(session().windowProperty(dialog->id, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"),
            std::string::npos);
  std::string transient = session().windowProperty(dialog->id, "WM_TRANSIENT_FOR");
  EXPECT_NE(transient.find("window id"), std::string::npos) << transient;
  session().key(dialog->frame.center(), "Escape");
  EXPECT_TRUE(session().waitUntilGone(dialog->id, 30s));
}

}  // namespace
}  // namespace e2e
