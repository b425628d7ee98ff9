// The main window as a desktop program: a file given on the command line, the keys, and the choices
// it remembers between runs in its private settings folder.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "UiFixture.h"
#include "platform/com/objbase.h"
#include "platform/shell/DesktopAssociations.h"
#include "res/resource.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;

// The clip built into the build tree; the tests below expect it to last about eight seconds.
const std::string kClip = std::string(VELMORA_BINARY_DIR) + "/fixtures/clip.avi";

// Control is pressed, the key queued and Control released, in that order, so the window sees Ctrl
// plus the key.
void QueueCtrlKey(UINT vk) {
  win::DesktopKey(VK_CONTROL, true);
  QueueKey(vk);
  win::DesktopKey(VK_CONTROL, false);
}

std::string PositionText(HWND dlg) { return TextOf(::GetDlgItem(dlg, IDC_POSITION_TEXT)); }

// Lets the preview run for a while of real time, with the window's timer ticking.
void LetTimePass(std::chrono::milliseconds span) {
  // Each 20 ms of sleep also advances the desktop clock by 20 ms and pumps pending messages, so
  // the window's timers fire as in real time; 100 ms gives about five ticks.
  auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    win::DesktopAdvanceClock(20);
    win::PumpPendingMessages();
  }
}

// True once the position text moves within a generous deadline: the preview plays.
bool PositionMoves(HWND dlg) {
  // Only the text from the start counts: it polls in 100 ms slices for up to 20 seconds and stops
  // at the first difference.
  std::string before = PositionText(dlg);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    LetTimePass(std::chrono::milliseconds(100));
    if (PositionText(dlg) != before) return true;
  }
  return false;
}

// True once the position text stands still for half a second within a generous deadline: the preview
// is paused, however long the pause takes to reach the pipeline.
bool PositionStands(HWND dlg) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    // The reference text is taken afresh every round, so a pause that arrives late still passes
    // once two readings half a second apart agree.
    std::string before = PositionText(dlg);
    LetTimePass(std::chrono::milliseconds(500));
    if (PositionText(dlg) == before) return true;
  }
  return false;
}

class DesktopUseTest : public MainDialogTest {
 protected:
  void SetUp() override {
    // HOME is saved before the base SetUp, which provides m_configHome. The test home and its
    // Documents folder are then made inside that folder.
    CoInitialize(nullptr);  // the media graph needs it, as in the program
    const char* home = std::getenv("HOME");
    m_savedHome = home != nullptr ? std::optional<std::string>(home) : std::nullopt;
    MainDialogTest::SetUp();
    m_config = m_configHome;
    m_home = fs::path(m_configHome) / "home";
    fs::create_directories(m_home / "Documents");
    setenv("HOME", m_home.c_str(), 1);
  }
  void TearDown() override {
    // Undoes SetUp in reverse order: HOME is restored or unset as it was, then the base fixture is
    // torn down, then COM.
    if (m_savedHome) {
      setenv("HOME", m_savedHome->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
    MainDialogTest::TearDown();
    CoUninitialize();
  }

  // Settings are read once per file; a fresh folder makes the next run read its file anew.
  void UseConfigFolder(const fs::path& folder) {
    // m_config follows the variable so that SettingsFile names the file the next run will read.
    m_config = folder;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  // The profile folder sits under the config folder, as in ProfileStore::DefaultPath:
  // config/profile/settings.ini.
  fs::path SettingsFile() const { return m_config / AfxGetApp()->m_pszProfileName / "settings.ini"; }

  void WriteSettings(const std::string& text) {
    // Creates the profile folder first, since a fresh case folder has none.
    fs::create_directories(SettingsFile().parent_path());
    std::ofstream(SettingsFile()) << text;
  }

  fs::path m_home;
  fs::path m_config;
  std::optional<std::string> m_savedHome;
};

// For the rate combo boxes the window text is the selected entry.
std::string Selected(HWND dlg, int id) { return TextOf(::GetDlgItem(dlg, id)); }

TEST_F(DesktopUseTest, AFileFromTheCommandLineOpensAsWithTheOpenButton) {
  m_startFile = kClip;
  RunMainDialog({
      [&](HWND dlg) {
        EXPECT_EQ(TextOf(::GetDlgItem(dlg, IDC_SOURCE_EDIT)), kClip);
        // An eight-second clip; the container rounds its length up a little.
        EXPECT_EQ(TextOf(::GetDlgItem(dlg, IDC_DURATION_TEXT)).substr(0, 9), "00:00:08.");
        HWND slider = ::GetDlgItem(dlg, IDC_POSITION_SLIDER);
        // The slider range tracks the length in milliseconds, about 8000 for the eight-second
        // clip.
        EXPECT_NEAR(::SendMessage(slider, TBM_GETRANGEMAX, 0, 0), 8000, 100);
        // Relies on the ids from IDC_PLAY to IDC_SEEK_END running in sequence.
        for (int id = IDC_PLAY; id <= IDC_SEEK_END; ++id) EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg, id))) << id;
        EXPECT_TRUE(PositionMoves(dlg)) << "the file does not play";
        QueueKey(VK_ESCAPE);
      },
  });
}

TEST_F(DesktopUseTest, AMissingFileOrSeveralFilesAreToldAndTheWindowStays) {
  struct Case {
    std::string file;
    int others;
    const char* message;
  } cases[] = {
      // The engine's own message about the file; its wording is the engine's.
      {"/nonexistent/folder/clip.avi", 0, ""},
      {kClip, 2, "the other 2 files were not"},
  };
  for (const Case& c : cases) {
    m_startFile = c.file;
    // m_nStartOtherFiles counts the files given beyond the first, which the message reports as not
    // opened.
    m_nStartOtherFiles = c.others;
    // The file opens as soon as the window is shown, so the first idle window is the message.
    RunMainDialog({
        [&](HWND box) {
          EXPECT_NE(box, AfxGetMainWnd()->GetSafeHwnd()) << "no message for " << c.file;
          EXPECT_NE(StaticTexts(box).find(c.message), std::string::npos) << StaticTexts(box);
          QueueKey(VK_RETURN);
        },
        [&](HWND dlg) {
          EXPECT_EQ(dlg, AfxGetMainWnd()->GetSafeHwnd());
          // The source box keeps the file given, even when it could not be opened.
          EXPECT_EQ(TextOf(::GetDlgItem(dlg, IDC_SOURCE_EDIT)), c.file);
          QueueKey(VK_ESCAPE);
        },
    });
  }
}

POINT CentreOf(HWND hwnd) {
  RECT rc;
  ::GetWindowRect(hwnd, &rc);
  // The centre is in screen coordinates, taken from GetWindowRect.
  return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

TEST_F(DesktopUseTest, ADroppedFileOpensTheFirstOfSeveralAndNoneWhileAnotherWindowIsUp) {
  HWND main = nullptr;
  RunMainDialog({
      [&](HWND dlg) {
        main = dlg;
        // Two files are dropped on the video picture; only the first opens, and a box reports the
        // other.
        win::DesktopDropFiles(dlg, CentreOf(::GetDlgItem(dlg, IDC_VIDEO_PICTURE)), {kClip, "/elsewhere/second.avi"});
      },
      [&](HWND box) {
        EXPECT_NE(box, main);
        EXPECT_NE(StaticTexts(box).find("the other 1 file was not"), std::string::npos) << StaticTexts(box);
        QueueKey(VK_RETURN);
      },
      [&](HWND dlg) {
        EXPECT_EQ(TextOf(::GetDlgItem(dlg, IDC_SOURCE_EDIT)), kClip);
        EXPECT_EQ(TextOf(::GetDlgItem(dlg, IDC_DURATION_TEXT)).substr(0, 9), "00:00:08.");
        QueueCtrlKey('O');
      },
      [&](HWND openDialog) {
        EXPECT_NE(openDialog, main);
        // While the open dialog is up the main window is disabled, so this drop must be refused;
        // the final step checks that the source is unchanged.
        win::DesktopDropFiles(main, CentreOf(main), {"/elsewhere/refused.avi"});
        win::PumpPendingMessages();
        QueueKey(VK_ESCAPE);
      },
      [&](HWND dlg) {
        EXPECT_EQ(dlg, main);
        EXPECT_EQ(TextOf(::GetDlgItem(dlg, IDC_SOURCE_EDIT)), kClip) << "a drop on the disabled window was taken";
        QueueKey(VK_ESCAPE);
      },
  });
}

TEST_F(DesktopUseTest, SpacePlaysAndPausesUnlessATextBoxHasTheFocus) {
  m_startFile = kClip;
  HWND main = nullptr;
  RunMainDialog({
      [&](HWND dlg) {
        main = dlg;
        // Playback starts on its own once the file opens, so the first Space pauses.
        ASSERT_TRUE(PositionMoves(dlg)) << "the file does not play";
        QueueKey(VK_SPACE);
      },
      [&](HWND dlg) {
        EXPECT_TRUE(PositionStands(dlg)) << "Space did not pause";
        QueueKey(VK_SPACE);
      },
      [&](HWND dlg) {
        EXPECT_TRUE(PositionMoves(dlg)) << "Space did not play again";
        // A focused push button does not take Space: after a click on Play, Space pauses.
        QueueClick(::GetDlgItem(dlg, IDC_PLAY));
      },
      [&](HWND dlg) {
        // After the click, Play holds the focus, yet Space still pauses instead of clicking it.
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg, IDC_PLAY));
        QueueKey(VK_SPACE);
      },
      [&](HWND dlg) {
        EXPECT_TRUE(PositionStands(dlg)) << "Space clicked the focused Play button instead of pausing";
        ::SetFocus(::GetDlgItem(dlg, IDC_SOURCE_EDIT));
        QueueKey(VK_SPACE);
      },
      [&](HWND dlg) {
        EXPECT_TRUE(PositionStands(dlg)) << "Space in the text box played";
        QueueKey(VK_ESCAPE);
      },
  });
}

TEST_F(DesktopUseTest, MarkKeysDrawTheBandAndTheTrackbarKeepsItsKeys) {
  HWND main = nullptr;
  auto slider = [&main] { return ::GetDlgItem(main, IDC_POSITION_SLIDER); };
  auto band = [&] {
    return std::make_pair(::SendMessage(slider(), TBM_GETSELSTART, 0, 0), ::SendMessage(slider(), TBM_GETSELEND, 0, 0));
  };
  struct Case {
    UINT start, end;
  } cases[] = {{'I', 'O'}, {0xDB, 0xDD}};  // I and O, '[' and ']'
  // The range is set to 1000 with a page of 100, so each Page Down moves the thumb 100: the start
  // mark falls at 100 and the thumb reaches 300.
  std::vector<Step> steps{[&](HWND dlg) {
    main = dlg;
    ::SendMessage(slider(), TBM_SETRANGEMAX, TRUE, 1000);
    ::SendMessage(slider(), TBM_SETPAGESIZE, 0, 100);
  }};
  for (const Case& c : cases) {
    // c is copied into the step because the steps run after the loop has ended.
    steps.push_back([&, c](HWND) {
      ::SetFocus(slider());
      QueueKey(VK_HOME);
      QueueKey(VK_NEXT);  // the trackbar's own Page key: 100
      QueueKey(c.start);
      QueueKey(VK_NEXT);
      QueueKey(VK_NEXT);  // the band's end trails a page behind the thumb until the next tick
      QueueKey(c.end);
      QueueKey(VK_HOME);  // after the end mark, the band stays
    });
    steps.push_back([&](HWND) {
      // Home after the end mark returns the thumb to 0 while the band stays at 100 to 200.
      EXPECT_EQ(band(), std::make_pair(LRESULT{100}, LRESULT{200}));
      EXPECT_EQ(::SendMessage(slider(), TBM_GETPOS, 0, 0), 0);
    });
  }
  // Typed into a text box, the letters are text: no mark starts.
  steps.push_back([&](HWND dlg) {
    ::SetFocus(::GetDlgItem(dlg, IDC_SAVE_DIR_EDIT));
    // An 'I' typed into the save-folder box must stay text; the band is checked again after focus
    // returns to the slider.
    QueueKey('I');
  });
  steps.push_back([&](HWND) {
    ::SetFocus(slider());
    QueueKey(VK_HOME);
  });
  steps.push_back([&](HWND) {
    EXPECT_EQ(band(), std::make_pair(LRESULT{100}, LRESULT{200})) << "'I' in a text box started a mark";
    QueueKey(VK_ESCAPE);
  });
  // Escape closes the window as Cancel.
  EXPECT_EQ(RunMainDialog(std::move(steps)), IDCANCEL);
}

TEST_F(DesktopUseTest, CtrlKeysOpenExtractAndChooseTheSaveFolder) {
  HWND main = nullptr;
  RunMainDialog({
      [&](HWND dlg) {
        main = dlg;
        QueueCtrlKey('O');
      },
      [&](HWND dlg) {
        EXPECT_NE(dlg, main) << "Ctrl+O showed no open dialog";
        // The open dialog is owned by the main window.
        EXPECT_EQ(::GetWindow(dlg, GW_OWNER), main);
        QueueKey(VK_ESCAPE);
      },
      [&](HWND dlg) {
        EXPECT_EQ(dlg, main);
        QueueCtrlKey('E');
      },
      [&](HWND box) {
        // Ctrl+E with no marks gives this box instead of an extraction.
        EXPECT_NE(StaticTexts(box).find("Not Mark point"), std::string::npos) << StaticTexts(box);
        QueueKey(VK_RETURN);
      },
      [&](HWND) {
        QueueCtrlKey('S');
        QueueKey(VK_RETURN);  // the folder browser opens on the home folder
      },
      [&](HWND dlg) {
        // The folder browser's choice ends with a slash.
        EXPECT_EQ(TextOf(::GetDlgItem(dlg, IDC_SAVE_DIR_EDIT)), m_home.string() + "/");
        QueueKey(VK_ESCAPE);
      },
  });
}

std::vector<COLORREF> PixelsOf(HWND hwnd) {
  ::UpdateWindow(::GetAncestor(hwnd, GA_ROOT));
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  HDC hdc = ::GetDC(hwnd);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < rc.bottom; ++y) {
    for (int x = 0; x < rc.right; ++x) pixels.push_back(::GetPixel(hdc, x, y));
  }
  ::ReleaseDC(hwnd, hdc);
  return pixels;
}

TEST_F(DesktopUseTest, ARadioButtonDrawnOnTheSkinLooksTheSameAfterEveryRedraw) {
  std::vector<COLORREF> first;
  // The Stereo label is captured before any click, as the reference for the end.
  std::vector<Step> steps{[&](HWND dlg) { first = PixelsOf(::GetDlgItem(dlg, IDC_STEREO)); }};
  // Each click redraws both; back on Stereo, its label must look as it did.
  for (int id : {IDC_MONO, IDC_STEREO, IDC_MONO, IDC_STEREO}) {
    steps.push_back([id](HWND dlg) { QueueClick(::GetDlgItem(dlg, id)); });
  }
  // Without the focus, it has no focus mark either.
  steps.push_back([](HWND dlg) { ::SetFocus(::GetDlgItem(dlg, IDC_POSITION_SLIDER)); });
  steps.push_back([&](HWND dlg) {
    EXPECT_EQ(::IsDlgButtonChecked(dlg, IDC_STEREO), BST_CHECKED);
    std::vector<COLORREF> again = PixelsOf(::GetDlgItem(dlg, IDC_STEREO));
    ASSERT_EQ(again.size(), first.size());
    size_t changed = 0;
    // Counts differing pixels; any nonzero count fails.
    for (size_t i = 0; i < first.size(); ++i) changed += first[i] != again[i] ? 1 : 0;
    EXPECT_EQ(changed, 0u) << "of " << first.size() << " pixels: the label was drawn over itself";
    QueueKey(VK_ESCAPE);
  });
  RunMainDialog(std::move(steps));
}

TEST_F(DesktopUseTest, ChoicesMadeInOneRunAreTheStartOfTheNext) {
  fs::path music = m_home / "Music";
  fs::create_directories(music);
  RunMainDialog({
      [&](HWND dlg) { QueueClick(::GetDlgItem(dlg, IDC_MONO)); },
      [&](HWND dlg) {
        ::SetFocus(::GetDlgItem(dlg, IDC_BIT_RATE));
        // The key moves the selection one entry down the list.
        QueueKey(VK_DOWN);  // "128" -> "160"
      },
      [&](HWND dlg) {
        ::SetFocus(::GetDlgItem(dlg, IDC_SAMPLE_RATE));
        QueueKey(VK_UP);  // "44.1" -> "32"
        // HOME is switched to Music only so that the folder browser opens there and Return chooses
        // it.
        setenv("HOME", music.c_str(), 1);  // where the folder browser opens
        QueueClick(::GetDlgItem(dlg, IDC_SAVE_DIR));
        QueueKey(VK_RETURN);
      },
      [&](HWND) { QueueKey(VK_ESCAPE); },
  });
  ASSERT_TRUE(fs::exists(SettingsFile()));
  fs::path second = fs::path(m_configHome) / "second";
  fs::create_directories(second / AfxGetApp()->m_pszProfileName);
  // The file is copied to a fresh config folder, since settings are read once per file. HOME is
  // then restored, so the second run can show Music only because the file remembered it.
  fs::copy_file(SettingsFile(), second / AfxGetApp()->m_pszProfileName / "settings.ini");
  UseConfigFolder(second);
  setenv("HOME", m_home.c_str(), 1);
  RunMainDialog({[&](HWND dlg) {
    EXPECT_EQ(::IsDlgButtonChecked(dlg, IDC_MONO), BST_CHECKED);
    EXPECT_EQ(::IsDlgButtonChecked(dlg, IDC_STEREO), BST_UNCHECKED);
    EXPECT_EQ(Selected(dlg, IDC_BIT_RATE), "160");
    EXPECT_EQ(Selected(dlg, IDC_SAMPLE_RATE), "32");
    EXPECT_EQ(TextOf(::GetDlgItem(dlg, IDC_SAVE_DIR_EDIT)), music.string() + "/");
    QueueKey(VK_ESCAPE);
  }});
}

TEST_F(DesktopUseTest, RememberedValuesThatNoLongerFitGiveTheDefaults) {
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"gone folder, unknown rates", "[ProfileStore]\nVersion=1\n[Choices]\nSaveFolder=/nonexistent/music/\n"
                                     "Channels=7\nBitRate=999\nSampleRate=44\n"},
      {"relative folder, no numbers", "[ProfileStore]\nVersion=1\n[Choices]\nSaveFolder=music/\nChannels=x\n"},
      {"damaged file", "[Choices\nSaveFolder=/\n\x01\xff"},
      {"someone else's file", "[Choices]\nSaveFolder=/\nChannels=1\nBitRate=64\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own numbered config folder, case1 to case4, so every run reads its file
    // anew.
    UseConfigFolder(fs::path(m_configHome) / ("case" + std::to_string(++n)));
    WriteSettings(c.file);
    RunMainDialog({[&](HWND dlg) {
      // Every case must fall back to the same defaults: the documents folder, stereo, 128 and
      // 44.1.
      EXPECT_EQ(TextOf(::GetDlgItem(dlg, IDC_SAVE_DIR_EDIT)), shell::DocumentsDirectory()) << c.what;
      EXPECT_EQ(::IsDlgButtonChecked(dlg, IDC_STEREO), BST_CHECKED) << c.what;
      EXPECT_EQ(Selected(dlg, IDC_BIT_RATE), "128") << c.what;
      EXPECT_EQ(Selected(dlg, IDC_SAMPLE_RATE), "44.1") << c.what;
      QueueKey(VK_ESCAPE);
    }});
  }
}

}  // namespace
}  // namespace uitest
