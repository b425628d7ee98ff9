// The skin button under real mouse and keyboard input: hover, press, focus, cursor and tooltip.
#include <cstring>
#include <functional>
#include <vector>

#include "platform/win/Desktop.h"
#include "skin_button_fixture.h"

namespace skintest {
namespace {

// What one step does. Move, Down and Up use the step's spot; the other acts ignore it.
enum class Act { Move, Down, Up, FocusAway, Disable, Deactivate };
// A is the centre of button A and AEdge its last inside pixel (39, 29). B is near B's top-left
// corner, and Off is a dialog point (150, 5) outside all three buttons.
enum class Spot { A, AEdge, B, Off };
enum class Holder { None, A, B };

// One action and the state expected after it: A's look, B's look, and which button holds the mouse
// capture (None means no window holds it).
struct Step {
  Act act;
  Spot spot;
  Look a;
  Look b;
  Holder capture;
};

class SkinButtonHoverTest : public SkinButtonTest {
 protected:
  POINT PointAt(Spot spot) {
    switch (spot) {
      case Spot::A: return ScreenPoint(m_a, 20, 15);
      case Spot::AEdge: return ScreenPoint(m_a, 39, 29);
      case Spot::B: return ScreenPoint(m_b, 3, 3);
      case Spot::Off: break;
    }
    return ScreenPoint(m_dialog, 150, 5);
  }

  // The trace adds the step index to any failure, and looks are compared by name so a mismatch
  // prints readable text.
  void Run(const std::vector<Step>& steps) {
    int index = 0;
    for (const Step& step : steps) {
      SCOPED_TRACE(testing::Message() << "step " << index++);
      const POINT pt = PointAt(step.spot);
      switch (step.act) {
        case Act::Move: MoveTo(pt); break;
        case Act::Down: LeftButton(true, pt); break;
        case Act::Up: LeftButton(false, pt); break;
        case Act::FocusAway: m_dialog.GetDlgItem(kOtherButton)->SetFocus(); break;
        case Act::Disable: m_a.EnableWindow(FALSE); break;
        case Act::Deactivate: win::DesktopActivateApp(false); break;
      }
      Pump();
      EXPECT_STREQ(LookName(LookOf(m_a)), LookName(step.a));
      EXPECT_STREQ(LookName(LookOf(m_b)), LookName(step.b));
      // Maps the Holder to a window handle; None expects GetCapture to return null.
      const HWND expected = step.capture == Holder::A ? m_a.m_hWnd : step.capture == Holder::B ? m_b.m_hWnd : nullptr;
      EXPECT_EQ(::GetCapture(), expected);
    }
  }
};

using L = Look;
using H = Holder;

// Hovering takes the capture, so the move off the button still reaches it; that move turns it
// normal and releases the capture.
TEST_F(SkinButtonHoverTest, EnterMoveAndLeave) {
  Run({{Act::Move, Spot::A, L::Hot, L::Normal, H::A},
       {Act::Move, Spot::AEdge, L::Hot, L::Normal, H::A},
       {Act::Move, Spot::Off, L::Normal, L::Normal, H::None}});
}

// The first move onto B is still delivered to A through A's capture, which ends A's hover. Only
// the second move reaches B and makes it hot.
TEST_F(SkinButtonHoverTest, StraightOntoTheNeighbour) {
  Run({{Act::Move, Spot::A, L::Hot, L::Normal, H::A},
       {Act::Move, Spot::B, L::Normal, L::Normal, H::None},
       {Act::Move, Spot::B, L::Normal, L::Hot, H::B}});
}

// Releasing the press gives up the capture while the look stays hot; the next move takes it again.
TEST_F(SkinButtonHoverTest, ClickLeavesTheButtonHotWithoutCapture) {
  Run({{Act::Move, Spot::A, L::Hot, L::Normal, H::A},
       {Act::Down, Spot::A, L::Pressed, L::Normal, H::A},
       {Act::Up, Spot::A, L::Hot, L::Normal, H::None},
       {Act::Move, Spot::A, L::Hot, L::Normal, H::A}});
  EXPECT_EQ(m_dialog.m_clicksA, 1);
}

// While pressed, the capture is kept off the button, and returning shows the pressed image again.
// The release inside counts as one click and leaves the normal image until the pointer moves.
TEST_F(SkinButtonHoverTest, PressDraggedOffTurnsColdAndKeepsTheCapture) {
  Run({{Act::Move, Spot::A, L::Hot, L::Normal, H::A},
       {Act::Down, Spot::A, L::Pressed, L::Normal, H::A},
       {Act::Move, Spot::Off, L::Normal, L::Normal, H::A},
       {Act::Move, Spot::A, L::Pressed, L::Normal, H::A},
       {Act::Up, Spot::A, L::Normal, L::Normal, H::None},
       {Act::Move, Spot::A, L::Hot, L::Normal, H::A}});
  EXPECT_EQ(m_dialog.m_clicksA, 1);
}

// A release outside the button gives no click.
TEST_F(SkinButtonHoverTest, PressReleasedOffTheButtonIsNoClick) {
  Run({{Act::Move, Spot::A, L::Hot, L::Normal, H::A},
       {Act::Down, Spot::A, L::Pressed, L::Normal, H::A},
       {Act::Move, Spot::Off, L::Normal, L::Normal, H::A},
       {Act::Up, Spot::Off, L::Normal, L::Normal, H::None}});
  EXPECT_EQ(m_dialog.m_clicksA, 0);
}

// A press that starts outside any button gives no hover, capture or click on A.
TEST_F(SkinButtonHoverTest, DragStartedElsewhereDoesNotLightTheButton) {
  Run({{Act::Down, Spot::Off, L::Normal, L::Normal, H::None},
       {Act::Move, Spot::A, L::Normal, L::Normal, H::None},
       {Act::Up, Spot::A, L::Normal, L::Normal, H::None}});
  EXPECT_EQ(m_dialog.m_clicksA, 0);
}

// Moving focus away from a hot button turns it normal but keeps the capture. It stays normal
// inside the button until the pointer leaves and comes back.
TEST_F(SkinButtonHoverTest, FocusLostWhileHotTurnsColdUntilThePointerComesBack) {
  m_a.SetFocus();
  Run({{Act::Move, Spot::A, L::Hot, L::Normal, H::A},
       {Act::FocusAway, Spot::A, L::Normal, L::Normal, H::A},
       {Act::Move, Spot::AEdge, L::Normal, L::Normal, H::A},
       {Act::Move, Spot::Off, L::Normal, L::Normal, H::None},
       {Act::Move, Spot::A, L::Hot, L::Normal, H::A}});
}

// Disabling also drops the capture, and later moves inside bring no hover.
TEST_F(SkinButtonHoverTest, DisablingAHotButtonShowsTheNormalImageAtOnce) {
  Run({{Act::Move, Spot::A, L::Hot, L::Normal, H::A},
       {Act::Disable, Spot::A, L::Normal, L::Normal, H::None},
       {Act::Move, Spot::AEdge, L::Normal, L::Normal, H::None}});
}

// While the application is inactive, hovering neither lights the button nor captures the mouse.
TEST_F(SkinButtonHoverTest, InactiveApplicationGetsNoHotState) {
  Run({{Act::Deactivate, Spot::Off, L::Normal, L::Normal, H::None},
       {Act::Move, Spot::A, L::Normal, L::Normal, H::None},
       {Act::Move, Spot::AEdge, L::Normal, L::Normal, H::None}});
}

// With a hot border, the corners show a raised edge while hot (highlight at top-left, shadow at
// bottom-right) and the reverse while pressed. Off the button they show the plain face.
TEST_F(SkinButtonHoverTest, HotBorderIsRaisedWhileHotAndSunkenWhilePressed) {
  m_a.SetHotBorder(TRUE);
  const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  const COLORREF faceTopLeft = FaceAt(m_a, 0, 0, m_dialog.m_base);
  const COLORREF faceBottomRight = FaceAt(m_a, 39, 29, m_dialog.m_base);
  struct Case {
    Act act;
    Spot spot;
    COLORREF topLeft, bottomRight;
  };
  const Case cases[] = {
      {Act::Move, Spot::A, light, shadow},
      {Act::Down, Spot::A, shadow, light},
      {Act::Up, Spot::A, light, shadow},
      {Act::Move, Spot::A, light, shadow},
      {Act::Move, Spot::Off, faceTopLeft, faceBottomRight},
  };
  for (const Case& c : cases) {
    // MoveTo and LeftButton already pump, so the corners can be read straight after.
    if (c.act == Act::Move) MoveTo(PointAt(c.spot));
    if (c.act == Act::Down || c.act == Act::Up) LeftButton(c.act == Act::Down, PointAt(c.spot));
    EXPECT_EQ(ButtonPixel(m_a, 0, 0), c.topLeft);
    EXPECT_EQ(ButtonPixel(m_a, 39, 29), c.bottomRight);
  }
}

// The clock advances 50 ms after each event, so the second press comes 100 ms after the first. The
// button must still report two clicks and no double click.
TEST_F(SkinButtonTest, DoubleClickGivesTwoClickNotifications) {
  const POINT pt = ScreenPoint(m_a, 20, 15);
  MoveTo(pt);
  for (int press = 0; press < 2; ++press) {
    LeftButton(true, pt);
    win::DesktopAdvanceClock(50);
    LeftButton(false, pt);
    win::DesktopAdvanceClock(50);
  }
  EXPECT_EQ(m_dialog.m_clicksA, 2);
  EXPECT_EQ(m_dialog.m_doubleClicksA, 0);
}

// The pointer is not over the button, so the space release leaves the normal image, with one
// click.
TEST_F(SkinButtonTest, SpaceKeyPressShowsThePressedImage) {
  m_a.SetFocus();
  win::DesktopKey(VK_SPACE, true);
  Pump();
  EXPECT_STREQ(LookName(LookOf(m_a)), "pressed");
  win::DesktopKey(VK_SPACE, false);
  Pump();
  EXPECT_STREQ(LookName(LookOf(m_a)), "normal");
  EXPECT_EQ(m_dialog.m_clicksA, 1);
}

// The dialog is asked for the button's control colour, and the expected answer is the stock
// NULL_BRUSH.
TEST_F(SkinButtonTest, ButtonAnswersItsControlColourWithTheHollowBrush) {
  HDC hdc = ::GetDC(m_a.m_hWnd);
  const LRESULT brush = m_dialog.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(hdc),
                                             reinterpret_cast<LPARAM>(m_a.m_hWnd));
  ::ReleaseDC(m_a.m_hWnd, hdc);
  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), ::GetStockObject(NULL_BRUSH));
}

TEST_F(SkinButtonTest, HoverCursor) {
  struct Case {
    UINT secondId;
    BOOL result;
    bool hand;
  };
  // Each case first sets a valid cursor, then a second one. A second valid id keeps a non-arrow
  // cursor, and 0 succeeds but leaves the arrow. A missing id fails, and the arrow is still
  // expected, not the first cursor.
  const Case cases[] = {{kCursorId, TRUE, true}, {0, TRUE, false}, {kMissingId, FALSE, false}};
  const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cursor " << c.secondId);
    ASSERT_TRUE(m_a.SetHoverCursor(kCursorId));
    EXPECT_EQ(m_a.SetHoverCursor(c.secondId), c.result);
    MoveTo(ScreenPoint(m_a, 20, 15));
    const HCURSOR shown = ::GetCursor();
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(shown != arrow, c.hand);
    // The move that leaves the button still goes to it through the capture; the next one asks the
    // dialog for its cursor.
    MoveTo(ScreenPoint(m_dialog, 150, 5));
    MoveTo(ScreenPoint(m_dialog, 151, 5));
    EXPECT_EQ(::GetCursor(), arrow);
  }
}

// The tooltip window that holds tool 1 of `button`, if any.
HWND TipOf(HWND button) {
  // Walks the top-level windows in z-order. Among tooltip windows, TTM_GETTOOLINFO is non-zero
  // only for the one holding tool 1 of `button`.
  for (HWND h = ::GetTopWindow(nullptr); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
    char cls[64] = {};
    ::GetClassName(h, cls, sizeof(cls));
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = button;
    ti.uId = 1;
    if (std::strcmp(cls, TOOLTIPS_CLASS) == 0 && ::SendMessage(h, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&ti))) {
      return h;
    }
  }
  return nullptr;
}

bool TipVisible(HWND button) {
  HWND tip = TipOf(button);
  return tip != nullptr && ::IsWindowVisible(tip);
}

TEST_F(SkinButtonTest, TipShowsAfterTheDelayOnlyWhileTheApplicationIsActive) {
  m_a.SetTipText("Play", TRUE);
  ASSERT_NE(TipOf(m_a.m_hWnd), nullptr);
  // The tip's maximum width is expected to be 400 pixels.
  EXPECT_EQ(::SendMessage(TipOf(m_a.m_hWnd), TTM_GETMAXTIPWIDTH, 0, 0), 400);
  for (bool active : {true, false}) {
    SCOPED_TRACE(active ? "active" : "inactive");
    win::DesktopActivateApp(active);
    // Two moves inside the button, then 1000 ms on the clock, before the tip is checked.
    MoveTo(ScreenPoint(m_a, 20, 15));
    MoveTo(ScreenPoint(m_a, 21, 15));
    win::DesktopAdvanceClock(1000);
    Pump();
    EXPECT_EQ(TipVisible(m_a.m_hWnd), active);
    EXPECT_STREQ(LookName(LookOf(m_a)), active ? "hot" : "normal");
    // Leaving and letting the clock run hides the tip and ends the hover before the next round.
    MoveTo(ScreenPoint(m_dialog, 150, 5));
    win::DesktopAdvanceClock(1000);
    Pump();
  }
}

TEST_F(SkinButtonTest, SecondTipTextKeepsTheFirstRectangle) {
  // The tool rectangle is taken while A is 40 x 30; widening A to 80 afterwards must not change
  // it.
  m_a.SetTipText("first", TRUE);
  PlaceButton(m_a, 10, 10, 80, 30);
  m_a.SetTipText("second", FALSE);
  m_a.SetTipText(nullptr, TRUE);  // ignored: the tip stays inactive
  MoveTo(ScreenPoint(m_a, 20, 15));
  win::DesktopAdvanceClock(1000);
  Pump();
  EXPECT_FALSE(TipVisible(m_a.m_hWnd));
  MoveTo(ScreenPoint(m_dialog, 150, 5));

  m_a.SetTipText("second", TRUE);
  // x = 60 lies inside the widened button but past the 40-pixel rectangle, so no tip shows there.
  MoveTo(ScreenPoint(m_a, 60, 15));  // inside the button, outside the registered rectangle
  MoveTo(ScreenPoint(m_a, 61, 15));
  win::DesktopAdvanceClock(1000);
  Pump();
  EXPECT_FALSE(TipVisible(m_a.m_hWnd));
  MoveTo(ScreenPoint(m_a, 20, 15));
  win::DesktopAdvanceClock(1000);
  Pump();
  EXPECT_TRUE(TipVisible(m_a.m_hWnd));
  HWND tip = TipOf(m_a.m_hWnd);
  ASSERT_NE(tip, nullptr);

  char text[80] = {};
  TOOLINFO ti{};
  ti.cbSize = sizeof(ti);
  ti.hwnd = m_a.m_hWnd;
  ti.uId = 1;
  ti.lpszText = text;
  ASSERT_TRUE(::SendMessage(tip, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&ti)));
  // The rectangle keeps the first size even though A is now 80 wide.
  EXPECT_EQ(ti.rect.right - ti.rect.left, 40);
  EXPECT_EQ(ti.rect.bottom - ti.rect.top, 30);
  ::SendMessage(tip, TTM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(&ti));
  EXPECT_STREQ(text, "second");
  // Repeated SetTipText calls update one tool and never add a second.
  EXPECT_EQ(::SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(SkinButtonTest, OnlyTheButtonWithTheKeyboardFocusShowsTheDottedMark) {
  const BYTE base = m_dialog.m_base;
  // Every other pixel of an outline 2 pixels inside the 40 x 30 button is inverted; the pixels between
  // them and the inside stay as they were.
  auto marked = [&](CWnd& button) {
    // Inverted means each colour channel is flipped: face XOR 0xFFFFFF.
    auto inverted = [&](int x, int y) { return ButtonPixel(button, x, y) == (FaceAt(button, x, y, base) ^ 0xFFFFFF); };
    auto untouched = [&](int x, int y) { return ButtonPixel(button, x, y) == FaceAt(button, x, y, base); };
    EXPECT_TRUE(untouched(3, 2) && untouched(1, 1) && untouched(5, 5)) << "not a dotted outline";
    // These points come from all four sides of the outline running from (2, 2) to (37, 27). All of
    // them lie outside the image area (10, 10)-(29, 19), so only the face or the mark can be
    // there.
    return inverted(2, 2) && inverted(36, 2) && inverted(2, 26) && inverted(37, 4) && inverted(4, 27);
  };
  CWnd* pOther = m_dialog.GetDlgItem(kOtherButton);
  struct Step {
    const char* what;
    std::function<void()> act;
    bool a, b;
  } steps[] = {
      {"focus on A", [&] { m_a.SetFocus(); }, true, false},
      {"Tab to B", [&] { win::DesktopKey(VK_TAB, true); win::DesktopKey(VK_TAB, false); }, false, true},
      {"repainted", [&] { RepaintAll(); }, false, true},
      {"pressed and released with the mouse", [&] {
         // A mouse press and release moves the focus to A. The pointer is then taken far from the
         // buttons, so no hover image changes the pixels read.
         LeftButton(true, ScreenPoint(m_a, 5, 5));
         LeftButton(false, ScreenPoint(m_a, 5, 5));
         MoveTo(ScreenPoint(m_dialog, 190, 90));
       }, true, false},
      {"application inactive", [&] { win::DesktopActivateApp(false); }, false, false},
      {"active again", [&] { win::DesktopActivateApp(true); }, true, false},
      {"focus on another control", [&] { pOther->SetFocus(); }, false, false},
  };
  // Each step's action is pumped before both buttons are checked; the step's text names the
  // failing step.
  for (const Step& step : steps) {
    step.act();
    Pump();
    EXPECT_EQ(marked(m_a), step.a) << step.what;
    EXPECT_EQ(marked(m_b), step.b) << step.what;
  }
}

}  // namespace
}  // namespace skintest
