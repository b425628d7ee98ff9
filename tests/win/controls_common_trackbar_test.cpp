// Trackbar: notifications for dragging, channel clicks and keys; messages, clamping and the band.
#include <algorithm>

#include "tests/win/controls_common_fixture.h"

namespace ctltest {
namespace {

class TrackbarTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The range is left at the default 0..100, as the clamping steps below show;
    // TBS_ENABLESELRANGE lets the band be drawn.
    bar_ = createChild(TRACKBAR_CLASS, TBS_NOTICKS | TBS_ENABLESELRANGE | WS_TABSTOP, 10, 10, 300, 30);
    ASSERT_NE(bar_, nullptr);
  }

  RECT thumbRect() const {
    RECT rc{};
    SendMessage(bar_, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&rc));
    return rc;
  }
  RECT channelRect() const {
    RECT rc{};
    SendMessage(bar_, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&rc));
    return rc;
  }
  LRESULT pos() const { return SendMessage(bar_, TBM_GETPOS, 0, 0); }
  void setPos(int p) { SendMessage(bar_, TBM_SETPOS, TRUE, p); }

  // The notification codes in the order they were logged.
  static std::vector<WORD> Codes() {
    std::vector<WORD> codes;
    for (const Notification& n : log()) codes.push_back(n.code);
    return codes;
  }

  HWND bar_ = nullptr;
};

TEST_F(TrackbarTest, DragSendsThumbTrackThenThumbPositionThenEndTrack) {
  POINT at = Centre(thumbRect());
  Press(bar_, at, true);
  // Three moves of 30 pixels each give three TB_THUMBTRACK notifications.
  for (int step = 1; step <= 3; ++step) MoveTo(bar_, POINT{at.x + 30 * step, at.y});
  Press(bar_, POINT{at.x + 90, at.y}, false);

  EXPECT_EQ(Codes(), (std::vector<WORD>{TB_THUMBTRACK, TB_THUMBTRACK, TB_THUMBTRACK, TB_THUMBPOSITION, TB_ENDTRACK}));
  EXPECT_GT(pos(), 25);
  for (const Notification& n : log()) {
    EXPECT_EQ(n.message, static_cast<UINT>(WM_HSCROLL));
    // The position carried in the notification must match the control's position at that moment,
    // except TB_ENDTRACK, which carries 0.
    EXPECT_EQ(n.pos, n.code == TB_ENDTRACK ? 0 : n.posNow) << "code " << n.code;
  }
  // Entry 3 is TB_THUMBPOSITION, which reports the final position.
  EXPECT_EQ(log()[3].posNow, pos());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TrackbarTest, HeldChannelClickPagesTowardsThePointerUntilTheThumbArrives) {
  struct Case {
    int start;
    bool rightEnd;
    // From 0 with a page of 20: the press pages to 20, then four repeats reach 100 and stop.
    std::vector<LRESULT> positions;  // after the press, then after each repeat
    WORD code;
  };
  const Case cases[] = {
      {0, true, {20, 40, 60, 80, 100}, TB_PAGEDOWN},
      {100, false, {80, 60, 40, 20, 0}, TB_PAGEUP},
  };
  for (const Case& c : cases) {
    setPos(c.start);
    log().clear();
    RECT channel = channelRect();
    // 3 pixels inside the channel's end, so paging goes on until the thumb reaches the end of the
    // range.
    POINT target{c.rightEnd ? channel.right - 3 : channel.left + 3, Centre(channel).y};
    Press(bar_, target, true);
    std::vector<LRESULT> positions{pos()};
    for (int repeat = 0; repeat < 6; ++repeat) {
      // The first repeat comes after 300 ms, the rest every 100 ms; only changes are recorded, so
      // steps after the thumb arrives add nothing.
      Advance(repeat == 0 ? 300 : 100);
      if (pos() != positions.back()) positions.push_back(pos());
    }
    Press(bar_, target, false);
    EXPECT_EQ(positions, c.positions);
    std::vector<WORD> expected(c.positions.size(), c.code);
    expected.push_back(TB_ENDTRACK);
    EXPECT_EQ(Codes(), expected);
    // Paging notifications carry position 0.
    for (const Notification& n : log()) EXPECT_EQ(n.pos, 0);
  }
}

TEST_F(TrackbarTest, KeysMoveThenNotifyAndEndTrackOnRelease) {
  struct Case {
    UINT vk;
    WORD code;
    LRESULT after;
  };
  // From 50 a line moves 1 and a page 20, giving 51, 49, 70 and 30; Home and End go to the range's
  // ends.
  const Case cases[] = {
      {VK_RIGHT, TB_LINEDOWN, 51}, {VK_DOWN, TB_LINEDOWN, 51}, {VK_LEFT, TB_LINEUP, 49},
      {VK_UP, TB_LINEUP, 49},      {VK_NEXT, TB_PAGEDOWN, 70}, {VK_PRIOR, TB_PAGEUP, 30},
      {VK_HOME, TB_TOP, 0},        {VK_END, TB_BOTTOM, 100},
  };
  SetFocus(bar_);
  win::PumpPendingMessages();
  for (const Case& c : cases) {
    setPos(50);
    log().clear();
    Key(c.vk, true);
    // Only one notification on key down, sent after the position has already moved.
    ASSERT_EQ(log().size(), 1u) << c.vk;
    EXPECT_EQ(log()[0].code, c.code);
    EXPECT_EQ(log()[0].posNow, c.after) << "notified after the move";
    Key(c.vk, false);
    EXPECT_EQ(Codes(), (std::vector<WORD>{c.code, TB_ENDTRACK}));
  }
  // The control asks for arrow keys, so a dialog leaves them to it instead of using them to move
  // the focus.
  EXPECT_EQ(SendMessage(bar_, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
}

TEST_F(TrackbarTest, MessagesClampIntoTheRange) {
  struct Step {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    UINT query;
    LRESULT expected;
  };
  // Order matters: every step starts from the state the steps before left; for example, with the
  // range 10..10 the position becomes 10 and stays 10 once the range is 0..100 again.
  const Step steps[] = {
      {TBM_SETPOS, TRUE, 150, TBM_GETPOS, 100},
      {TBM_SETPOS, TRUE, -5, TBM_GETPOS, 0},
      {TBM_GETPAGESIZE, 0, 0, TBM_GETPAGESIZE, 20},  // a fifth of the range until set
      {TBM_SETRANGEMAX, TRUE, 1000, TBM_GETPAGESIZE, 200},
      {TBM_SETPAGESIZE, 0, 7, TBM_GETPAGESIZE, 7},
      {TBM_SETRANGEMAX, TRUE, 100, TBM_GETPAGESIZE, 7},
      {TBM_GETLINESIZE, 0, 0, TBM_GETLINESIZE, 1},
      {TBM_SETPOS, TRUE, 60, TBM_GETPOS, 60},
      {TBM_SETRANGEMAX, TRUE, 40, TBM_GETPOS, 40},
      {TBM_SETRANGEMIN, TRUE, 10, TBM_GETRANGEMIN, 10},
      {TBM_SETRANGEMAX, TRUE, 5, TBM_GETRANGEMAX, 10},  // never below the minimum
      {TBM_SETRANGE, TRUE, MAKELPARAM(0, 100), TBM_GETPOS, 10},
      {TBM_SETSELSTART, TRUE, 150, TBM_GETSELSTART, 100},
      {TBM_SETSEL, TRUE, MAKELPARAM(20, 40), TBM_GETSELSTART, 20},
      {TBM_GETSELEND, 0, 0, TBM_GETSELEND, 40},
      {TBM_CLEARSEL, TRUE, 0, TBM_GETSELSTART, -1},
      {TBM_GETSELEND, 0, 0, TBM_GETSELEND, -1},
  };
  for (const Step& s : steps) {
    SendMessage(bar_, s.msg, s.wParam, s.lParam);
    EXPECT_EQ(SendMessage(bar_, s.query, 0, 0), s.expected) << "message " << std::hex << s.msg << " " << s.lParam;
  }
  // TBM_SETPAGESIZE returns the previous size, 7 from the steps above.
  EXPECT_EQ(SendMessage(bar_, TBM_SETPAGESIZE, 0, 9), 7) << "returns the previous page size";
}

TEST_F(TrackbarTest, RedrawFalseChangesStateWithoutInvalidating) {
  UpdateWindow(bar_);
  RECT dirty;
  SendMessage(bar_, TBM_SETPOS, FALSE, 70);
  SendMessage(bar_, TBM_SETSEL, FALSE, MAKELPARAM(10, 30));
  // With redraw FALSE, neither the position nor the selection invalidates anything.
  EXPECT_FALSE(GetUpdateRect(bar_, &dirty, FALSE));
  EXPECT_EQ(pos(), 70);
  SendMessage(bar_, TBM_SETPOS, TRUE, 10);
  EXPECT_TRUE(GetUpdateRect(bar_, &dirty, FALSE));
}

// A position timer sets the slider many times a second; only a thumb that moves on the screen repaints.
TEST_F(TrackbarTest, PositionsThatLeaveTheThumbOnItsPixelRepaintNothing) {
  // About 300 pixels for 100000 positions, so a step of 1 leaves the thumb on the same pixel.
  SendMessage(bar_, TBM_SETRANGEMAX, TRUE, 100000);  // far more positions than pixels
  setPos(50000);
  UpdateWindow(bar_);
  RECT before = thumbRect();
  RECT dirty;
  setPos(50001);
  EXPECT_EQ(pos(), 50001);
  RECT after = thumbRect();
  ASSERT_TRUE(EqualRect(&before, &after));
  EXPECT_FALSE(GetUpdateRect(bar_, &dirty, FALSE));
  setPos(60000);
  EXPECT_TRUE(GetUpdateRect(bar_, &dirty, FALSE));
}

TEST_F(TrackbarTest, BandIsDrawnInTheChannelOnlyWithSelectionRangeStyle) {
  // A white background answer makes the background probe at (3, 28) easy to tell apart.
  answerBrush() = CreateSolidBrush(RGB(255, 255, 255));
  HWND plain = createChild(TRACKBAR_CLASS, TBS_NOTICKS, 10, 60, 300, 30, 101);
  for (HWND bar : {bar_, plain}) {
    // With the thumb at 100, outside the 20..80 band, it cannot cover the channel's centre.
    SendMessage(bar, TBM_SETPOS, TRUE, 100);  // the thumb out of the way, at the right end
    SendMessage(bar, TBM_SETSEL, TRUE, MAKELPARAM(20, 80));
    RECT channel{};
    SendMessage(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    bool highlighted = PixelAt(bar, Centre(channel)) == GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(highlighted, bar == bar_);
    // Outside the band the channel is not highlighted, and the control's background is the parent's brush.
    EXPECT_NE(PixelAt(bar, POINT{channel.left + 3, Centre(channel).y}), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(PixelAt(bar, POINT{3, 28}), RGB(255, 255, 255));
  }
  // The trackbar must ask its parent for colours with WM_CTLCOLORSTATIC.
  EXPECT_NE(std::find(colorRequests().begin(), colorRequests().end(), WM_CTLCOLORSTATIC), colorRequests().end());
  DeleteObject(answerBrush());
  answerBrush() = nullptr;
}

}  // namespace
}  // namespace ctltest
