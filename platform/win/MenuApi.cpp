// Menus: the system menu, popup menus and their items.
#include <algorithm>
#include <cstring>

#include "platform/win/Menu.h"
#include "platform/win/MenuTracker.h"
#include "platform/win/WindowSystem.h"

using win::Menu;
using win::MenuItem;

// With revert set, the window's menu is destroyed and its slot emptied, and the call returns null;
// the next call without revert builds a fresh default menu. Otherwise the menu is made on first
// request and the same handle comes back after that.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  win::Window* w = win::Sys().find(hwnd);
  if (!w) return nullptr;
  if (revert) {
    if (w->systemMenu) DestroyMenu(w->systemMenu);
    w->systemMenu = nullptr;
    return nullptr;
  }
  if (!w->systemMenu) w->systemMenu = win::CreateDefaultSystemMenu();
  return w->systemMenu;
}

HMENU CreatePopupMenu() { return win::AddMenu(std::make_unique<Menu>()); }

// An MF_POPUP item keeps its submenu's handle in its id, so the submenus are destroyed before this
// menu's own entry goes, and with them the whole tree.
BOOL DestroyMenu(HMENU menu) {
  Menu* m = win::FindMenu(menu);
  if (!m) return FALSE;
  for (const MenuItem& item : m->items) {
    if (item.flags & MF_POPUP) DestroyMenu(reinterpret_cast<HMENU>(item.id));
  }
  return win::RemoveMenu(menu);
}

// The stored flags never keep MF_BYPOSITION. A separator keeps id 0 and no text, whatever the
// caller passed.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR text) {
  Menu* m = win::FindMenu(menu);
  if (!m) return FALSE;
  MenuItem item;
  item.flags = flags & ~MF_BYPOSITION;
  item.id = (flags & MF_SEPARATOR) ? 0 : idNewItem;
  if (!(flags & MF_SEPARATOR) && text) item.text = text;
  m->items.push_back(std::move(item));
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = win::FindMenu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

// A submenu item answers -1, like a position out of range, because its id field holds a handle and
// not a command.
UINT GetMenuItemID(HMENU menu, int pos) {
  Menu* m = win::FindMenu(menu);
  if (!m || pos < 0 || pos >= static_cast<int>(m->items.size())) return static_cast<UINT>(-1);
  const MenuItem& item = m->items[pos];
  return (item.flags & MF_POPUP) ? static_cast<UINT>(-1) : static_cast<UINT>(item.id);
}

int GetMenuString(HMENU menu, UINT item, LPSTR text, int maxCount, UINT flags) {
  Menu* m = win::FindMenu(menu);
  int index = m ? m->indexOf(item, flags) : -1;
  if (index < 0) return 0;
  const std::string& s = m->items[index].text;
  // With no buffer or no room, the result is the text's full length. Otherwise at most maxCount -
  // 1 characters are copied and then a null. For example, "Open" with maxCount 3 gives "Op" and
  // returns 2.
  if (!text || maxCount <= 0) return static_cast<int>(s.size());
  int n = std::min<int>(static_cast<int>(s.size()), maxCount - 1);
  std::memcpy(text, s.data(), n);
  text[n] = '\0';
  return n;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  Menu* m = win::FindMenu(menu);
  int index = m ? m->indexOf(item, enable) : -1;
  if (index < 0) return -1;
  UINT& flags = m->items[index].flags;
  UINT previous = flags & (MF_GRAYED | MF_DISABLED);
  flags = (flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(previous);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  Menu* m = win::FindMenu(menu);
  int index = m ? m->indexOf(item, check) : -1;
  if (index < 0) return static_cast<DWORD>(-1);
  UINT& flags = m->items[index].flags;
  DWORD previous = flags & MF_CHECKED;
  flags = (flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  Menu* m = win::FindMenu(menu);
  int index = m ? m->indexOf(item, flags) : -1;
  return index < 0 ? static_cast<UINT>(-1) : m->items[static_cast<size_t>(index)].flags;
}

// One item of a range checked with a bullet, the others cleared: a choice among exclusive options.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  Menu* m = win::FindMenu(menu);
  int from = m ? m->indexOf(first, flags) : -1;
  int to = m ? m->indexOf(last, flags) : -1;
  int chosen = m ? m->indexOf(check, flags) : -1;
  // The range may be given in either order, but the chosen item must lie inside it, or nothing
  // changes.
  if (from < 0 || to < 0 || chosen < std::min(from, to) || chosen > std::max(from, to)) return FALSE;
  for (int i = std::min(from, to); i <= std::max(from, to); ++i) {
    MenuItem& entry = m->items[static_cast<size_t>(i)];
    // Separators keep their flags. Every other item loses its mark, and only the chosen one gets
    // MF_CHECKED with MFT_RADIOCHECK, which the tracker draws as a bullet.
    if (entry.flags & MF_SEPARATOR) continue;
    entry.flags &= ~(MF_CHECKED | MFT_RADIOCHECK);
    if (i == chosen) entry.flags |= MF_CHECKED | MFT_RADIOCHECK;
  }
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND hwnd, const RECT*) {
  if (!win::FindMenu(menu) || !IsWindow(hwnd)) return FALSE;
  // run blocks in its own loop until the user picks an item or dismisses the menu. With
  // TPM_RETURNCMD the id, or 0, is the result; otherwise a chosen id is posted as WM_COMMAND
  // unless TPM_NONOTIFY is set.
  UINT id = win::MenuTracker(menu, hwnd).run(POINT{x, y});
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
  if (id && !(flags & TPM_NONOTIFY)) PostMessage(hwnd, WM_COMMAND, id, 0);
  return TRUE;
}
