/*
 * Holds the process-wide table of system colors and the solid brushes made from them, behind
 * GetSysColor, GetSysColorBrush and SetSysColors. The table gets fixed defaults the first time
 * instance() is called. A brush is created on its first request and cached per index. set()
 * replaces a color and drops the cached brush, so the next brush() call makes one in the new
 * color. SetSysColors applies every change first and only then tells each top-level window and
 * repaints it.
 */
#include "platform/win/SysColors.h"

#include "platform/win/WindowSystem.h"

namespace win {

// A function-local static, so it is built on the first call and every later caller shares the same
// table and brushes.
SysColors& SysColors::instance() {
  static SysColors colors;
  return colors;
}

// fill(face) runs first, so any index below kCount that is not assigned below keeps the face color
// rather than zero.
SysColors::SysColors() {
  const COLORREF face = RGB(212, 208, 200);
  const COLORREF grey = RGB(128, 128, 128);
  colors_.fill(face);
  colors_[COLOR_SCROLLBAR] = face;
  colors_[COLOR_BACKGROUND] = RGB(58, 110, 165);
  colors_[COLOR_ACTIVECAPTION] = RGB(10, 36, 106);
  colors_[COLOR_INACTIVECAPTION] = grey;
  colors_[COLOR_MENU] = face;
  colors_[COLOR_WINDOW] = RGB(255, 255, 255);
  colors_[COLOR_WINDOWFRAME] = RGB(0, 0, 0);
  colors_[COLOR_MENUTEXT] = RGB(0, 0, 0);
  colors_[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
  colors_[COLOR_CAPTIONTEXT] = RGB(255, 255, 255);
  colors_[COLOR_ACTIVEBORDER] = face;
  colors_[COLOR_INACTIVEBORDER] = face;
  colors_[COLOR_APPWORKSPACE] = grey;
  colors_[COLOR_HIGHLIGHT] = RGB(10, 36, 106);
  colors_[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
  colors_[COLOR_BTNFACE] = face;
  colors_[COLOR_BTNSHADOW] = grey;
  colors_[COLOR_GRAYTEXT] = grey;
  colors_[COLOR_BTNTEXT] = RGB(0, 0, 0);
  colors_[COLOR_INACTIVECAPTIONTEXT] = face;
  colors_[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
  colors_[COLOR_3DDKSHADOW] = RGB(64, 64, 64);
  colors_[COLOR_3DLIGHT] = face;
  colors_[COLOR_INFOTEXT] = RGB(0, 0, 0);
  colors_[COLOR_INFOBK] = RGB(255, 255, 225);
  colors_[25] = RGB(181, 181, 181);
  colors_[COLOR_HOTLIGHT] = RGB(0, 0, 128);
  colors_[COLOR_GRADIENTACTIVECAPTION] = RGB(166, 202, 240);
  colors_[COLOR_GRADIENTINACTIVECAPTION] = RGB(192, 192, 192);
  colors_[29] = RGB(10, 36, 106);  // menu highlight
  colors_[30] = face;              // menu bar
}

// An index out of range gives 0, which reads as black, not as an error.
COLORREF SysColors::color(int index) const {
  if (index < 0 || index >= kCount) return 0;
  return colors_[index];
}

// An index out of range gives nullptr. Otherwise the brush is created once and the same handle is
// returned until set() changes that color.
HBRUSH SysColors::brush(int index) {
  if (index < 0 || index >= kCount) return nullptr;
  if (!brushes_[index]) brushes_[index] = CreateSolidBrush(colors_[index]);
  return brushes_[index];
}

// Setting the color it already has does nothing, so the cached brush survives. Otherwise the old
// brush is moved to retired_ rather than deleted, so handles that brush() already gave out are not
// destroyed here.
void SysColors::set(int index, COLORREF color) {
  if (index < 0 || index >= kCount || colors_[index] == color) return;
  colors_[index] = color;
  if (brushes_[index]) retired_.push_back(brushes_[index]);
  brushes_[index] = nullptr;
}

// A class background given as a color index plus one becomes that color's brush. A value of 1 maps
// to index 0 and kCount maps to kCount - 1. Any other value, nullptr included, is returned
// unchanged.
HBRUSH SysColors::resolveClassBrush(HBRUSH brush) {
  auto value = reinterpret_cast<uintptr_t>(brush);
  if (value >= 1 && value <= static_cast<uintptr_t>(kCount)) return this->brush(static_cast<int>(value) - 1);
  return brush;
}

}  // namespace win

using win::SysColors;

DWORD GetSysColor(int index) { return SysColors::instance().color(index); }

HBRUSH GetSysColorBrush(int index) { return SysColors::instance().brush(index); }

// A negative count, or null arrays with a positive count, fails before anything changes. A count
// of 0 still notifies and repaints every top-level window.
BOOL SetSysColors(int count, const int* elements, const COLORREF* values) {
  if (count < 0 || (count > 0 && (!elements || !values))) return FALSE;
  for (int i = 0; i < count; ++i) SysColors::instance().set(elements[i], values[i]);
  // Walks a copy of the top-level list, since a WM_SYSCOLORCHANGE handler may create or destroy
  // windows. IsWindow skips any window destroyed in the meantime.
  for (HWND top : std::vector<HWND>(win::Sys().windows.topLevels())) {
    if (!IsWindow(top)) continue;
    SendMessage(top, WM_SYSCOLORCHANGE, 0, 0);
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  return TRUE;
}

// Screen size and monitor count come from the backend. Every other supported metric is a fixed
// value, and an unknown index gives 0.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return win::Sys().backend->screenSize().cx;
    case SM_CYSCREEN: return win::Sys().backend->screenSize().cy;
    case SM_CMONITORS: return win::Sys().backend->monitorCount();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    default: return 0;
  }
}
