// Showing, moving, sizing and stacking windows, and enabling them.
#include <algorithm>

#include "platform/win/Activation.h"
#include "platform/win/Geometry.h"
#include "platform/win/Painting.h"
#include "platform/win/PopupKind.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/WindowUpdate.h"

using win::Sys;
using win::Window;

namespace {

// Every show command activates except the five listed, which show without activating, minimize or
// hide.
bool ActivatesOnShow(int cmd) {
  return cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_HIDE && cmd != SW_MINIMIZE &&
         cmd != SW_SHOWMINIMIZED;
}

// Looks the window up without a null check, so callers must pass a live window. A top-level window
// gets its native window on the first show.
void MakeShown(HWND hwnd) {
  Window* w = Sys().find(hwnd);
  w->style |= WS_VISIBLE;
  if (!w->isChild()) {
    win::EnsureNativeWindow(hwnd);
    Sys().backend->showWindow(hwnd, true);
  }
  win::InvalidateWhole(hwnd);
}

// Mirrors HideForDestruction, except that LeaveWindow runs first and the lookup comes after it.
void MakeHidden(HWND hwnd) {
  win::LeaveWindow(hwnd);
  Window* w = Sys().find(hwnd);
  if (!w) return;
  w->style &= ~WS_VISIBLE;
  if (w->isChild()) {
    win::InvalidateParentArea(w->parent, w->rect);
  } else if (w->hasNativeWindow) {
    Sys().backend->showWindow(hwnd, false);
    win::ReturnFocusFromPopup(*w);
  }
}

// Popup kinds are only raised together with their owned windows and are never activated. Every
// other top-level window is activated.
void ActivateShownTopLevel(HWND hwnd) {
  Window* w = Sys().find(hwnd);
  if (!w || w->isChild()) return;
  if (win::IsPopupKind(*w)) {
    win::RaiseWithOwned(hwnd);
  } else {
    win::ActivateWindow(hwnd, WA_ACTIVE);
  }
}

// For a top-level window, HWND_TOPMOST and HWND_NOTOPMOST set or clear the topmost flag. Only
// HWND_BOTTOM lowers the window; any other value raises it. A child is removed from its parent's
// list and reinserted: at the end for HWND_BOTTOM, or after insertAfter when that is a sibling.
// Anything else, including HWND_TOP, puts it at the front. For children [a, b, c], moving c after
// a gives [a, c, b].
void Restack(Window& w, HWND insertAfter) {
  if (!w.isChild()) {
    if (insertAfter == HWND_TOPMOST) w.exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) w.exStyle &= ~WS_EX_TOPMOST;
    if (insertAfter == HWND_BOTTOM) {
      Sys().windows.lowerTopLevel(w.handle);
    } else {
      win::RaiseWithOwned(w.handle);
    }
    return;
  }
  Window* parent = Sys().find(w.parent);
  if (!parent) return;
  auto& list = parent->children;
  std::erase(list, w.handle);
  auto pos = list.begin();
  if (insertAfter == HWND_BOTTOM) {
    pos = list.end();
  } else if (auto it = std::find(list.begin(), list.end(), insertAfter); it != list.end()) {
    pos = it + 1;
  }
  list.insert(pos, w.handle);
}

}  // namespace

// Returns the visibility before the call. WM_SHOWWINDOW is sent only when visibility changes, and
// its handler may destroy the window. A show command can still activate a window that was already
// visible.
BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = Sys().find(hwnd);
  if (!w) return FALSE;
  bool wasVisible = w->isVisibleFlag();
  bool show = cmd != SW_HIDE;
  if (show != wasVisible) {
    SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
    if (!IsWindow(hwnd)) return wasVisible;
    if (show) {
      MakeShown(hwnd);
    } else {
      MakeHidden(hwnd);
    }
  }
  if (show && ActivatesOnShow(cmd) && IsWindow(hwnd)) ActivateShownTopLevel(hwnd);
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Sys().find(hwnd);
  return w && win::IsVisibleChain(*w);
}

// Minimizing is not tracked, so no window is ever iconic.
BOOL IsIconic(HWND) { return FALSE; }

// With SWP_NOMOVE or SWP_NOSIZE, the current position and size are filled in, so
// WM_WINDOWPOSCHANGING always sees complete values. Any edits the handler makes to pos are what
// gets applied.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Sys().find(hwnd);
  if (!w) return FALSE;
  WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
  if (flags & SWP_NOMOVE) {
    pos.x = w->rect.left;
    pos.y = w->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    pos.cx = w->width();
    pos.cy = w->height();
  }
  SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  w = Sys().find(hwnd);
  if (!w) return FALSE;

  RECT oldRect = w->rect;
  // Negative sizes become 0: x 10 with cx -5 gives left 10 and right 10.
  RECT newRect{pos.x, pos.y, pos.x + std::max(0, pos.cx), pos.y + std::max(0, pos.cy)};
  bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
  bool sized = newRect.right - newRect.left != oldRect.right - oldRect.left ||
               newRect.bottom - newRect.top != oldRect.bottom - oldRect.top;
  w->rect = newRect;
  if (sized || (flags & SWP_FRAMECHANGED)) win::RecalcClientRect(hwnd);
  w = Sys().find(hwnd);
  if (!w) return FALSE;
  if (!w->isChild()) {
    // Only top-level windows own a surface and may have a native window to move. Children live in
    // their parent's coordinates.
    if (sized) w->surface->resize(std::max(1, w->width()), std::max(1, w->height()));
    if ((moved || sized) && w->hasNativeWindow) Sys().backend->moveWindow(hwnd, w->rect);
  }
  bool restacked = !(flags & SWP_NOZORDER);
  if (restacked) Restack(*w, pos.hwndInsertAfter);

  bool wasVisible = w->isVisibleFlag();
  if ((flags & SWP_SHOWWINDOW) && !wasVisible) MakeShown(hwnd);
  if ((flags & SWP_HIDEWINDOW) && wasVisible) MakeHidden(hwnd);
  w = Sys().find(hwnd);
  if (!w) return FALSE;

  // A child that changed invalidates both its old area in the parent and itself. A top-level
  // window repaints only when its size or frame changed.
  if (!(flags & SWP_NOREDRAW) && w->isVisibleFlag()) {
    if (w->isChild() && (moved || sized || restacked)) {
      win::InvalidateParentArea(w->parent, oldRect);
      win::InvalidateWhole(hwnd);
    } else if (!w->isChild() && (sized || (flags & SWP_FRAMECHANGED))) {
      win::InvalidateWhole(hwnd);
    }
  }
  if (flags & SWP_FRAMECHANGED) win::InvalidateFrame(hwnd);
  if (!(flags & SWP_NOACTIVATE) && !w->isChild() && w->isVisibleFlag()) ActivateShownTopLevel(hwnd);

  // The flags reported to WM_WINDOWPOSCHANGED describe what actually happened. A call with flags 0
  // that only moved the window reports SWP_NOSIZE.
  pos.flags = flags | (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE);
  if (IsWindow(hwnd)) SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  return TRUE;
}

// MoveWindow never restacks or activates. With repaint FALSE it also skips invalidation.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Raises the window without moving or sizing it. Since SWP_NOACTIVATE is absent, a visible
// top-level window is also activated.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Returns TRUE if the window was disabled before the call. To disable, WM_CANCELMODE goes first,
// then the flag is set. Focus and capture held anywhere in the window's subtree are released
// before WM_ENABLE(FALSE) is sent.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Sys().find(hwnd);
  if (!w) return FALSE;
  bool wasDisabled = w->style & WS_DISABLED;
  if (!enable && !wasDisabled) {
    SendMessage(hwnd, WM_CANCELMODE, 0, 0);
    w = Sys().find(hwnd);
    if (!w) return FALSE;
    w->style |= WS_DISABLED;
    HWND focus = Sys().focus;
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) win::MoveFocus(nullptr);
    HWND capture = Sys().capture;
    if (capture && (capture == hwnd || IsChild(hwnd, capture))) win::DropCapture();
    if (IsWindow(hwnd)) SendMessage(hwnd, WM_ENABLE, FALSE, 0);
  } else if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    SendMessage(hwnd, WM_ENABLE, TRUE, 0);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Sys().find(hwnd);
  return w && !(w->style & WS_DISABLED);
}
