#include "platform/win/PopupKind.h"

#include <strings.h>

#include "platform/win/WindowSystem.h"
#include "platform/win/commctrl.h"

namespace win {

namespace {

bool IsTooltipClass(const Window& w) { return w.cls && strcasecmp(w.cls->name.c_str(), TOOLTIPS_CLASS) == 0; }

}  // namespace

bool IsPopupKind(const Window& w) {
  if (w.isChild()) return false;
  // Tooltips float whatever extended styles their creator gave them.
  if (IsTooltipClass(w)) return true;
  if (!(w.style & WS_POPUP)) return false;
  if (w.style & (WS_DLGFRAME | WS_THICKFRAME)) return false;  // captions and frames; a plain border is fine
  return (w.exStyle & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST)) != 0;
}

backend::WindowKind NativeKindOf(const Window& w) {
  if (!IsPopupKind(w)) return backend::WindowKind::Normal;
  if (IsTooltipClass(w)) return backend::WindowKind::Tooltip;
  return backend::WindowKind::PopupMenu;
}

void ReturnFocusFromPopup(const Window& popup) {
  // A menu or drop-down list took the desktop's keyboard focus while it was up; without a window
  // manager nobody gives it back, and no key would reach the program any more.
  WindowSystem& sys = Sys();
  if (NativeKindOf(popup) != backend::WindowKind::PopupMenu || !sys.appActive || !sys.active || !IsWindow(sys.active)) return;
  sys.backend->focusWindow(sys.active);
}

}  // namespace win

