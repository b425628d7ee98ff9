// What a window does with a message its own procedure leaves alone.
#include <algorithm>
#include <cstring>

#include "platform/win/Geometry.h"
#include "platform/win/Icon.h"
#include "platform/win/Painting.h"
#include "platform/win/NonClient.h"
#include "platform/win/NonClientTracking.h"
#include "platform/win/PopupKind.h"
#include "platform/win/SysColors.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/WindowUpdate.h"

using win::Sys;
using win::Window;

namespace {

// Copies at most maxBytes - 1 bytes of UTF-8 text without cutting a character in two.
LRESULT CopyText(const std::string& text, char* buffer, size_t maxBytes) {
  // A null or zero-sized buffer copies nothing and returns 0; otherwise one byte is kept for the
  // NUL.
  if (!buffer || maxBytes == 0) return 0;
  size_t n = std::min(text.size(), maxBytes - 1);
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  // The count excludes the NUL.
  return static_cast<LRESULT>(n);
}

LRESULT OnSetText(HWND hwnd, Window& w, LPCSTR text) {
  // A null text is stored as empty.
  w.text = text ? text : "";
  // Only top-level windows show their text as a title: on the native window when there is one, and
  // in the drawn frame.
  if (!w.isChild()) {
    if (w.hasNativeWindow) Sys().backend->setTitle(hwnd, w.text);
    win::InvalidateFrame(hwnd);
  }
  return TRUE;
}

LRESULT OnSetIcon(HWND hwnd, Window& w, WPARAM which, HICON icon) {
  // ICON_BIG selects the big slot; any other wParam selects the small one.
  HICON& slot = which == ICON_BIG ? w.bigIcon : w.smallIcon;
  HICON old = slot;
  slot = icon;
  if (!w.isChild()) {
    // Only the big icon reaches the native window, as a 32-pixel image.
    if (which == ICON_BIG && w.hasNativeWindow) Sys().backend->setIcon(hwnd, win::IconImageFor(icon, 32));
    win::InvalidateFrame(hwnd);
  }
  // Returns the icon that was replaced.
  return reinterpret_cast<LRESULT>(old);
}

LRESULT OnEraseBackground(HWND hwnd, const Window& w, HDC hdc) {
  HBRUSH brush = win::SysColors::instance().resolveClassBrush(w.cls->background);
  // With no brush resolved from the class, nothing is erased and 0 reports that.
  if (!brush) return 0;
  RECT rc;
  GetClientRect(hwnd, &rc);
  FillRect(hdc, &rc, brush);
  return 1;
}

LRESULT OnSetCursor(HWND hwnd, const Window& w, WPARAM wParam, LPARAM lParam) {
  // A child asks its parent first; a nonzero answer means the parent set the cursor, and the
  // search ends there.
  if (w.isChild() && SendMessage(w.parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  int hit = static_cast<short>(LOWORD(lParam));
  // Only the window the pointer is over (wParam) sets a cursor. When a child's message is passed
  // up, the parent returns FALSE here, so the child decides.
  if (reinterpret_cast<HWND>(wParam) != hwnd) return FALSE;
  if (hit == HTCLIENT) {
    // In the client area the class cursor applies; a class without one leaves the cursor
    // unchanged. Any other hit, such as the frame, shows the arrow.
    if (!w.cls->cursor) return FALSE;
    SetCursor(w.cls->cursor);
    return TRUE;
  }
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

LRESULT OnMouseActivate(const Window& w, WPARAM wParam, LPARAM lParam) {
  if (w.isChild()) {
    // A parent's nonzero answer decides for the child; zero lets the child decide itself.
    if (LRESULT r = SendMessage(w.parent, WM_MOUSEACTIVATE, wParam, lParam)) return r;
  }
  // Menus, drop-down lists and tooltips never take activation from a click.
  if (!w.isChild() && win::IsPopupKind(w)) return MA_NOACTIVATE;
  return MA_ACTIVATE;
}

LRESULT OnNcCalcSize(const Window& w, LPARAM lParam) {
  // lParam holds the proposed window rectangle, which is shrunk by the frame insets to the client
  // area. Right and bottom never pass left and top, so a window smaller than its frame gets an
  // empty client area rather than a negative one.
  auto* rc = reinterpret_cast<RECT*>(lParam);
  if (!rc) return 0;
  RECT insets = win::FrameInsetsOf(w);
  rc->left += insets.left;
  rc->top += insets.top;
  rc->right = std::max(rc->left, rc->right - insets.right);
  rc->bottom = std::max(rc->top, rc->bottom - insets.bottom);
  return 0;
}

LRESULT OnCtlColor(UINT msg, HDC hdc) {
  // Edits and list boxes use the window colours; every other control uses the button face. The
  // returned system brush paints the background.
  bool windowColored = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  int background = windowColored ? COLOR_WINDOW : COLOR_BTNFACE;
  SetTextColor(hdc, GetSysColor(windowColored ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  SetBkColor(hdc, GetSysColor(background));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

void ForwardToDescendants(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const Window* w = Sys().find(hwnd);
  if (!w) return;
  // The child list is copied so windows created or destroyed by a handler do not disturb the loop;
  // IsWindow skips children that are gone.
  std::vector<HWND> children = w->children;
  for (HWND child : children) {
    if (!IsWindow(child)) continue;
    SendMessage(child, msg, wParam, lParam);
    // Recursion reaches every descendant depth first, each after its parent.
    ForwardToDescendants(child, msg, wParam, lParam);
  }
}

bool IsContextMenuKey(UINT msg, WPARAM vk) {
  // For WM_KEYDOWN only Shift+F10 counts (a negative key state means Shift is down); for the other
  // messages only the menu key counts.
  if (msg == WM_KEYDOWN) return vk == VK_F10 && GetKeyState(VK_SHIFT) < 0;
  return vk == VK_APPS;
}

LRESULT OnSysKeyDown(HWND hwnd, WPARAM vk, LPARAM lParam) {
  if (IsContextMenuKey(WM_KEYDOWN, vk)) {
    // The point (-1,-1) marks a context menu asked for from the keyboard.
    SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
    return 0;
  }
  // Bit 29 of lParam is set while Alt is held.
  bool alt = (lParam >> 29) & 1;
  if (!alt) return 0;
  // Alt+F4 and Alt+Space act on the top-level ancestor, not on the focused child.
  HWND root = GetAncestor(hwnd, GA_ROOT);
  if (vk == VK_F4) SendMessage(root, WM_SYSCOMMAND, SC_CLOSE, 0);
  if (vk == VK_SPACE) SendMessage(root, WM_SYSCOMMAND, SC_KEYMENU, ' ');
  return 0;
}

LRESULT OnSysCommand(HWND hwnd, WPARAM command, LPARAM lParam) {
  // The low four bits of a system command carry extra data, so they are masked before matching;
  // SC_MOVE reads them to learn whether the move began on the caption.
  switch (command & 0xFFF0) {
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MOVE:
      win::TrackMove(hwnd, (command & 0x0F) == HTCAPTION, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      break;
    case SC_KEYMENU:
      // Only the keyboard request with a space opens the system menu, with no point given.
      if (lParam == ' ') win::ShowSystemMenu(hwnd, nullptr);
      break;
    case SC_MOUSEMENU: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      win::ShowSystemMenu(hwnd, &pt);
      break;
    }
    default: break;
  }
  return 0;
}

LRESULT OnNcButton(HWND hwnd, UINT msg, WPARAM hit, LPARAM lParam) {
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_NCLBUTTONDOWN:
      // A press on the caption starts a move through WM_SYSCOMMAND, so a window procedure can
      // intercept it; HTCAPTION goes in the low bits and the press point in lParam.
      if (hit == HTCAPTION) SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
      if (hit == HTCLOSE) win::TrackCloseButton(hwnd);
      if (hit == HTSYSMENU) SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
      break;
    case WM_NCLBUTTONDBLCLK:
      // Double-clicking the system-menu icon closes the window.
      if (hit == HTSYSMENU) SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case WM_NCRBUTTONUP:
      // Releasing the right button over the caption or the icon shows the system menu at the
      // pointer.
      if (hit == HTCAPTION || hit == HTSYSMENU) win::ShowSystemMenu(hwnd, &pt);
      break;
    default: break;
  }
  return 0;
}

LRESULT OnWindowPosChanged(HWND hwnd, LPARAM lParam) {
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
  if (!pos) return 0;
  // WM_SIZE, then WM_MOVE, are derived from the position change, each only when the flags say that
  // part changed.
  if (!(pos->flags & SWP_NOSIZE)) win::SendSize(hwnd);
  if (!(pos->flags & SWP_NOMOVE)) win::SendMove(hwnd);
  return 0;
}

LRESULT OnNcActivate(HWND hwnd, Window& w, WPARAM active) {
  // The flag is set before painting so the frame is drawn in the new state; windows without a
  // caption skip the repaint.
  w.captionActive = active != 0;
  if (win::CaptionLayoutOf(w).present) win::PaintNonClient(hwnd);
  return TRUE;
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Sys().find(hwnd);
  // A handle that names no window gets 0 for every message.
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // Only a real string is kept as the text; a resource-number name is ignored.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE: return OnNcCalcSize(*w, lParam);
    case WM_NCHITTEST: return win::NonClientHitTest(*w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: win::PaintNonClient(hwnd); return 0;
    case WM_NCACTIVATE: return OnNcActivate(hwnd, *w, wParam);
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONUP: return OnNcButton(hwnd, msg, wParam, lParam);
    case WM_SETTEXT: return OnSetText(hwnd, *w, reinterpret_cast<LPCSTR>(lParam));
    // wParam is the buffer size in bytes and lParam the buffer.
    case WM_GETTEXT: return CopyText(w->text, reinterpret_cast<char*>(lParam), wParam);
    // The length counts UTF-8 bytes, which can exceed the character count.
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETICON: return OnSetIcon(hwnd, *w, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON: return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->bigIcon : w->smallIcon);
    case WM_SETCURSOR: return OnSetCursor(hwnd, *w, wParam, lParam);
    case WM_MOUSEACTIVATE: return OnMouseActivate(*w, wParam, lParam);
    case WM_ACTIVATE:
      // Activation gives the window the keyboard focus; deactivation leaves the focus alone.
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(hwnd);
      return 0;
    // By default, closing destroys the window; a procedure that handles WM_CLOSE itself can
    // decline.
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND: return OnSysCommand(hwnd, wParam, lParam);
    case WM_SYSKEYDOWN: return OnSysKeyDown(hwnd, wParam, lParam);
    case WM_ERASEBKGND: return OnEraseBackground(hwnd, *w, reinterpret_cast<HDC>(wParam));
    // An empty BeginPaint/EndPaint pair validates the update region, which would otherwise keep
    // producing WM_PAINT.
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_WINDOWPOSCHANGED: return OnWindowPosChanged(hwnd, lParam);
    case WM_CANCELMODE:
      // The capture is released only when this window holds it.
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return OnCtlColor(msg, reinterpret_cast<HDC>(wParam));
    case WM_SYSCOLORCHANGE:
      // Top-level windows pass the change on, so every control hears of it.
      if (!w->isChild()) ForwardToDescendants(hwnd, msg, wParam, lParam);
      return 0;
    case WM_MOUSEWHEEL:
      // Wheel turns a child leaves unhandled go to its parent, so a scrolling container gets the
      // wheel over its controls.
      if (w->isChild()) return SendMessage(w->parent, msg, wParam, lParam);
      return 0;
    case WM_RBUTTONUP: {
      // A right click asks for the window's context menu, at the pointer, in screen coordinates.
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd, &pt);
      SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(pt.x, pt.y));
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYUP:
    case WM_KEYUP:
      // Shift+F10 and the menu key ask for the context menu from the keyboard: no point to show it at.
      if (IsContextMenuKey(msg, wParam)) SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
      return 0;
    case WM_CONTEXTMENU:
      // A child without a menu of its own lets its parent offer one.
      if (w->isChild()) return SendMessage(w->parent, msg, wParam, lParam);
      return 0;
    // Every other message gets 0.
    default: return 0;
  }
}
