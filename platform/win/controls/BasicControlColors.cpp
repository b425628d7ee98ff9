#include "platform/win/controls/BasicControlColors.h"

namespace win {

HBRUSH DefaultControlColors(HDC hdc, UINT ctlColorMessage) {
  bool windowColors = ctlColorMessage == WM_CTLCOLOREDIT || ctlColorMessage == WM_CTLCOLORLISTBOX;
  int background = windowColors ? COLOR_WINDOW : COLOR_BTNFACE;
  SetTextColor(hdc, GetSysColor(windowColors ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  SetBkColor(hdc, GetSysColor(background));
  return GetSysColorBrush(background);
}

bool IsHollowBrush(HBRUSH brush) {
  if (!brush) return true;
  if (brush == static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))) return true;
  LOGBRUSH lb{};
  return GetObject(brush, sizeof(lb), &lb) == static_cast<int>(sizeof(lb)) && lb.lbStyle == BS_NULL;
}

void PaintParentBackground(HWND control, HDC hdc) {
  HWND parent = GetParent(control);
  if (!parent) return;
  POINT origin{0, 0};
  MapWindowPoints(control, parent, &origin, 1);
  int saved = SaveDC(hdc);
  // The parent's coordinates, and its pattern brushes lined up with its own client area.
  SetViewportOrgEx(hdc, -origin.x, -origin.y, nullptr);
  SetBrushOrgEx(hdc, -origin.x, -origin.y, nullptr);
  SendMessage(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
  RestoreDC(hdc, saved);
}

HBRUSH QueryControlBrush(HWND control, HDC hdc, UINT ctlColorMessage) {
  HWND parent = GetParent(control);
  HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessage(parent, ctlColorMessage, reinterpret_cast<WPARAM>(hdc),
                                                               reinterpret_cast<LPARAM>(control)))
                        : DefaultControlColors(hdc, ctlColorMessage);
  if (IsHollowBrush(brush)) {
    // Drawn over whatever is there, a label would thicken with every repaint: put the parent's
    // background under it first.
    PaintParentBackground(control, hdc);
    SetBkMode(hdc, TRANSPARENT);
    return nullptr;
  }
  return brush;
}

}  // namespace win
