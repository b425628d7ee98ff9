// Every basic control asks its parent for colours with the right message and paints with the answer;
// a hollow brush leaves the parent's pixels.
#include <algorithm>

#include "tests/win/dialog_fixture.h"

namespace dlgtest {
namespace {

// One control to build, the WM_CTLCOLOR message it must send its parent, and a pixel where its
// background shows.
struct ColorCase {
  const char* name;
  const char* className;
  const char* text;
  DWORD style;
  UINT expectedMessage;
  POINT probe;  // a client point the background shows through; x < 0 counts from the right
  // False for the push button, whose case checks only the message sent and not the pixel.
  bool probeUsesBrush;
};

const ColorCase kCases[] = {
    {"push button", "button", "OK", BS_PUSHBUTTON, WM_CTLCOLORBTN, {0, 0}, false},
    {"check box", "button", "C", BS_AUTOCHECKBOX, WM_CTLCOLORSTATIC, {-2, 1}, true},
    {"radio button", "button", "R", BS_AUTORADIOBUTTON, WM_CTLCOLORSTATIC, {-2, 1}, true},
    {"group box caption", "button", "Group", BS_GROUPBOX, WM_CTLCOLORSTATIC, {8, 3}, true},
    {"static text", "static", "T", SS_LEFT, WM_CTLCOLORSTATIC, {-2, 1}, true},
    {"edit", "edit", "e", ES_AUTOHSCROLL, WM_CTLCOLOREDIT, {-2, 1}, true},
    {"read-only edit", "edit", "e", ES_READONLY, WM_CTLCOLORSTATIC, {-2, 1}, true},
};

TEST_F(DialogTest, ControlsAskTheirParentForColoursAndPaintWithTheAnswer) {
  const COLORREF answer = RGB(200, 30, 40);
  HBRUSH solid = CreateSolidBrush(answer);
  HBRUSH hollow = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  for (const ColorCase& c : kCases) {
    SCOPED_TRACE(c.name);
    HWND ctl = createChild(c.className, c.text, c.style, {20, 20, 120, 44});
    RECT client;
    GetClientRect(ctl, &client);
    // A negative x is taken from the right edge: with client.right 100, {-2, 1} becomes (98, 1).
    POINT probe{c.probe.x < 0 ? client.right + c.probe.x : c.probe.x, c.probe.y};

    // Clearing the request log before the repaint means the checks below see only this repaint's
    // messages.
    TheLog().colorRequests.clear();
    TheLog().answerBrush = solid;
    InvalidateRect(ctl, nullptr, TRUE);
    COLORREF withBrush = PixelAt(ctl, probe);
    ASSERT_FALSE(TheLog().colorRequests.empty());
    // Every request must be the expected message: a read-only edit, for example, must ask with
    // WM_CTLCOLORSTATIC, not WM_CTLCOLOREDIT.
    EXPECT_TRUE(std::all_of(TheLog().colorRequests.begin(), TheLog().colorRequests.end(),
                            [&](UINT m) { return m == c.expectedMessage; }));
    if (c.probeUsesBrush) {
      EXPECT_EQ(withBrush, answer);
    }

    TheLog().answerBrush = hollow;
    // Repainting the host with erase lays its background down again, and the hollow brush must
    // then leave kHostColor at the probe.
    InvalidateRect(host_, nullptr, TRUE);
    if (c.probeUsesBrush) {
      EXPECT_EQ(PixelAt(ctl, probe), kHostColor);
    }
    DestroyWindow(ctl);
  }
  // Reset before the brush is deleted, so no later paint is answered with a deleted brush.
  TheLog().answerBrush = nullptr;
  DeleteObject(solid);
}

// Timers set the same text many times a second: only a change repaints.
TEST_F(DialogTest, StaticTextRepaintsOnlyWhenTheTextChanges) {
  HWND text = createChild("static", "00:01", SS_LEFT, {20, 20, 200, 60});
  // UpdateWindow empties the update region, so GetUpdateRect below reports only what SetWindowText
  // caused.
  UpdateWindow(text);
  RECT dirty;
  SetWindowText(text, "00:01");
  EXPECT_FALSE(GetUpdateRect(text, &dirty, FALSE));
  SetWindowText(text, "00:02");
  EXPECT_TRUE(GetUpdateRect(text, &dirty, FALSE));
  UpdateWindow(text);
  // Setting an empty text still counts as a change and must invalidate.
  SetWindowText(text, "");
  EXPECT_TRUE(GetUpdateRect(text, &dirty, FALSE));
  DestroyWindow(text);
}

TEST_F(DialogTest, DisabledStaticTextIsGrey) {
  HWND text = createChild("static", "IIII", SS_LEFT, {20, 20, 200, 60});
  // Large bold letters, so that their stems have pixels of the exact text colour.
  HFONT big = CreateFont(-40, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Liberation Sans");
  SendMessage(text, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  // A white background keeps the background pixels apart from both text colours.
  TheLog().answerBrush = white;
  auto colours = [&] {
    std::vector<COLORREF> seen;
    InvalidateRect(text, nullptr, TRUE);
    UpdateWindow(text);
    HDC hdc = GetDC(text);
    // The 80 by 40 pixel area covers the large letters' stems.
    for (int x = 0; x < 80; ++x)
      for (int y = 0; y < 40; ++y) seen.push_back(GetPixel(hdc, x, y));
    ReleaseDC(text, hdc);
    return seen;
  };
  auto has = [](const std::vector<COLORREF>& seen, COLORREF c) {
    return std::find(seen.begin(), seen.end(), c) != seen.end();
  };
  std::vector<COLORREF> enabled = colours();
  EXPECT_FALSE(has(enabled, GetSysColor(COLOR_GRAYTEXT)));
  EnableWindow(text, FALSE);
  std::vector<COLORREF> disabled = colours();
  EXPECT_TRUE(has(disabled, GetSysColor(COLOR_GRAYTEXT)));
  // The disabled text must use COLOR_GRAYTEXT instead of the colour the parent answers with.
  EXPECT_FALSE(has(disabled, RGB(1, 2, 3)));  // the parent's text colour
  EXPECT_TRUE(has(enabled, RGB(1, 2, 3)));
  TheLog().answerBrush = nullptr;
  DestroyWindow(text);
  DeleteObject(big);
}

}  // namespace
}  // namespace dlgtest
