// The folder browser dialog and its item lists.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/win/Resources.h"
#include "platform/win/browse/FolderTree.h"
#include "platform/win/filedlg/DesktopChooser.h"
#include "platform/win/shlobj.h"

// An item is allocated by CreateItemForPath and must be freed with ILFree.
struct _ITEMIDLIST {
  std::string path;  // empty: the "Computer" item
};

namespace {

const UINT kBrowserTemplateId = 0x7E00;
const int kFolderListId = 100;
const char kBrowserCaption[] = "Browse for Folder";

// Passed to the dialog through DialogBoxParam and kept in DWLP_USER. chosen receives the selected
// row index on OK.
struct BrowserState {
  win::FolderTree tree;
  LPCSTR title;
  size_t chosen = 0;
};

// Built once on first use. The same static object is what gets registered as the dialog resource.
const win::DialogTemplate& BrowserTemplate() {
  static const win::DialogTemplate tmpl{
      false,
      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
      0,
      0, 0, 212, 188,
      kBrowserCaption,
      "Microsoft Sans Serif",
      9, FW_NORMAL, 0, DEFAULT_CHARSET,
      {
          {"static", "Choose a folder:", 0, -1, WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 7, 7, 198, 10, {}},
          {"listbox", "", 0, kFolderListId,
           WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 7, 20,
           198, 142, {}},
          {"button", "OK", 0, IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 101, 168, 50, 14, {}},
          {"button", "Cancel", 0, IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 155, 168, 50, 14, {}},
      }};
  return tmpl;
}

// Four spaces per level, then "- " for an open folder or "+ " for a closed one. An open "Docs" at
// depth 2 becomes eight spaces followed by "- Docs".
std::string RowText(const win::FolderTree::Row& row) {
  std::string text(static_cast<size_t>(row.depth) * 4, ' ');
  text += row.expanded ? "- " : "+ ";
  return text + row.label;
}

// Redraw is switched off while every row is re-added, then switched back on. The list is
// invalidated so it repaints once.
void FillList(HWND dlg, const BrowserState& state, size_t selected) {
  HWND list = GetDlgItem(dlg, kFolderListId);
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (const auto& row : state.tree.rows()) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(RowText(row).c_str()));
  SendMessage(list, LB_SETCURSEL, selected, 0);
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

// No selection gives a negative result, which is treated as row 0.
size_t SelectedRow(HWND dlg) {
  LRESULT sel = SendDlgItemMessage(dlg, kFolderListId, LB_GETCURSEL, 0, 0);
  return sel < 0 ? 0 : static_cast<size_t>(sel);
}

// Right or + opens the selected folder, Left or - closes it, as in the desktop's folder trees.
enum class TreeKey { None, Open, Close };

TreeKey TreeKeyOf(WPARAM vk) {
  switch (vk) {
    case VK_RIGHT:
    case 0x6B:  // VK_ADD
    case 0xBB:  // VK_OEM_PLUS
      return TreeKey::Open;
    case VK_LEFT:
    case 0x6D:  // VK_SUBTRACT
    case 0xBD:  // VK_OEM_MINUS
      return TreeKey::Close;
    default:
      return TreeKey::None;
  }
}

// The list box's own procedure, the same for every list box.
WNDPROC listBoxProc = nullptr;

// state stays null until WM_INITDIALOG stores it, so keys pass through until then. Once state is
// set, every tree key is swallowed, even one that changes nothing.
LRESULT CALLBACK FolderListProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND dlg = GetParent(list);
  auto* state = reinterpret_cast<BrowserState*>(GetWindowLongPtr(dlg, DWLP_USER));
  TreeKey key = msg == WM_KEYDOWN ? TreeKeyOf(wParam) : TreeKey::None;
  if (key != TreeKey::None && state != nullptr) {
    size_t row = SelectedRow(dlg);
    // Close acts only on an expanded row and Open only on a collapsed one. The list is refilled,
    // keeping the same row selected, only when toggle reports a change.
    if (row < state->tree.rows().size() && state->tree.rows()[row].expanded == (key == TreeKey::Close) &&
        state->tree.toggle(row)) {
      FillList(dlg, *state, row);
    }
    return 0;
  }
  // The character of '+' or '-' must not move the selection to an item starting with it.
  if (msg == WM_CHAR && (wParam == '+' || wParam == '-')) return 0;
  return CallWindowProc(listBoxProc, list, msg, wParam, lParam);
}

INT_PTR CALLBACK BrowserProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  // null until WM_INITDIALOG stores the state passed in lParam.
  auto* state = reinterpret_cast<BrowserState*>(GetWindowLongPtr(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<BrowserState*>(lParam);
      SetWindowLongPtr(dlg, DWLP_USER, lParam);
      // The caller's title replaces the text of the static label, which has id -1.
      if (state->title != nullptr) SetDlgItemText(dlg, -1, state->title);
      const char* home = std::getenv("HOME");
      // When HOME is set, reveal opens the tree down to it and its row index becomes the
      // selection; otherwise row 0 is selected.
      FillList(dlg, *state, home != nullptr ? state->tree.reveal(home) : 0);
      HWND list = GetDlgItem(dlg, kFolderListId);
      // The list is subclassed only after it is filled. The original procedure is kept so
      // unhandled messages still reach it.
      listBoxProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(list, GWLP_WNDPROC));
      SetWindowLongPtr(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FolderListProc));
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kFolderListId && HIWORD(wParam) == LBN_DBLCLK) {
        size_t row = SelectedRow(dlg);
        if (state->tree.toggle(row)) FillList(dlg, *state, row);
        return TRUE;
      }
      if (LOWORD(wParam) == IDOK) {
        // The row is read before EndDialog, while the list still exists.
        state->chosen = SelectedRow(dlg);
        EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

namespace {

// The desktop's folder chooser when there is one; nullopt sends the caller to this layer's browser.
std::optional<LPITEMIDLIST> AskDesktop(HWND owner) {
  // Three outcomes: no desktop chooser gives nullopt, a cancelled chooser gives nullptr, and a
  // chosen folder gives a new item.
  shell::FileChooserRequest request;
  request.title = kBrowserCaption;
  request.directory = true;
  win::DesktopChoice choice = win::AskDesktopChooser(owner, request, kBrowserCaption);
  if (choice.kind == win::DesktopChoice::Kind::Unavailable) return std::nullopt;
  if (choice.kind == win::DesktopChoice::Kind::Cancelled) return nullptr;
  return win::CreateItemForPath(choice.path.c_str());
}

}  // namespace

// The desktop chooser wins when it is available. Otherwise the template is registered once and the
// tree is built from HOME (empty if unset) and the mounted file systems. Returns a new item for
// ILFree, or nullptr on cancel.
LPITEMIDLIST SHBrowseForFolderA(LPBROWSEINFOA bi) {
  HWND owner = bi != nullptr ? bi->hwndOwner : nullptr;
  if (std::optional<LPITEMIDLIST> item = AskDesktop(owner)) return *item;
  static bool registered = false;
  if (!registered) {
    win::RegisterDialogResource(kBrowserTemplateId, &BrowserTemplate());
    registered = true;
  }
  const char* home = std::getenv("HOME");
  BrowserState state{win::FolderTree(home != nullptr ? home : "", win::FolderTree::MountedFileSystems()),
                     bi != nullptr ? bi->lpszTitle : nullptr};
  INT_PTR result = DialogBoxParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(kBrowserTemplateId), owner, BrowserProc,
                                  reinterpret_cast<LPARAM>(&state));
  if (result != IDOK) return nullptr;
  return win::CreateItemForPath(state.tree.rows()[state.chosen].path.c_str());
}

// The empty "Computer" item and paths of MAX_PATH bytes or more fail. The caller's buffer must
// hold MAX_PATH bytes.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR path) {
  if (pidl == nullptr || path == nullptr) return FALSE;
  if (pidl->path.empty() || pidl->path.size() >= MAX_PATH) return FALSE;
  std::memcpy(path, pidl->path.c_str(), pidl->path.size() + 1);
  return TRUE;
}

void ILFree(LPITEMIDLIST pidl) { delete pidl; }

namespace win {
// A null path becomes the empty "Computer" item.
LPITEMIDLIST CreateItemForPath(const char* path) { return new _ITEMIDLIST{path != nullptr ? path : ""}; }
}  // namespace win
