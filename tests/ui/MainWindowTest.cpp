// The main window as the user meets it: its start state, how it closes, its skin, the About box and
// the checks of Extract Now.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "res/resource.h"

namespace uitest {
namespace {

// Pure white as GetPixel reports it; the texts that are not drawn on the skin must cover more than
// half of their area with this colour.
constexpr COLORREF kWhite = RGB(255, 255, 255);

using MainWindowTest = MainDialogTest;

// All start-state checks run in one step against the freshly shown dialog, which Esc then closes
// so that RunMainDialog can return.
TEST_F(MainWindowTest, StartsWithItsDefaultChoicesAndTheTrackbarFocused) {
  RunMainDialog({[](HWND dlg) {
    EXPECT_EQ(TextOf(dlg), "Velmora");
    RECT client;
    ::GetClientRect(dlg, &client);
    // The client area must be exactly 716 by 392 pixels; the probe strip in the erase test below
    // ends at these very edges, x 716 and y 392.
    EXPECT_EQ(client.right - client.left, 716);
    EXPECT_EQ(client.bottom - client.top, 392);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg, IDC_POSITION_SLIDER));

    // The lists are sorted as text, so "128" and "44.1" are not where the template added them.
    struct List {
      int id;
      std::vector<std::string> items;
      int selected;
    } lists[] = {
        {IDC_BIT_RATE, {"112", "128", "160", "192", "224", "256", "320", "64", "80", "96"}, 1},
        {IDC_SAMPLE_RATE, {"16", "22.05", "24", "32", "44.1", "48"}, 4},
    };
    for (const List& list : lists) {
      HWND combo = ::GetDlgItem(dlg, list.id);
      std::vector<std::string> items;
      // CB_GETCOUNT is sent again on each pass, so an empty combo gives an empty vector and fails
      // the comparison below.
      for (LRESULT i = 0; i < ::SendMessage(combo, CB_GETCOUNT, 0, 0); ++i) {
        // A 32-byte buffer is enough for the short rate strings expected here.
        char text[32] = {};
        ::SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
      }
      EXPECT_EQ(items, list.items) << list.id;
      // The index counts in the sorted order: 1 is "128" among the bit rates and 4 is "44.1" among
      // the sample rates.
      EXPECT_EQ(::SendMessage(combo, CB_GETCURSEL, 0, 0), list.selected) << list.id;
      // The combo's own text must show the selected item, so the selection is also visible and not
      // only set.
      EXPECT_EQ(TextOf(combo), list.items[static_cast<size_t>(list.selected)]) << list.id;
    }

    struct Check {
      int id;
      UINT state;
    } checks[] = {{IDC_FORMAT_MP3, BST_CHECKED}, {IDC_STEREO, BST_CHECKED}, {IDC_MONO, BST_UNCHECKED}};
    for (const Check& c : checks) EXPECT_EQ(::IsDlgButtonChecked(dlg, c.id), c.state) << c.id;

    // This loop needs the IDs from IDC_PLAY to IDC_SEEK_END to be contiguous; every control in
    // that range must start disabled while no file is open.
    for (int id = IDC_PLAY; id <= IDC_SEEK_END; ++id) EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg, id))) << id;
    // These stay enabled without a file, so marking and Extract Now can be pressed and answer with
    // message boxes, as the Extract Now test below relies on.
    for (int id : {IDC_MARK_START, IDC_MARK_END, IDC_EXTRACT, IDC_OPEN_FILE, IDC_SAVE_DIR, IDC_HELP_BUTTON, IDC_HOMEPAGE})
      EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg, id))) << id;
    for (int id : {IDC_POSITION_TEXT, IDC_DURATION_TEXT}) EXPECT_EQ(TextOf(::GetDlgItem(dlg, id)), "00:00:00.000");
    QueueKey(VK_ESCAPE);
  }});
}

// Enter is queued first, and the next step must still receive the same main window; only then does
// each case close it, and both ways must return IDCANCEL and destroy the window.
TEST_F(MainWindowTest, EnterKeepsItOpenWhileEscAndTheCloseBoxEndIt) {
  struct Case {
    const char* how;
    std::function<void(HWND dlg)> close;
  } cases[] = {
      {"Esc", [](HWND) { QueueKey(VK_ESCAPE); }},
      {"close box",
       [](HWND dlg) {
         // The clock moves past the double-click time so this click cannot pair with an earlier
         // click into a double click.
         win::DesktopAdvanceClock(::GetDoubleClickTime() + 100);
         QueueClickAt(CloseBoxPoint(dlg));
       }},
  };
  for (const Case& c : cases) {
    // The first step stores the handle so that the second step can tell whether Enter ended the
    // main window.
    HWND main = nullptr;
    INT_PTR result = RunMainDialog({
        [&](HWND dlg) {
          main = dlg;
          QueueKey(VK_RETURN);
        },
        [&](HWND dlg) {
          EXPECT_EQ(dlg, main) << "Enter ended the main window";
          c.close(dlg);
        },
    });
    EXPECT_EQ(result, IDCANCEL) << c.how;
    EXPECT_FALSE(::IsWindow(main)) << c.how;
  }
}

TEST_F(MainWindowTest, OutputFormatOptionsShowTheSkinAndOtherTextsSitOnWhite) {
  RunMainDialog({[](HWND dlg) {
    // Under each control the dialog's surface is painted with a marker, then only the control
    // repaints: one drawn on the skin puts the skin back under its text (never its own earlier
    // drawing), one on white covers it with white.
    constexpr COLORREF kMarker = RGB(1, 2, 3);
    ResourceBitmap background(IDB_MAIN_BACKGROUND);
    struct Text {
      HWND hwnd;
      bool onSkin;
    } texts[] = {
        {::GetDlgItem(dlg, IDC_FORMAT_MP3), true},     {::GetDlgItem(dlg, IDC_MONO), true},
        {::GetDlgItem(dlg, IDC_STEREO), true},         {::GetDlgItem(dlg, IDC_CHANNELS_LABEL), true},
        {::GetDlgItem(dlg, IDC_BIT_RATE_LABEL), true}, {::GetDlgItem(dlg, IDC_SAMPLE_RATE_LABEL), true},
        {::GetDlgItem(dlg, IDC_POSITION_TEXT), false}, {::GetDlgItem(dlg, IDC_DURATION_TEXT), false},
        {ChildWithText(dlg, "Duration:"), false},      {ChildWithText(dlg, "Source File:"), false},
    };
    for (const Text& t : texts) {
      ASSERT_NE(t.hwnd, nullptr);
      ::UpdateWindow(dlg);
      // The control's rectangle in dialog coordinates, so the marker fill and the skin lookup both
      // use the dialog's surface.
      RECT inDialog = RectIn(t.hwnd, dlg);
      HDC hdc = ::GetDC(dlg);
      HBRUSH marker = ::CreateSolidBrush(kMarker);
      ::FillRect(hdc, &inDialog, marker);
      ::DeleteObject(marker);
      ::ReleaseDC(dlg, hdc);
      ::InvalidateRect(t.hwnd, nullptr, TRUE);
      RECT rc;
      ::GetClientRect(t.hwnd, &rc);
      // The shares cover the control's whole client rectangle; the 0.5 bound leaves room for the
      // glyphs of its text, which are neither marker, white nor skin.
      double marked = ShareOfPixels(t.hwnd, rc, [](int, int, COLORREF c) { return c == kMarker; });
      double white = ShareOfPixels(t.hwnd, rc, [](int, int, COLORREF c) { return c == kWhite; });
      double skin = ShareOfPixels(t.hwnd, rc, [&](int x, int y, COLORREF c) {
        // x and y are the control's client coordinates; adding the rectangle's corner maps them
        // onto the bitmap, so pixel (2,3) of a control at (100,50) is compared with bitmap pixel
        // (102,53).
        return c == background.At(inDialog.left + x, inDialog.top + y);
      });
      if (t.onSkin) {
        EXPECT_EQ(marked, 0.0) << TextOf(t.hwnd) << " keeps what was drawn before it";
        EXPECT_GT(skin, 0.5) << TextOf(t.hwnd) << " does not show the skin behind its text";
      } else {
        EXPECT_EQ(marked, 0.0) << TextOf(t.hwnd) << " leaves the skin behind its text";
        EXPECT_GT(white, 0.5) << TextOf(t.hwnd);
      }
    }
    ::InvalidateRect(dlg, nullptr, TRUE);
    QueueKey(VK_ESCAPE);
  }});
}

// The dialog's erase must paint the skin across its surface but leave the picture control's
// rectangle untouched, even with that control hidden.
TEST_F(MainWindowTest, ErasingTheWindowLeavesThePictureArea) {
  RunMainDialog({[](HWND dlg) {
    constexpr COLORREF kMarker = RGB(1, 2, 3);
    ResourceBitmap background(IDB_MAIN_BACKGROUND);
    HWND picture = ::GetDlgItem(dlg, IDC_VIDEO_PICTURE);
    RECT rcPicture = RectIn(picture, dlg);
    RECT rcProbe{400, 387, 716, 392};  // background outside every control
    // With the picture hidden nothing but the dialog's own erase could paint over the marker.
    ::ShowWindow(picture, SW_HIDE);
    ::UpdateWindow(dlg);
    HDC hdc = ::GetDC(dlg);
    HBRUSH marker = ::CreateSolidBrush(kMarker);
    ::FillRect(hdc, &rcPicture, marker);
    ::FillRect(hdc, &rcProbe, marker);
    ::DeleteObject(marker);
    ::ReleaseDC(dlg, hdc);

    ::InvalidateRect(dlg, nullptr, TRUE);
    auto isMarker = [](int, int, COLORREF c) { return c == kMarker; };
    auto isSkin = [&](int x, int y, COLORREF c) { return c == background.At(x, y); };
    // The probe turning back into skin proves the erase ran, so the marker surviving in the
    // picture area below shows the erase skips it.
    EXPECT_GT(ShareOfPixels(dlg, rcProbe, isSkin), 0.99) << "the erase did not run";
    EXPECT_GT(ShareOfPixels(dlg, rcPicture, isMarker), 0.99);
    ::ShowWindow(picture, SW_SHOW);
    QueueKey(VK_ESCAPE);
  }});
}

TEST_F(MainWindowTest, SystemCommandsOfTheAboutItemOpenTheAboutBox) {
  // NotOpened marks a command that must open nothing, so no closing step is added for it.
  enum class Close { Enter, Esc, CloseBox, NotOpened };
  struct Case {
    UINT command;
    Close close;
  } cases[] = {
      {0x0010, Close::Enter}, {0x0013, Close::Esc}, {0x001F, Close::CloseBox}, {0x0020, Close::NotOpened},
  };
  HWND main = nullptr;
  HWND about = nullptr;
  // The first step only records the main window, which every later step compares against.
  std::vector<Step> steps{[&](HWND dlg) { main = dlg; }};
  for (const Case& c : cases) {
    // The case is copied into each step, while main and about are shared by reference, so a later
    // step sees the handle an earlier one stored.
    steps.push_back([&, c](HWND dlg) {
      EXPECT_EQ(dlg, main);
      ::PostMessage(dlg, WM_SYSCOMMAND, c.command, 0);
    });
    if (c.close != Close::NotOpened) {
      steps.push_back([&, c](HWND dlg) {
        about = dlg;
        EXPECT_NE(dlg, main) << std::hex << c.command << ": no About box";
        EXPECT_NE(TextOf(dlg).find("Velmora"), std::string::npos) << TextOf(dlg);
        EXPECT_NE(TextOf(dlg), TextOf(main));
        EXPECT_FALSE(::IsWindowEnabled(main)) << "the About box is modal to the main window";
        // The clock moves past the double-click time so the close-box click of one case cannot
        // pair with a click of another into a double click.
        win::DesktopAdvanceClock(::GetDoubleClickTime() + 100);
        if (c.close == Close::Enter) QueueKey(VK_RETURN);
        if (c.close == Close::Esc) QueueKey(VK_ESCAPE);
        if (c.close == Close::CloseBox) QueueClickAt(CloseBoxPoint(dlg));
      });
    }
    steps.push_back([&, c](HWND dlg) {
      EXPECT_EQ(dlg, main) << std::hex << c.command;
      EXPECT_TRUE(::IsWindowEnabled(main));
      // about stays null for the NotOpened case, so only an opened box is checked for destruction;
      // resetting it keeps the next case from checking an old handle.
      if (about != nullptr) {
        EXPECT_FALSE(::IsWindow(about));
      }
      about = nullptr;
    });
  }
  steps.push_back([](HWND) { QueueKey(VK_ESCAPE); });
  EXPECT_EQ(RunMainDialog(std::move(steps)), IDCANCEL);
}

// A message box of the application: its caption is the application's name; Enter closes it.
Step ExpectMessageBox(HWND& main, const char* text) {
  // main is captured by reference because the steps are built while it is still null; the test's
  // first step fills it in before this step runs.
  return [&main, text](HWND box) {
    EXPECT_NE(box, main) << "no message box for \"" << text << "\"";
    EXPECT_EQ(TextOf(box), AfxGetAppName());
    EXPECT_NE(StaticTexts(box).find(text), std::string::npos) << StaticTexts(box);
    QueueKey(VK_RETURN);
  };
}

// The step clicks the control with this ID inside whichever window the step receives.
Step Click(int id) {
  return [id](HWND dlg) { QueueClick(::GetDlgItem(dlg, id)); };
}

// Extract Now must answer "Not Mark point" until Mark Start and then Mark End leave a band whose
// start lies below its end; only then does it look for a source file and answer "Not Video File".
TEST_F(MainWindowTest, ExtractNowWantsAFinishedBandFirstThenAFile) {
  HWND main = nullptr;
  // The slider is looked up at each call because main is only set once the first step runs.
  auto slider = [&main] { return ::GetDlgItem(main, IDC_POSITION_SLIDER); };
  auto backInMain = [&main](HWND dlg) { EXPECT_EQ(dlg, main) << "a message box stayed open"; };
  // The band as the trackbar reports it when the slider sits at its start.
  auto thumbReleasedHere = [&](HWND dlg) {
    ::SendMessage(dlg, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 0), reinterpret_cast<LPARAM>(slider()));
  };
  // End moves the thumb to the maximum and Left moves it back one step, so after Mark Start at 0
  // the band spans from 0 to near the end.
  auto keysOnSlider = [&](HWND) {
    ::SetFocus(slider());
    QueueKey(VK_END);
    QueueKey(VK_LEFT);
  };
  std::vector<Step> steps{
      [&](HWND dlg) { main = dlg; },
      // Nothing marked yet.
      Click(IDC_EXTRACT), ExpectMessageBox(main, "Not Mark point"), backInMain,
      // Still marking: Mark End not pressed.
      Click(IDC_MARK_START), Click(IDC_EXTRACT), ExpectMessageBox(main, "Not Mark point"), backInMain,
      // Marked without anything moving: the band stayed cleared.
      Click(IDC_MARK_END), Click(IDC_EXTRACT), ExpectMessageBox(main, "Not Mark point"), backInMain,
      // A band from 0 to 0.
      Click(IDC_MARK_START), thumbReleasedHere, Click(IDC_MARK_END),
      [&](HWND) {
        // Start and end are both 0: a band of zero width, which Extract Now must still refuse.
        EXPECT_EQ(::SendMessage(slider(), TBM_GETSELSTART, 0, 0), 0);
        EXPECT_EQ(::SendMessage(slider(), TBM_GETSELEND, 0, 0), 0);
      },
      Click(IDC_EXTRACT), ExpectMessageBox(main, "Not Mark point"), backInMain,
      // A real band drawn by scrolling, Mark End still to come.
      Click(IDC_MARK_START), keysOnSlider,
      [&](HWND) {
        EXPECT_LT(::SendMessage(slider(), TBM_GETSELSTART, 0, 0), ::SendMessage(slider(), TBM_GETSELEND, 0, 0));
      },
      Click(IDC_EXTRACT), ExpectMessageBox(main, "Not Mark point"), backInMain,
      // Marked, but no file chosen.
      Click(IDC_MARK_END), Click(IDC_EXTRACT), ExpectMessageBox(main, "Not Video File"), backInMain,
      [](HWND) { QueueKey(VK_ESCAPE); },
  };
  EXPECT_EQ(RunMainDialog(std::move(steps)), IDCANCEL);
}

TEST_F(MainWindowTest, ScrollingBeforeAnyFileStartsNoTimer) {
  RunMainDialog({
      [](HWND dlg) {
        ::SetFocus(::GetDlgItem(dlg, IDC_POSITION_SLIDER));
        QueueKey(VK_END);
        QueueKey(VK_PRIOR);
        QueueKey(VK_LEFT);
      },
      [](HWND dlg) {
        HWND slider = ::GetDlgItem(dlg, IDC_POSITION_SLIDER);
        EXPECT_GT(::SendMessage(slider, TBM_GETPOS, 0, 0), 0) << "the keys did not reach the slider";
        // KillTimer returns FALSE when the window has no timer with this ID, so FALSE shows none
        // was started; a running timer would also be stopped by this call.
        EXPECT_FALSE(::KillTimer(dlg, 50)) << "a position timer runs without a file";
        // Advancing the clock lets any timer that was set fire before the next step reads the
        // position text.
        win::DesktopAdvanceClock(100);
      },
      [](HWND dlg) {
        EXPECT_EQ(TextOf(::GetDlgItem(dlg, IDC_POSITION_TEXT)), "00:00:00.000");
        QueueKey(VK_ESCAPE);
      },
  });
}

}  // namespace
}  // namespace uitest
