// Classes, and creating and destroying windows.
#include <algorithm>
#include <cstring>

#include "platform/win/Activation.h"
#include "platform/win/Geometry.h"
#include "platform/win/Menu.h"
#include "platform/win/Painting.h"
#include "platform/win/PopupKind.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/WindowUpdate.h"

using win::Sys;
using win::Window;

// A null class fails. Otherwise the result is whatever classes.add reports, for example on a
// duplicate name.
BOOL RegisterClass(const WNDCLASS* wc) { return wc && Sys().classes.add(*wc); }

BOOL UnregisterClass(LPCSTR className, HINSTANCE) { return Sys().classes.remove(className); }

// The hInstance is the caller's own inst and the class name is the caller's pointer. The menu name
// is always null.
BOOL GetClassInfo(HINSTANCE inst, LPCSTR className, LPWNDCLASS wc) {
  auto cls = Sys().classes.find(className);
  if (!cls || !wc) return FALSE;
  *wc = WNDCLASS{cls->style, cls->proc, cls->classExtra, cls->windowExtra, inst, cls->icon, cls->cursor,
                 cls->background, nullptr, className};
  return TRUE;
}

// Copies at most maxCount - 1 bytes and always terminates the string. The return value is the
// number of bytes copied: a name "button" with maxCount 4 gives "but" and returns 3.
int GetClassName(HWND hwnd, LPSTR name, int maxCount) {
  Window* w = Sys().find(hwnd);
  if (!w || !name || maxCount <= 0) return 0;
  int n = std::min<int>(static_cast<int>(w->cls->name.size()), maxCount - 1);
  std::memcpy(name, w->cls->name.data(), n);
  name[n] = '\0';
  return n;
}

// Only the cursor, the icon and the style are answered. Any other index gives 0.
ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
  Window* w = Sys().find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(w->cls->cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(w->cls->icon);
    case GCL_STYLE: return w->cls->style;
    default: return 0;
  }
}

namespace {

constexpr int kDefaultX = 40;
constexpr int kDefaultY = 40;
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// A top-level window is owned by the root of the window it was given, not by that window itself. A
// null parent or the desktop means no owner.
HWND OwnerFor(HWND parent) {
  if (!parent || parent == GetDesktopWindow()) return nullptr;
  Window* root = win::RootOf(Sys().find(parent));
  return root ? root->handle : nullptr;
}

// WS_VISIBLE is stripped, so only a later ShowWindow makes the window visible. A child takes the
// menu handle as its id. A top-level window gets its own surface of at least 1x1. The client area
// is the whole window until RecalcClientRect runs.
std::unique_ptr<Window> NewWindow(std::shared_ptr<const win::WindowClass> cls, DWORD exStyle, DWORD style, RECT rect,
                                  HWND parent, HMENU menu) {
  auto w = std::make_unique<Window>();
  w->cls = std::move(cls);
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->proc = w->cls->proc;
  w->extra.assign(static_cast<size_t>(w->cls->windowExtra), 0);
  w->rect = rect;
  w->client = RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top};
  if (style & WS_CHILD) {
    w->parent = parent;
    w->id = reinterpret_cast<LONG_PTR>(menu);
  } else {
    w->owner = OwnerFor(parent);
    w->surface = std::make_unique<gdi::Surface>(std::max(1, w->width()), std::max(1, w->height()));
  }
  return w;
}

// CW_USEDEFAULT in x also replaces y, and in width also replaces height. Children get 0 and
// negative sizes become 0. A top-level window with every value CW_USEDEFAULT gets {40, 40, 680,
// 520}.
RECT InitialRect(DWORD style, int x, int y, int width, int height) {
  bool child = style & WS_CHILD;
  if (x == CW_USEDEFAULT) {
    x = child ? 0 : kDefaultX;
    y = child ? 0 : kDefaultY;
  }
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : kDefaultWidth;
    height = child ? 0 : kDefaultHeight;
  }
  return RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
}

void DestroyTree(HWND hwnd);

// The last step of destruction. It drops timers, the system menu, the native window and the
// parent's child entry, and clears focus, activation and capture before the record leaves the
// window list.
void ForgetWindow(HWND hwnd) {
  Window* w = Sys().find(hwnd);
  if (!w) return;
  Sys().timers.killAll(hwnd);
  if (w->systemMenu) DestroyMenu(w->systemMenu);
  if (w->hasNativeWindow) Sys().backend->destroyWindow(hwnd);
  if (Window* parent = Sys().find(w->parent); parent && w->isChild()) std::erase(parent->children, hwnd);
  if (Sys().focus == hwnd) Sys().focus = nullptr;
  if (Sys().active == hwnd) Sys().active = nullptr;
  if (Sys().capture == hwnd) Sys().capture = nullptr;
  Sys().windows.remove(hwnd);
}

// WM_DESTROY goes to a window before its children, WM_NCDESTROY after them.
void DestroyTree(HWND hwnd) {
  // The flag is set before WM_DESTROY, so a DestroyWindow called from the handler is refused
  // rather than starting a second teardown.
  if (Window* w = Sys().find(hwnd)) w->destroying = true;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  Window* w = Sys().find(hwnd);
  if (!w) return;
  // Children are copied because handlers may change the list. Each child is checked with IsWindow
  // before recursing, as an earlier sibling's handler may already have destroyed it.
  std::vector<HWND> children = w->children;
  for (HWND child : children) {
    if (IsWindow(child)) DestroyTree(child);
  }
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  ForgetWindow(hwnd);
}

// Each top-level window owned by this one, unless it is already being destroyed, is destroyed
// first through the full DestroyWindow path. The loop walks a copy of the list.
void DestroyOwnedWindows(HWND owner) {
  std::vector<HWND> tops = Sys().windows.topLevels();
  for (HWND top : tops) {
    Window* t = Sys().find(top);
    if (t && t->owner == owner && !t->destroying) DestroyWindow(top);
  }
}

// Hides the window without sending WM_SHOWWINDOW. A child invalidates the part of its parent it
// covered. A top-level window hides its native window and hands focus back.
void HideForDestruction(HWND hwnd) {
  Window* w = Sys().find(hwnd);
  if (!w || !w->isVisibleFlag()) return;
  w->style &= ~WS_VISIBLE;
  if (w->isChild()) {
    win::InvalidateParentArea(w->parent, w->rect);
  } else if (w->hasNativeWindow) {
    Sys().backend->showWindow(hwnd, false);
    win::ReturnFocusFromPopup(*w);
  }
}

}  // namespace

// The window is registered and linked into its parent's children before WM_NCCREATE, so handlers
// can already find it. FALSE from WM_NCCREATE or -1 from WM_CREATE destroys it and returns null.
// The client rect is computed between the two messages. Every step after a message rechecks
// IsWindow, since a handler may destroy the window.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE inst, LPVOID param) {
  auto cls = Sys().classes.find(className);
  if (!cls) return nullptr;
  if ((style & WS_CHILD) && (!Sys().find(parent))) return nullptr;
  RECT rect = InitialRect(style, x, y, width, height);
  HWND hwnd = Sys().windows.add(NewWindow(cls, exStyle, style, rect, parent, menu));
  if (Window* p = Sys().find(parent); p && (style & WS_CHILD)) p->children.push_back(hwnd);

  CREATESTRUCT cs{param, inst, menu, parent, rect.bottom - rect.top, rect.right - rect.left, rect.top, rect.left,
                  static_cast<LONG>(style), windowName, className, exStyle};
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    return nullptr;
  }
  win::RecalcClientRect(hwnd);
  if (!IsWindow(hwnd) || SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    return nullptr;
  }
  win::SendSizeAndMove(hwnd);
  if (IsWindow(hwnd) && (style & WS_VISIBLE)) ShowWindow(hwnd, SW_SHOW);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

// Returns FALSE for an unknown window or one already being destroyed, which stops re-entrant
// calls. The order is owned windows, then hiding, then leaving, then the tree.
BOOL DestroyWindow(HWND hwnd) {
  Window* w = Sys().find(hwnd);
  if (!w || w->destroying) return FALSE;
  w->destroying = true;
  if (!w->isChild()) DestroyOwnedWindows(hwnd);
  HideForDestruction(hwnd);
  win::LeaveWindow(hwnd);
  DestroyTree(hwnd);
  return TRUE;
}

// The desktop handle counts as a window even though it is not in the window list.
BOOL IsWindow(HWND hwnd) {
  if (!hwnd) return FALSE;
  if (hwnd == GetDesktopWindow()) return TRUE;
  return Sys().windows.contains(hwnd);
}
