/*
 * These are thin wrappers that pass m_hMenu to the platform menu calls. A CMenu owns what Attach
 * or CreatePopupMenu gave it and destroys that in its destructor. FromHandle gives wrappers kept
 * in the temporary map instead.
 */
#include "platform/afx/CMenu.h"

#include "platform/afx/AfxDebug.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/TemporaryObjects.h"

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU menu) { return afx::TemporaryMap<CMenu, HMENU>::Get(menu); }

BOOL CMenu::Attach(HMENU menu) {
  ASSERT(m_hMenu == nullptr);
  // A null handle, as from a failed ::CreatePopupMenu, leaves the object empty and gives FALSE.
  if (!menu) return FALSE;
  m_hMenu = menu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  m_hMenu = nullptr;
  return menu;
}

BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

// Detach clears m_hMenu before the platform call, so the object lets go whether or not destroying
// succeeds. FALSE means nothing was attached.
BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idNewItem, LPCTSTR text) {
  return ::AppendMenu(m_hMenu, flags, idNewItem, text);
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable) { return static_cast<UINT>(::EnableMenuItem(m_hMenu, item, enable)); }

UINT CMenu::CheckMenuItem(UINT item, UINT check) { return static_cast<UINT>(::CheckMenuItem(m_hMenu, item, check)); }

BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT check, UINT flags) {
  return ::CheckMenuRadioItem(m_hMenu, first, last, check, flags);
}

int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }

UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, const CWnd* wnd, LPCRECT rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, wnd ? wnd->m_hWnd : nullptr, rect);
}
