// Context menus: a right click asks for one, a child passes the request to its parent, and a popup
// menu shows which of its items are checked.
#include "WinTestSupport.h"

using namespace wintest;

namespace {

class ContextMenuTest : public WinTest {};

TEST_F(ContextMenuTest, ARightClickOnAChildAsksItAndThenItsParentWithTheScreenPoint) {
  HWND parent = top(100, 100, 300, 200);
  HWND inner = child(parent, 7, 20, 30, 100, 80);
  Pump();
  // Clearing after the pump drops the creation and activation messages, so only what the click
  // causes is counted.
  Log().clear();
  Click(POINT{150, 160}, win::MouseButton::Right);
  Pump();
  // Only WM_CONTEXTMENU is kept, in the order sent; the order shows the child is asked before its
  // parent.
  std::vector<Logged> asked;
  for (const Logged& l : Log()) {
    if (l.msg == WM_CONTEXTMENU) asked.push_back(l);
  }
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].hwnd, inner);
  EXPECT_EQ(asked[1].hwnd, parent);
  for (const Logged& l : asked) {
    // wParam names the window clicked, inner, even in the copy the parent gets, and lParam carries
    // the screen point unchanged.
    EXPECT_EQ(reinterpret_cast<HWND>(l.wParam), inner);
    EXPECT_EQ(GET_X_LPARAM(l.lParam), 150);
    EXPECT_EQ(GET_Y_LPARAM(l.lParam), 160);
  }
  // A left click asks for no menu.
  Log().clear();
  Click(POINT{150, 160});
  Pump();
  // Summing both counts fails the check if either window is asked.
  EXPECT_EQ(Count(parent, WM_CONTEXTMENU) + Count(inner, WM_CONTEXTMENU), 0);
}

TEST_F(ContextMenuTest, ShiftF10AndTheMenuKeyAskTheFocusedChildAndThenItsParentWithoutAPoint) {
  HWND parent = top(100, 100, 300, 200);
  HWND inner = child(parent, 7, 20, 30, 100, 80);
  // The keyboard request starts at the focused window, so the focus must be on inner.
  SetFocus(inner);
  Pump();
  struct Case {
    const char* keys;
    std::vector<UINT> pressed;  // held down in this order, let go in the reverse one
    bool asks;
  } cases[] = {
      {"Shift+F10", {VK_SHIFT, VK_F10}, true},
      {"the menu key", {VK_APPS}, true},
      {"F10 alone", {VK_F10}, false},
      {"Shift alone", {VK_SHIFT}, false},
  };
  for (const Case& c : cases) {
    Log().clear();
    // Pressing in order and releasing in reverse keeps Shift down while F10 goes down and up.
    for (UINT vk : c.pressed) win::DesktopKey(vk, true);
    for (auto vk = c.pressed.rbegin(); vk != c.pressed.rend(); ++vk) win::DesktopKey(*vk, false);
    Pump();
    std::vector<Logged> asked;
    for (const Logged& l : Log()) {
      if (l.msg == WM_CONTEXTMENU) asked.push_back(l);
    }
    if (!c.asks) {
      EXPECT_TRUE(asked.empty()) << c.keys;
      continue;
    }
    ASSERT_EQ(asked.size(), 2u) << c.keys;
    EXPECT_EQ(asked[0].hwnd, inner) << c.keys;
    EXPECT_EQ(asked[1].hwnd, parent) << c.keys;
    // Only the parent's copy is checked for wParam and the point; (-1, -1) marks a request made
    // without a pointer position.
    EXPECT_EQ(reinterpret_cast<HWND>(asked[1].wParam), inner) << c.keys;
    EXPECT_EQ(GET_X_LPARAM(asked[1].lParam), -1) << c.keys;
    EXPECT_EQ(GET_Y_LPARAM(asked[1].lParam), -1) << c.keys;
  }
}

TEST_F(ContextMenuTest, RadioCheckKeepsOneItemOfTheRangeChecked) {
  HMENU menu = CreatePopupMenu();
  for (UINT id = 10; id < 13; ++id) AppendMenu(menu, MF_STRING, id, "item");
  AppendMenu(menu, MF_STRING, 20, "outside the range");
  // Item 20 starts checked so that any change to it by a radio check of 10..12 shows up.
  CheckMenuItem(menu, 20, MF_BYCOMMAND | MF_CHECKED);
  struct Case {
    UINT check;
    BOOL result;
    UINT checkedAfter;
  } cases[] = {{11, TRUE, 11}, {12, TRUE, 12}, {20, FALSE, 12}, {10, TRUE, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(CheckMenuRadioItem(menu, 10, 12, c.check, MF_BYCOMMAND), c.result) << c.check;
    for (UINT id = 10; id < 13; ++id) {
      bool checked = (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
      EXPECT_EQ(checked, id == c.checkedAfter) << "after checking " << c.check << ", item " << id;
    }
    EXPECT_TRUE(GetMenuState(menu, 20, MF_BYCOMMAND) & MF_CHECKED) << "an item outside the range changed";
  }
  // CheckMenuItem returns the previous state, which proves item 20 stayed checked through every
  // case.
  EXPECT_EQ(CheckMenuItem(menu, 20, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_FALSE(GetMenuState(menu, 20, MF_BYCOMMAND) & MF_CHECKED);
  DestroyMenu(menu);
}

// The share of dark pixels in the margin left of an item's text, while the menu waits for the user.
TEST_F(ContextMenuTest, AnOpenMenuTellsItsOwnerItWaitsAndMarksOnlyTheCheckedItems) {
  HWND owner = top(100, 100, 300, 200);
  Pump();
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 1, "plain");
  AppendMenu(menu, MF_STRING, 2, "ticked");
  AppendMenu(menu, MF_STRING, 3, "bullet");
  CheckMenuItem(menu, 2, MF_BYCOMMAND | MF_CHECKED);
  // A radio range of one item, 3..3, gives item 3 the bullet mark rather than the tick.
  CheckMenuRadioItem(menu, 3, 3, 3, MF_BYCOMMAND);
  int idleTurns = 0;
  HMENU shownMenu = nullptr;
  int markPixels[3] = {0, 0, 0};
  Handlers()[WM_ENTERIDLE] = [&](HWND hwnd, UINT, WPARAM source, LPARAM menuWindow, LRESULT*) {
    // idleTurns++ > 0 makes only the first idle turn measure and close the menu; later turns
    // return false and are left to the default handling.
    if (hwnd != owner || source != MSGF_MENU || idleTurns++ > 0) return false;
    HWND shown = reinterpret_cast<HWND>(menuWindow);
    // MN_GETHMENU asks the menu window which menu it shows, which must be the one passed to
    // TrackPopupMenu.
    shownMenu = reinterpret_cast<HMENU>(SendMessage(shown, MN_GETHMENU, 0, 0));
    HDC hdc = GetDC(shown);
    COLORREF text = GetSysColor(COLOR_MENUTEXT);
    for (int row = 0; row < 3; ++row) {
      // Rows are 18 pixels high below a 3-pixel edge; the mark sits in the 20 pixels before the text.
      for (int y = 3 + 18 * row; y < 3 + 18 * (row + 1); ++y) {
        // Only pixels exactly equal to COLOR_MENUTEXT count; the comparison adds 1 or 0 per pixel.
        for (int x = 3; x < 23; ++x) markPixels[row] += GetPixel(hdc, x, y) == text;
      }
    }
    ReleaseDC(shown, hdc);
    // Escape closes the menu with no choice, so TrackPopupMenu with TPM_RETURNCMD returns 0.
    win::DesktopKey(VK_ESCAPE, true);
    win::DesktopKey(VK_ESCAPE, false);
    return true;
  };
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner, nullptr), 0);
  EXPECT_GE(idleTurns, 1);
  EXPECT_EQ(shownMenu, menu);
  EXPECT_EQ(markPixels[0], 0);
  // At least 10 text-coloured pixels in a row's margin count as a mark; the plain row must have
  // none.
  EXPECT_GE(markPixels[1], 10) << "no tick";
  EXPECT_GE(markPixels[2], 10) << "no bullet";
  DestroyMenu(menu);
}

}  // namespace
