// Opening a video through the open dialog, whatever its path holds, and the slider and position text
// following the seeking buttons after the file has ended.
#include <filesystem>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/com/objbase.h"
#include "platform/win/filedlg/FileDialogControls.h"
#include "res/resource.h"
#include "tests/dshow/MediaFixtures.h"
#include "ui/TimeText.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;

constexpr UINT_PTR kPositionTimerId = 50;

Step Click(int id) {
  return [id](HWND dlg) { QueueClick(::GetDlgItem(dlg, id)); };
}

// Open video File, then the path typed into the open dialog and Return.
std::vector<Step> OpenThroughDialog(const std::string& path) {
  return {
      Click(IDC_OPEN_FILE),
      [path](HWND openDialog) {
        HWND edit = ::GetDlgItem(openDialog, win::filedlg::kFileNameEdit);
        ASSERT_NE(edit, nullptr) << "no open dialog";
        ::SetWindowText(edit, path.c_str());
        ::SetFocus(edit);
        QueueKey(VK_RETURN);
      },
  };
}

int SliderPos(HWND dlg) {
  return static_cast<int>(::SendDlgItemMessage(dlg, IDC_POSITION_SLIDER, TBM_GETPOS, 0, 0));
}

int DurationMs(HWND dlg) {
  return static_cast<int>(::SendDlgItemMessage(dlg, IDC_POSITION_SLIDER, TBM_GETRANGEMAX, 0, 0));
}

std::string PositionText(HWND dlg) { return TextOf(::GetDlgItem(dlg, IDC_POSITION_TEXT)); }

class OpenAndSeekTest : public MainDialogTest {
 protected:
  void SetUp() override {
    // As the application object does before its main window exists.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    MainDialogTest::SetUp();
    fs::remove_all(m_scratch);
    fs::create_directories(m_scratch);
  }
  void TearDown() override {
    MainDialogTest::TearDown();
    CoUninitialize();
    fs::remove_all(m_scratch);
  }

  // A link to clip.avi at `path` below the scratch folder, its folders made first.
  std::string ClipAt(const std::string& relative) {
    fs::path path = m_scratch / relative;
    fs::create_directories(path.parent_path());
    fs::create_symlink(fixtures::Path("clip.avi"), path);
    return path.string();
  }

  // One folder per test: CTest may run them side by side.
  const fs::path m_scratch = fs::path(VELMORA_BINARY_DIR) / "test-scratch" / "ui-open-and-seek" /
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

TEST_F(OpenAndSeekTest, AnyPathLinuxTakesOpensAndALongerOneIsSaid) {
  // 266 bytes of CJK folder names were dropped without a word when paths had 260 bytes at most.
  std::string cjkFolders;
  while (cjkFolders.size() < 266) cjkFolders += "動画フォルダ/";
  std::string deepFolders;
  while (m_scratch.string().size() + deepFolders.size() < MAX_PATH - 120) deepFolders += "映像の保存場所と名前/";
  const std::vector<std::string> openable = {
      ClipAt(cjkFolders + "休日の記録.avi"),
      ClipAt(deepFolders + "休日の記録.avi"),
      ClipAt("bytes \xff\xfe not UTF-8 \xe4\xb8.avi"),
  };
  // A name typed in a folder that exists, making the path one byte longer than Linux takes.
  std::string folder = fs::path(openable[1]).parent_path().string() + "/";
  const std::string tooLong = folder + std::string(MAX_PATH - folder.size(), 'x');

  HWND main = nullptr;
  std::vector<Step> steps{[&](HWND dlg) { main = dlg; }};
  for (const std::string& path : openable) {
    for (Step& step : OpenThroughDialog(path)) steps.push_back(std::move(step));
    steps.push_back([&main, &path](HWND dlg) {
      ASSERT_EQ(dlg, main) << "a message box instead of the video:\n" << StaticTexts(dlg);
      EXPECT_EQ(TextOf(::GetDlgItem(dlg, IDC_SOURCE_EDIT)), path);
      EXPECT_NEAR(DurationMs(dlg), fixtures::kClipSeconds * 1000, 100) << path;
    });
  }
  for (Step& step : OpenThroughDialog(tooLong)) steps.push_back(std::move(step));
  steps.push_back([&](HWND box) {
    ASSERT_NE(box, main) << "a path too long to open was dropped without a word";
    EXPECT_NE(StaticTexts(box).find("too long"), std::string::npos) << StaticTexts(box);
    QueueKey(VK_RETURN);
  });
  steps.push_back([&](HWND dlg) {
    EXPECT_EQ(dlg, main);
    EXPECT_EQ(TextOf(::GetDlgItem(dlg, IDC_SOURCE_EDIT)), openable.back()) << "the refused path replaced the video";
    QueueKey(VK_ESCAPE);
  });
  EXPECT_EQ(RunMainDialog(std::move(steps)), IDCANCEL);
}

TEST_F(OpenAndSeekTest, SeekingAfterTheEndMovesSliderTextAndBandOnceWithoutTheTimer) {
  const std::string clip = ClipAt("clip.avi");
  const int notificationsBefore = TestMainDialog::GraphNotifications();
  int nMarkMs = -1;
  std::vector<Step> steps = OpenThroughDialog(clip);
  steps.insert(steps.end(), {
      Click(IDC_SEEK_END),
      WaitUntil([&](HWND) { return TestMainDialog::GraphNotifications() > notificationsBefore; }, "the end of the file"),
      Click(IDC_FAST_BACKWARD),
      [&](HWND dlg) {
        nMarkMs = SliderPos(dlg);
        EXPECT_NEAR(nMarkMs, DurationMs(dlg) - 3000, 100) << "the slider stayed where the file ended";
        EXPECT_EQ(PositionText(dlg), FormatTimeText(nMarkMs));
        QueueClick(::GetDlgItem(dlg, IDC_MARK_START));
      },
      Click(IDC_SEEK_BEGIN),
      [&](HWND dlg) {
        EXPECT_EQ(SliderPos(dlg), 0);
        EXPECT_EQ(PositionText(dlg), "00:00:00.000");
        // The band's moving end followed the seek, from the marked start back to the beginning.
        EXPECT_EQ(::SendDlgItemMessage(dlg, IDC_POSITION_SLIDER, TBM_GETSELSTART, 0, 0), 0);
        EXPECT_EQ(::SendDlgItemMessage(dlg, IDC_POSITION_SLIDER, TBM_GETSELEND, 0, 0), nMarkMs);
        EXPECT_FALSE(::KillTimer(dlg, kPositionTimerId)) << "a seek after the end started the position timer";
        QueueKey(VK_ESCAPE);
      },
  });
  EXPECT_EQ(RunMainDialog(std::move(steps)), IDCANCEL);
}

}  // namespace
}  // namespace uitest
