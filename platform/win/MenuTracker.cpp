/*
 * Shows a popup menu as a topmost tool window that is never activated, lays its items out in rows,
 * paints them and runs a capture loop that turns mouse and key input into a chosen command. run
 * lays out first, then creates the window and stores the tracker in its user data so
 * MenuWindowProc can reach paint. The loop hands every message to handle, which passes input on to
 * handleMouse or handleKey. selected_ is the highlighted row, shared by painting, arrow keys and
 * Enter, and chosen_ stays 0 until choose accepts an item.
 */
#include "platform/win/MenuTracker.h"

#include <algorithm>

#include "platform/win/ModalLoop.h"

namespace win {
namespace {

// Row heights and margins are in pixels. kTextLeft is also the width of the margin where a check
// mark is drawn.
const char kMenuClass[] = "#32768";
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 9;
constexpr int kEdge = 3;
constexpr int kTextLeft = 20;
constexpr int kTextRight = 20;
constexpr int kShortcutGap = 24;
constexpr int kMinWidth = 100;

HFONT MenuFont() {
  // The font is created once on first use and kept. A negative height asks for a character height
  // of 11 pixels.
  static HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Liberation Sans");
  return font;
}

int TextWidth(HDC hdc, const std::string& text) {
  SIZE size{0, 0};
  if (!text.empty()) GetTextExtentPoint32(hdc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// The mark of a checked item, centred in the margin left of its text: a tick, or a bullet for one
// choice among several (MFT_RADIOCHECK).
void DrawCheckMark(HDC hdc, const RECT& margin, COLORREF colour, bool radio) {
  int cx = (margin.left + margin.right) / 2;
  int cy = (margin.top + margin.bottom) / 2;
  HBRUSH brush = CreateSolidBrush(colour);
  if (radio) {
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
    Ellipse(hdc, cx - 3, cy - 3, cx + 4, cy + 4);
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
  } else {
    // A tick seven pixels wide and three thick: down to the right for three columns, then up.
    static const int kDrop[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i) {
      RECT column{cx - 3 + i, cy - 2 + kDrop[i], cx - 2 + i, cy + 1 + kDrop[i]};
      FillRect(hdc, &column, brush);
    }
  }
  DeleteObject(brush);
}

// WM_ERASEBKGND returns 1 without erasing because paint fills the whole frame itself.
// MA_NOACTIVATE leaves the owner active while the menu is clicked.
LRESULT CALLBACK MenuWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* tracker = reinterpret_cast<MenuTracker*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case MN_GETHMENU: return tracker ? reinterpret_cast<LRESULT>(tracker->handle()) : 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (tracker && hdc) tracker->paint(hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterMenuWindowClass() {
  WNDCLASS wc{};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = MenuWindowProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kMenuClass;
  RegisterClass(&wc);
}

MenuTracker::MenuTracker(HMENU menu, HWND owner) : handle_(menu), menu_(FindMenu(menu)), owner_(owner) {}

// Rows stack down from kEdge. The width is the widest label plus, when any item has a shortcut, a
// 24-pixel gap and the widest shortcut, plus the margins, and never less than 100. For example, a
// label of 60 and a shortcut of 30 give 6 + 20 + 114 + 20 = 160.
void MenuTracker::layout() {
  // Text is measured with the same font that paint selects, so the sizes match what is drawn.
  HDC hdc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(hdc, MenuFont());
  int labelWidth = 0;
  int shortcutWidth = 0;
  int y = kEdge;
  rows_.clear();
  for (const MenuItem& item : menu_->items) {
    int h = (item.flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
    rows_.push_back(Row{y, y + h});
    y += h;
    labelWidth = std::max(labelWidth, TextWidth(hdc, item.label()));
    shortcutWidth = std::max(shortcutWidth, TextWidth(hdc, item.shortcut()));
  }
  SelectObject(hdc, old);
  ReleaseDC(nullptr, hdc);
  int textWidth = labelWidth + (shortcutWidth ? kShortcutGap + shortcutWidth : 0);
  width_ = std::max(kMinWidth, 2 * kEdge + kTextLeft + textWidth + kTextRight);
  height_ = y + kEdge;
}

int MenuTracker::itemAt(POINT client) const {
  // Points on the left or right edge hit no item, so hovering there clears the highlight.
  if (client.x < kEdge || client.x >= width_ - kEdge) return -1;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (client.y >= rows_[i].top && client.y < rows_[i].bottom) return static_cast<int>(i);
  }
  return -1;
}

void MenuTracker::paint(HDC hdc) const {
  RECT frame{0, 0, width_, height_};
  FillRect(hdc, &frame, GetSysColorBrush(COLOR_MENU));
  DrawEdge(hdc, &frame, EDGE_RAISED, BF_RECT);
  HGDIOBJ oldFont = SelectObject(hdc, MenuFont());
  SetBkMode(hdc, TRANSPARENT);
  for (size_t i = 0; i < rows_.size(); ++i) {
    const MenuItem& item = menu_->items[i];
    RECT row{kEdge, rows_[i].top, width_ - kEdge, rows_[i].bottom};
    if (item.flags & MF_SEPARATOR) {
      RECT line{row.left + 1, (row.top + row.bottom) / 2 - 1, row.right - 1, (row.top + row.bottom) / 2 + 1};
      DrawEdge(hdc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    bool highlighted = static_cast<int>(i) == selected_;
    if (highlighted) FillRect(hdc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
    bool grayed = !item.selectable();
    SetTextColor(hdc, GetSysColor(grayed ? COLOR_GRAYTEXT : highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    if (item.flags & MF_CHECKED) {
      RECT margin{row.left, row.top, row.left + kTextLeft, row.bottom};
      // The mark takes the text colour just set, so it grays and highlights along with the label.
      DrawCheckMark(hdc, margin, GetTextColor(hdc), (item.flags & MFT_RADIOCHECK) != 0);
    }
    RECT text{row.left + kTextLeft, row.top, row.right - kTextRight, row.bottom};
    std::string label = item.label();
    std::string shortcut = item.shortcut();
    // Label and shortcut share one rectangle, aligned left and right. DT_NOPREFIX draws any & as
    // it stands.
    DrawText(hdc, label.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    DrawText(hdc, shortcut.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
  }
  SelectObject(hdc, oldFont);
}

void MenuTracker::select(int index) {
  if (index == selected_) return;
  selected_ = index;
  InvalidateRect(window_, nullptr, FALSE);
}

void MenuTracker::step(int direction) {
  int count = static_cast<int>(rows_.size());
  int index = selected_;
  for (int tries = 0; tries < count; ++tries) {
    // From no selection, the first step lands on the first or last row. After that it wraps, and
    // adding count turns a step up from row 0 into count - 1. Only count tries are made, so a menu
    // of separators alone ends the search.
    index = index < 0 ? (direction > 0 ? 0 : count - 1) : (index + direction + count) % count;
    if (!(menu_->items[index].flags & MF_SEPARATOR)) {
      select(index);
      return;
    }
  }
}

LoopStep MenuTracker::choose(int index) {
  // A miss or an item that is not selectable keeps the menu up; otherwise the loop ends with the
  // item's id.
  if (index < 0 || !menu_->items[index].selectable()) return LoopStep::Consumed;
  chosen_ = static_cast<UINT>(menu_->items[index].id);
  return LoopStep::Done;
}

LoopStep MenuTracker::handleMouse(const MSG& msg) {
  // While capture is held, mouse input outside the menu also arrives here, in client coordinates
  // that can be negative.
  if (msg.hwnd != window_) return LoopStep::Consumed;
  POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  bool inside = pt.x >= 0 && pt.y >= 0 && pt.x < width_ && pt.y < height_;
  switch (msg.message) {
    case WM_MOUSEMOVE: select(itemAt(pt)); return LoopStep::Consumed;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    // A press outside the menu dismisses it. Inside, only the release chooses, so pressing on one
    // item and releasing on another picks the second.
    case WM_MBUTTONDOWN: return inside ? LoopStep::Consumed : LoopStep::Done;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: return inside ? choose(itemAt(pt)) : LoopStep::Consumed;
    default: return LoopStep::Consumed;
  }
}

LoopStep MenuTracker::handleKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return LoopStep::Consumed;
  // Bit 30 is set when the key was already down, so a held, repeating Alt leaves the menu open and
  // only a fresh press closes it.
  bool repeat = (msg.lParam >> 30) & 1;
  switch (msg.wParam) {
    case VK_UP: step(-1); return LoopStep::Consumed;
    case VK_DOWN: step(1); return LoopStep::Consumed;
    case VK_RETURN: return choose(selected_);
    case VK_ESCAPE: return LoopStep::Done;
    case VK_MENU: return repeat ? LoopStep::Consumed : LoopStep::Done;
    default: break;
  }
  for (size_t i = 0; i < menu_->items.size(); ++i) {
    if (menu_->items[i].mnemonic() == static_cast<char>(msg.wParam)) return choose(static_cast<int>(i));
  }
  return LoopStep::Consumed;
}

LoopStep MenuTracker::handle(const MSG& msg) {
  if (!IsWindow(owner_)) return LoopStep::Done;
  if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) return handleMouse(msg);
  if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) return handleKey(msg);
  // Other messages, such as WM_PAINT, are dispatched, so windows keep painting while the menu is
  // up.
  return LoopStep::Pass;
}

UINT MenuTracker::run(POINT at) {
  if (!menu_ || menu_->items.empty()) return 0;
  layout();
  int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  int x = std::max(0, std::min<int>(at.x, screenWidth - width_));
  // Vertically the menu flips above the point when it would run off the bottom. For example, with
  // a screen height of 768, y 700 and a height of 120, 820 > 768, so the top becomes 580.
  int y = at.y + height_ > screenHeight ? std::max(0, static_cast<int>(at.y) - height_) : at.y;
  window_ = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kMenuClass, "", WS_POPUP, x, y, width_, height_, owner_,
                           nullptr, nullptr, nullptr);
  if (!window_) return 0;
  // This is set before ShowWindow and UpdateWindow, whose paint would otherwise find no tracker
  // and draw nothing.
  SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ShowWindow(window_, SW_SHOWNA);
  UpdateWindow(window_);
  // The owner hears when the menu waits for the user, as it does from a modal dialog.
  HWND menuWindow = window_;
  HWND owner = owner_;
  RunCaptureLoop(
      window_, [this](const MSG& msg) { return handle(msg); },
      [menuWindow, owner] { SendMessage(owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(menuWindow)); });
  // The loop can end because the window is already gone, so it is checked first.
  if (IsWindow(window_)) DestroyWindow(window_);
  window_ = nullptr;
  return chosen_;
}

}  // namespace win
