// The real program with the desktop's chooser: a stand-in portal on a private session bus answers
// Open video File and Ctrl+S, and the program takes what it chose, with the main window named as the
// chooser's parent.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/e2e/MediaClip.h"
#include "tests/e2e/ProgramTest.h"
#include "tests/shell/FakePortal.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using portaltest::FakePortal;
using portaltest::Script;

// Escapes the path into a file URI, so the space and the non-ASCII letters in the folder and clip
// names reach the chooser's reply intact. The string from GLib is owned by the caller, so it is
// copied and then freed.
std::string FileUri(const std::string& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  std::string result = uri;
  g_free(uri);
  return result;
}

// A settings file that does not exist yet reads as empty, so the loop below just keeps polling.
std::string Contents(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class DesktopChooserTest : public ProgramTest {
 protected:
  // The program finds the private bus through the environment it inherits.
  void SetUp() override {
    // Set before ProgramTest::SetUp, because that is where the program starts and takes this
    // environment.
    setenv("VELMORA_PORTAL", "1", 1);
    portal_ = std::make_unique<FakePortal>(3);
    ProgramTest::SetUp();
  }
  void TearDown() override {
    ProgramTest::TearDown();
    portal_.reset();
    unsetenv("VELMORA_PORTAL");
  }

  std::unique_ptr<FakePortal> portal_;
};

TEST_F(DesktopChooserTest, OpenAndSaveFolderTakeWhatTheDesktopChooserChose) {
  // Spaces and non-ASCII letters in the folder name test how the program decodes the URI it gets
  // back.
  fs::path folder = fs::path(session().home()) / "my 视频";
  fs::create_directories(folder);
  fs::path clip = folder / "a clip 一.avi";
  fs::copy_file(MediaClip("clip.avi"), clip);

  // The answer is queued before the press, so it is ready when the program asks the portal.
  portal_->answerWith({Script::Reply::Choose, FileUri(clip.string()), "Avi File(*.avi)"});
  velmora().press(Control::OpenFile);
  EXPECT_TRUE(waitForMovement("1-playing", velmora().rect(Control::Picture)))
      << "the chosen video does not play\n" << programLogTail();
  ASSERT_EQ(portal_->calls().size(), 1u) << programLogTail();
  std::ostringstream parent;
  // The window id is decimal, but the parent handle is "x11:" plus hex, e.g. id 4194305 gives
  // "x11:400001".
  parent << "x11:" << std::hex << std::stoul(velmora().mainWindow().id);
  EXPECT_EQ(portal_->calls()[0].parentWindow, parent.str());
  EXPECT_EQ(portal_->calls()[0].title, "Open");

  portal_->answerWith({Script::Reply::Choose, FileUri(folder.string()), ""});
  session().key(velmora().keyboardPoint(), "ctrl+s");
  std::string settings = session().home() + "/.config/velmora/settings.ini";
  // The saved folder ends with a slash, e.g. ".../my 视频/".
  std::string expected = "SaveFolder=" + folder.string() + "/";
  auto end = std::chrono::steady_clock::now() + 30s;
  // The settings may be written some time after the chooser answers, so this polls every 200 ms
  // for up to 30 s.
  while (Contents(settings).find(expected) == std::string::npos && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(200ms);
  }
  session().screenshot("2-save-folder");
  EXPECT_NE(Contents(settings).find(expected), std::string::npos) << Contents(settings) << programLogTail();
  ASSERT_EQ(portal_->calls().size(), 2u);
  // The Ctrl+S request asks for a folder, not a file.
  EXPECT_TRUE(portal_->calls()[1].directory);
}

}  // namespace
}  // namespace e2e
