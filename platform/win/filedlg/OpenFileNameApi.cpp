// GetOpenFileName and CommDlgExtendedError: checks the caller's OPENFILENAME, asks the desktop's
// chooser or, where there is none, picks the starting folder and runs this layer's dialog, and
// hands the result back.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win/commdlg.h"
#include "platform/win/filedlg/ChooserFilters.h"
#include "platform/win/filedlg/DesktopChooser.h"
#include "platform/win/filedlg/FileDialogModel.h"
#include "platform/win/filedlg/FilePaths.h"
#include "platform/win/filedlg/OpenFileDialog.h"
#include "platform/win/filedlg/OpenFileResult.h"

namespace {

DWORD g_lastError = 0;
std::string g_lastFolder;  // folder of the last file chosen in this process

std::string WorkingFolder() {
  std::vector<char> buffer(4096);
  if (getcwd(buffer.data(), buffer.size()) == nullptr) return {};
  return win::AsFolder(buffer.data());
}

// The caller's folder, else the one the last file came from, else the working folder; the home
// folder and the root only when none of these can be read.
std::vector<std::string> StartFolders(LPCSTR initialDir) {
  std::string cwd = WorkingFolder();
  std::vector<std::string> folders;
  if (initialDir != nullptr && *initialDir != '\0') folders.push_back(win::ResolveTypedPath(cwd, initialDir));
  if (!g_lastFolder.empty()) folders.push_back(g_lastFolder);
  if (!cwd.empty()) folders.push_back(cwd);
  if (const char* home = std::getenv("HOME")) folders.push_back(home);
  folders.push_back("/");
  return folders;
}

bool OpenStartFolder(win::FileDialogModel& model, LPCSTR initialDir) {
  for (const std::string& folder : StartFolders(initialDir)) {
    if (model.openFolder(folder)) return true;
  }
  return false;
}

DWORD CheckRequest(const OPENFILENAME* ofn) {
  if (ofn == nullptr) return CDERR_INITIALIZATION;
  if (ofn->lStructSize != sizeof(OPENFILENAME)) return CDERR_STRUCTSIZE;
  if (ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) return CDERR_INITIALIZATION;
  return 0;
}

BOOL Fail(DWORD error) {
  g_lastError = error;
  return FALSE;
}

// The caller's folder, else the one the last file came from; the portal's own choice otherwise.
std::string DesktopStartFolder(LPCSTR initialDir) {
  if (initialDir != nullptr && *initialDir != '\0') return win::ResolveTypedPath(WorkingFolder(), initialDir);
  return g_lastFolder;
}

shell::FileChooserRequest DesktopRequest(const OPENFILENAME& ofn, const win::FileTypeList& types, size_t typeIndex) {
  shell::FileChooserRequest request;
  request.title = ofn.lpstrTitle != nullptr && *ofn.lpstrTitle != '\0' ? ofn.lpstrTitle : "Open";
  request.filters = win::ChooserFilters(types);
  if (typeIndex < types.size()) request.currentFilter = typeIndex;
  request.currentFolder = DesktopStartFolder(ofn.lpstrInitialDir);
  return request;
}

BOOL TakeFile(OPENFILENAME& ofn, const std::string& path, DWORD filterIndex) {
  if (DWORD error = win::StoreChosenFile(ofn, path, filterIndex)) return Fail(error);
  g_lastFolder = win::ParentFolder(path);
  return TRUE;
}

// The own dialog, the way it always ran.
BOOL RunOwnDialog(OPENFILENAME& ofn, win::FileTypeList types, size_t typeIndex) {
  win::FileDialogModel model(std::move(types), typeIndex);
  if (!OpenStartFolder(model, ofn.lpstrInitialDir)) return Fail(CDERR_INITIALIZATION);
  win::OpenFileDialog dialog(ofn, model);
  INT_PTR result = dialog.run();
  if (result == -1) return Fail(CDERR_DIALOGFAILURE);
  if (result != IDOK) return FALSE;
  DWORD filterIndex = model.types().empty() ? 0 : static_cast<DWORD>(model.typeIndex() + 1);
  return TakeFile(ofn, dialog.chosenPath(), filterIndex);
}

}  // namespace

BOOL GetOpenFileName(LPOPENFILENAME ofn) {
  g_lastError = 0;
  if (DWORD error = CheckRequest(ofn)) return Fail(error);
  size_t typeIndex = ofn->nFilterIndex > 0 ? ofn->nFilterIndex - 1 : 0;
  win::FileTypeList types = win::FileTypeList::Parse(ofn->lpstrFilter);
  // A hook customises this layer's dialog; the desktop's chooser could not honour it.
  if (!(ofn->Flags & OFN_ENABLEHOOK)) {
    using Kind = win::DesktopChoice::Kind;
    shell::FileChooserRequest request = DesktopRequest(*ofn, types, typeIndex);
    std::string caption = request.title;
    win::DesktopChoice choice = win::AskDesktopChooser(ofn->hwndOwner, std::move(request), caption.c_str());
    if (choice.kind == Kind::Cancelled) return FALSE;
    if (choice.kind == Kind::Chosen) return TakeFile(*ofn, choice.path, choice.filter ? *choice.filter + 1 : 0);
  }
  return RunOwnDialog(*ofn, std::move(types), typeIndex);
}

DWORD CommDlgExtendedError() { return g_lastError; }
