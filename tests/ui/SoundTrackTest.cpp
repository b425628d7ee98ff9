// The sound tracks in the main window: the picture's right-click menu lists them and switches the
// preview, and Extract Now takes the chosen one, asking once when a video has several and the user
// never chose. The fixture's two tracks differ in tone (440 and 1000 Hz), so the MP3 shows which
// track it holds.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/com/objbase.h"
#include "res/resource.h"
#include "tests/dshow/MediaFixtures.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;

constexpr int kFirstTone = 440;
constexpr int kSecondTone = 1000;

// The dominant frequency of a file's sound, from the zero crossings of its decoded samples.
double ToneHertz(const fs::path& file) {
  std::string samples =
      fixtures::Run("ffmpeg -v error -i '" + file.string() + "' -f s16le -ac 1 -ar 44100 - | od -An -v -td2 -w2");
  const char* p = samples.c_str();
  int crossings = 0, sign = 0;
  long first = -1, last = 0, index = 0;
  for (char* end = nullptr;; p = end, ++index) {
    long value = std::strtol(p, &end, 10);
    if (end == p) break;
    int now = value > 2000 ? 1 : value < -2000 ? -1 : 0;  // hysteresis: quiet noise is no crossing
    if (now == 0 || now == sign) continue;
    if (sign != 0) {
      if (first < 0) first = index;
      last = index;
      ++crossings;
    }
    sign = now;
  }
  return crossings < 2 ? 0 : (crossings - 1) / 2.0 / ((last - first) / 44100.0);
}

bool IsMenuWindow(HWND hwnd) {
  char cls[16] = {};
  ::GetClassName(hwnd, cls, sizeof cls);
  return std::string(cls) == "#32768";
}

struct MenuItemSeen {
  std::string text;
  bool checked;
  bool grayed;
};

// The items of the menu whose window waits for the user.
std::vector<MenuItemSeen> ItemsOf(HWND menuWindow) {
  HMENU menu = reinterpret_cast<HMENU>(::SendMessage(menuWindow, MN_GETHMENU, 0, 0));
  std::vector<MenuItemSeen> items;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    char text[256] = {};
    ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    items.push_back({text, (state & MF_CHECKED) != 0, (state & MF_GRAYED) != 0});
  }
  return items;
}

class SoundTrackTest : public MainDialogTest {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);  // the media graph needs it, as in the program
    const char* home = std::getenv("HOME");
    m_savedHome = home != nullptr ? std::optional<std::string>(home) : std::nullopt;
    MainDialogTest::SetUp();
    // The save folder starts as the documents folder of this test's own home.
    m_home = fs::path(m_configHome) / "home";
    m_documents = m_home / "Documents";
    fs::create_directories(m_documents);
    setenv("HOME", m_home.c_str(), 1);
  }
  void TearDown() override {
    if (m_savedHome) {
      setenv("HOME", m_savedHome->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
    MainDialogTest::TearDown();
    CoUninitialize();
  }

  void Open(const std::string& fixture) { m_startFile = fixtures::Path(fixture); }

  // Waits for the opened file, then right-clicks the middle of the picture.
  Step RightClickPicture() {
    return [this](HWND dlg) {
      m_main = dlg;
      HWND picture = ::GetDlgItem(dlg, IDC_VIDEO_PICTURE);
      RECT rc;
      ::GetWindowRect(picture, &rc);
      POINT centre{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
      win::DesktopAdvanceClock(::GetDoubleClickTime() + 100);
      win::DesktopMouseMove(centre);
      win::DesktopMouseButton(win::MouseButton::Right, true, centre);
      win::DesktopMouseButton(win::MouseButton::Right, false, centre);
    };
  }

  // Waits for the opened file, then asks for the picture's menu from the keyboard.
  Step ShiftF10() {
    return [this](HWND dlg) {
      m_main = dlg;
      win::DesktopKey(VK_SHIFT, true);
      QueueKey(VK_F10);
      win::DesktopKey(VK_SHIFT, false);
    };
  }

  // Marks 1 s to 3 s on the slider (the marks' own rules are tested elsewhere) and clicks Extract Now.
  Step MarkAndExtract() {
    return [this](HWND dlg) {
      EXPECT_EQ(dlg, m_main);
      HWND slider = ::GetDlgItem(dlg, IDC_POSITION_SLIDER);
      ::SendMessage(slider, TBM_SETSELSTART, FALSE, 1000);
      ::SendMessage(slider, TBM_SETSELEND, TRUE, 3000);
      QueueClick(::GetDlgItem(dlg, IDC_EXTRACT));
    };
  }

  // In the extraction window: Extract Now; the next step finds the main window idle again.
  Step RunExtraction() {
    return [this](HWND dlg) {
      ASSERT_NE(::GetDlgItem(dlg, IDC_PROGRESS_EXTRACT), nullptr) << "no extraction window";
      QueueClick(::GetDlgItem(dlg, IDC_PROGRESS_EXTRACT));
    };
  }

  Step BackInTheMainWindow() {
    return WaitUntil([this](HWND idle) { return idle == m_main; }, "the main window after the extraction");
  }

  fs::path Output(int n) const { return m_documents / (std::to_string(n) + "-twotracks.mp3"); }

  fs::path m_home;
  fs::path m_documents;
  HWND m_main = nullptr;
  std::optional<std::string> m_savedHome;
};

TEST_F(SoundTrackTest, ThePicturesMenuListsTheTracksAndTheChoiceIsWhatExtractNowTakes) {
  Open("twotracks.mkv");
  RunMainDialog({
      RightClickPicture(),
      [&](HWND menu) {
        ASSERT_TRUE(IsMenuWindow(menu)) << "a right click on the picture showed no menu";
        std::vector<MenuItemSeen> items = ItemsOf(menu);
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].text, "Track &1 (en): MPEG-1 Layer 3 (MP3), stereo, 44.1 kHz");
        EXPECT_EQ(items[1].text, "Track &2 (de): MPEG-1 Layer 3 (MP3), stereo, 44.1 kHz");
        // The preview plays the first track until the user chooses.
        EXPECT_TRUE(items[0].checked);
        EXPECT_FALSE(items[1].checked);
        QueueKey('2');
      },
      ShiftF10(),
      [&](HWND menu) {
        ASSERT_TRUE(IsMenuWindow(menu)) << "Shift+F10 showed no menu";
        std::vector<MenuItemSeen> items = ItemsOf(menu);
        ASSERT_EQ(items.size(), 2u);
        EXPECT_FALSE(items[0].checked);
        EXPECT_TRUE(items[1].checked);
        QueueKey(VK_ESCAPE);
      },
      // Chosen in the menu: Extract Now does not ask.
      MarkAndExtract(),
      RunExtraction(),
      BackInTheMainWindow(),
      [&](HWND) { QueueKey(VK_ESCAPE); },
  });
  ASSERT_TRUE(fs::exists(Output(0)));
  EXPECT_NEAR(ToneHertz(Output(0)), kSecondTone, 20);
}

TEST_F(SoundTrackTest, ExtractNowAsksOnceWhenTheUserNeverChoseAndCancelThereExtractsNothing) {
  Open("twotracks.mkv");
  RunMainDialog({
      [&](HWND dlg) { m_main = dlg; },
      MarkAndExtract(),
      [&](HWND ask) {
        ASSERT_NE(ask, m_main) << "Extract Now did not ask for the track";
        EXPECT_EQ(::GetWindow(ask, GW_OWNER), m_main);
        HWND list = ::GetDlgItem(ask, IDC_SOUND_TRACK_LIST);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(::SendMessage(list, LB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(::SendMessage(list, LB_GETCURSEL, 0, 0), 0) << "not the track the preview plays";
        QueueClick(::GetDlgItem(ask, IDCANCEL));
      },
      // Cancelled: no extraction window came, and the next Extract Now asks again.
      [&](HWND dlg) { EXPECT_EQ(dlg, m_main); },
      MarkAndExtract(),
      [&](HWND ask) {
        ASSERT_NE(::GetDlgItem(ask, IDC_SOUND_TRACK_LIST), nullptr) << "Extract Now did not ask again";
        QueueKey(VK_DOWN);
        QueueKey(VK_RETURN);
      },
      RunExtraction(),
      BackInTheMainWindow(),
      // Answered: the menu shows the answer, and Extract Now no longer asks.
      RightClickPicture(),
      [&](HWND menu) {
        ASSERT_TRUE(IsMenuWindow(menu));
        std::vector<MenuItemSeen> items = ItemsOf(menu);
        ASSERT_EQ(items.size(), 2u);
        EXPECT_TRUE(items[1].checked);
        QueueKey(VK_ESCAPE);
      },
      MarkAndExtract(),
      [&](HWND dlg) {
        EXPECT_NE(::GetDlgItem(dlg, IDC_PROGRESS_EXTRACT), nullptr) << "Extract Now asked a second time";
        QueueKey(VK_ESCAPE);
      },
      [&](HWND) { QueueKey(VK_ESCAPE); },
  });
  EXPECT_TRUE(fs::exists(Output(0)));
  EXPECT_FALSE(fs::exists(Output(1))) << "an extraction ran after Cancel";
  EXPECT_NEAR(ToneHertz(Output(0)), kSecondTone, 20);
}

TEST_F(SoundTrackTest, OneTrackOrNoneChangesNothing) {
  struct Case {
    const char* fixture;
    std::vector<std::string> items;
    bool checked;
  } cases[] = {
      {"clip.avi", {"Track &1: MPEG-1 Layer 3 (MP3), stereo, 44.1 kHz"}, true},
      {"nosound.avi", {"No sound track"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    Open(c.fixture);
    RunMainDialog({
        RightClickPicture(),
        [&](HWND menu) {
          ASSERT_TRUE(IsMenuWindow(menu));
          std::vector<MenuItemSeen> items = ItemsOf(menu);
          ASSERT_EQ(items.size(), c.items.size());
          EXPECT_EQ(items[0].text, c.items[0]);
          EXPECT_EQ(items[0].checked, c.checked);
          EXPECT_EQ(items[0].grayed, !c.checked);
          QueueKey(VK_ESCAPE);
        },
        MarkAndExtract(),
        [&](HWND dlg) {
          EXPECT_NE(::GetDlgItem(dlg, IDC_PROGRESS_EXTRACT), nullptr) << "Extract Now asked for a track";
          QueueKey(VK_ESCAPE);
        },
        [&](HWND) { QueueKey(VK_ESCAPE); },
    });
  }
}

}  // namespace
}  // namespace uitest
