// Dropped files: the desktop's drop becomes a WM_DROPFILES message with a handle to the file list,
// read with DragQueryFile and freed with DragFinish.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/shell/shellapi.h"
#include "platform/win/Desktop.h"
#include "platform/win/WindowSystem.h"

namespace win {
namespace {

struct DropList {
  std::vector<std::string> paths;
  POINT point;  // client coordinates of the window that got it
  bool inClient;
};

// Handles that are alive, so a stale or made-up one is refused rather than read.
std::set<DropList*>& LiveDrops() {
  static auto* drops = new std::set<DropList*>;
  return *drops;
}

DropList* Find(HDROP drop) {
  auto* list = reinterpret_cast<DropList*>(drop);
  return LiveDrops().count(list) != 0 ? list : nullptr;
}

bool AcceptsFiles(HWND hwnd) { return (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0; }

// The window under the point that accepts files, or its nearest ancestor that does, up to `topLevel`.
HWND DropTarget(HWND topLevel, POINT screen) {
  HWND hwnd = WindowFromPoint(screen);
  if (hwnd == nullptr || GetAncestor(hwnd, GA_ROOT) != topLevel) hwnd = topLevel;
  for (; hwnd != nullptr; hwnd = hwnd == topLevel ? nullptr : GetParent(hwnd)) {
    if (AcceptsFiles(hwnd)) return hwnd;
  }
  return nullptr;
}

}  // namespace

void DesktopDropFiles(HWND topLevel, POINT screen, const std::vector<std::string>& paths) {
  if (paths.empty() || !IsWindow(topLevel) || !IsWindowEnabled(topLevel)) return;
  HWND target = DropTarget(topLevel, screen);
  if (target == nullptr) return;
  auto* list = new DropList{paths, screen, false};
  ScreenToClient(target, &list->point);
  RECT client;
  GetClientRect(target, &client);
  list->inClient = PtInRect(&client, list->point) != 0;
  LiveDrops().insert(list);
  PostMessage(target, WM_DROPFILES, reinterpret_cast<WPARAM>(list), 0);
}

}  // namespace win

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  LONG exStyle = GetWindowLong(hwnd, GWL_EXSTYLE);
  SetWindowLong(hwnd, GWL_EXSTYLE, accept ? (exStyle | WS_EX_ACCEPTFILES) : (exStyle & ~WS_EX_ACCEPTFILES));
}

UINT DragQueryFileA(HDROP drop, UINT iFile, LPSTR file, UINT cch) {
  win::DropList* list = win::Find(drop);
  if (list == nullptr) return 0;
  if (iFile == 0xFFFFFFFF) return static_cast<UINT>(list->paths.size());
  if (iFile >= list->paths.size()) return 0;
  const std::string& path = list->paths[iFile];
  if (file == nullptr) return static_cast<UINT>(path.size());
  if (cch == 0) return 0;
  size_t n = std::min<size_t>(path.size(), cch - 1);
  std::memcpy(file, path.data(), n);
  file[n] = '\0';
  return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  win::DropList* list = win::Find(drop);
  if (list == nullptr || point == nullptr) return FALSE;
  *point = list->point;
  return list->inClient ? TRUE : FALSE;
}

void DragFinish(HDROP drop) {
  win::DropList* list = win::Find(drop);
  if (list == nullptr) return;
  win::LiveDrops().erase(list);
  delete list;
}
