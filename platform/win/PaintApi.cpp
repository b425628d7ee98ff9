// The painting cycle: update regions, WM_PAINT and the DCs of windows.
#include <set>

#include "platform/win/Painting.h"
#include "platform/win/WindowSystem.h"

using win::ChildInvalidation;
using win::Sys;
using win::Window;

namespace {

// These are memory DCs handed out for the screen, so ReleaseDC can tell them from window DCs and
// delete them.
std::set<HDC>& ScreenDCs() {
  static std::set<HDC> dcs;
  return dcs;
}

// The area to act on in client coordinates: a region's bounding box, a rectangle, or (false) everything.
bool AreaFrom(const RECT* rc, HRGN rgn, gdi::Region* area) {
  RECT box;
  if (rgn && GetRgnBox(rgn, &box) != ERROR) {
    *area = gdi::Region(box);
    return true;
  }
  if (rc) {
    *area = gdi::Region(*rc);
    return true;
  }
  return false;
}

void ForEachTopLevel(const std::function<void(HWND)>& fn) {
  // The loop runs over a copy, so it does not depend on the list staying unchanged while fn runs.
  for (HWND top : std::vector<HWND>(Sys().windows.topLevels())) fn(top);
}

void InvalidateFramesBelow(HWND hwnd) {
  win::InvalidateFrame(hwnd);
  if (const Window* w = Sys().find(hwnd)) {
    for (HWND child : w->children) InvalidateFramesBelow(child);
  }
}

void ValidateBelow(HWND hwnd, bool frames) {
  win::ValidateClientArea(hwnd, nullptr);
  if (Window* w = Sys().find(hwnd)) {
    if (frames) w->framePending = false;
    for (HWND child : w->children) ValidateBelow(child, frames);
  }
}

}  // namespace

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  Window* w = Sys().find(hwnd);
  if (!w || !ps) return nullptr;
  // A pending frame is painted first. The WM_NCPAINT handler may destroy the window, so it is
  // looked up again.
  if (w->framePending) {
    w->framePending = false;
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
    w = Sys().find(hwnd);
    if (!w) return nullptr;
  }
  // The update region and erase flag are cleared before the handler runs, so anything invalidated
  // while painting waits for the next WM_PAINT.
  gdi::Region area = w->update;
  area.intersect(w->clientArea());
  bool erase = w->erasePending;
  w->update.clear();
  w->erasePending = false;

  *ps = PAINTSTRUCT{};
  ps->hdc = win::CreateWindowDC(hwnd, false, &area);
  ps->rcPaint = area.empty() ? RECT{0, 0, 0, 0} : area.bounds();
  // fErase is TRUE when WM_ERASEBKGND returned 0, meaning the background was not erased.
  if (erase && ps->hdc) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) ? FALSE : TRUE;
  return ps->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (ps && ps->hdc) win::ReleaseWindowDC(ps->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (!hwnd || hwnd == GetDesktopWindow()) {
    HDC hdc = CreateCompatibleDC(nullptr);
    if (hdc) ScreenDCs().insert(hdc);
    return hdc;
  }
  return win::CreateWindowDC(hwnd, false, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
  if (!hwnd || hwnd == GetDesktopWindow()) return GetDC(nullptr);
  return win::CreateWindowDC(hwnd, true, nullptr);
}

// Window DCs are tried first, then screen DCs; a DC found in neither returns 0.
int ReleaseDC(HWND, HDC hdc) {
  if (win::ReleaseWindowDC(hdc)) return 1;
  if (ScreenDCs().erase(hdc)) {
    DeleteDC(hdc);
    return 1;
  }
  return 0;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase) {
  return RedrawWindow(hwnd, rc, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  return RedrawWindow(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rc) { return RedrawWindow(hwnd, rc, nullptr, RDW_VALIDATE | RDW_NOCHILDREN); }

BOOL RedrawWindow(HWND hwnd, const RECT* rcUpdate, HRGN rgnUpdate, UINT flags) {
  if (!hwnd || hwnd == GetDesktopWindow()) {
    // For null or the desktop, the call is repeated on each top-level window with no area, so a
    // rectangle or region passed here is not applied.
    ForEachTopLevel([&](HWND top) { RedrawWindow(top, nullptr, nullptr, flags); });
    return TRUE;
  }
  Window* w = Sys().find(hwnd);
  if (!w) return FALSE;
  gdi::Region area;
  bool partial = AreaFrom(rcUpdate, rgnUpdate, &area);
  // RDW_ALLCHILDREN wins over RDW_NOCHILDREN. With neither, children under the area are reached
  // unless the parent has WS_CLIPCHILDREN.
  ChildInvalidation children = (flags & RDW_ALLCHILDREN) ? ChildInvalidation::All
                               : (flags & RDW_NOCHILDREN) ? ChildInvalidation::None
                                                          : ChildInvalidation::Covered;
  if (flags & RDW_INVALIDATE) {
    win::InvalidateClientArea(hwnd, partial ? &area : nullptr, (flags & RDW_ERASE) != 0, children);
    if (flags & RDW_FRAME) {
      if (children == ChildInvalidation::All) {
        InvalidateFramesBelow(hwnd);
      } else {
        win::InvalidateFrame(hwnd);
      }
    }
  } else if (flags & RDW_VALIDATE) {
    // The whole tree is validated only for a whole-window request with RDW_ALLCHILDREN. Any other
    // validate touches this window alone.
    if (children == ChildInvalidation::All && !partial) {
      ValidateBelow(hwnd, (flags & RDW_NOFRAME) != 0);
    } else {
      win::ValidateClientArea(hwnd, partial ? &area : nullptr);
      if (flags & RDW_NOFRAME) w->framePending = false;
    }
  }
  if ((flags & RDW_NOERASE) && (w = Sys().find(hwnd))) w->erasePending = false;
  // Either flag sends WM_PAINT now, and down through the children unless RDW_NOCHILDREN is set.
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) win::PaintNow(hwnd, !(flags & RDW_NOCHILDREN));
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  win::PaintNow(hwnd, true);
  // What UpdateWindow paints is on the screen when it returns, also when a long step follows it.
  win::PresentRootOf(hwnd);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rc, BOOL) {
  const Window* w = Sys().find(hwnd);
  if (!w) return FALSE;
  bool any = !w->update.empty();
  // The bounds are those of the whole update region, in client coordinates.
  if (rc) *rc = any ? w->update.bounds() : RECT{0, 0, 0, 0};
  return any ? TRUE : FALSE;
}
