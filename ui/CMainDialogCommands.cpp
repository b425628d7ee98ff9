// The commands that reach outside the program: the save folder, the help document and the home page.
#include <climits>
#include <string>

#include "platform/shell/shellapi.h"
#include "platform/win/shlobj.h"
#include "platform/shell/winreg.h"
#include "res/resource.h"
#include "ui/CMainDialog.h"
#include "ui/HelpDocument.h"
#include "ui/HomePageCommand.h"
#include "ui/RememberedSettings.h"
#include "ui/SaveFolderPath.h"

namespace {

const char kHomePageAddress[] = "https://velmora.example.org/";
const UINT kOpenerTimerId = 51;
// Often enough that a failure is told while the user still looks for the page.
const UINT kOpenerTimerPeriodMs = 100;

// The default value of a key of the file associations, or "" when it cannot be read.
std::string ReadAssociation(const std::string& subKey) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS) return "";
  char szValue[MAX_PATH] = {};
  LONG cbValue = sizeof(szValue);
  LSTATUS status = RegQueryValueA(hKey, nullptr, szValue, &cbValue);
  RegCloseKey(hKey);
  return status == ERROR_SUCCESS ? std::string(szValue) : std::string();
}

}  // namespace

void CMainDialog::OnBrowseSaveDir() {
  BROWSEINFOA bi{};
  LPITEMIDLIST pidl = SHBrowseForFolderA(&bi);
  if (pidl == nullptr) return;
  // A failed conversion leaves m_szSaveDir as it was, since the extraction uses it.
  SaveFolderResult result = TakeSaveFolder(pidl, m_szSaveDir, sizeof(m_szSaveDir));
  ILFree(pidl);
  if (result == SaveFolderResult::NoFileSystemPath) {
    MessageBox("Failed!", "ERROR", MB_OK);
    return;
  }
  if (result == SaveFolderResult::TooLong) {
    MessageBox("The chosen folder's path is too long to save files in. Please choose a folder with a shorter path.",
               "ERROR", MB_OK);
    return;
  }
  m_editSaveDir.SetWindowText(m_szSaveDir);
  AfxGetApp()->WriteProfileString(settings::kSection, settings::kSaveFolder, m_szSaveDir);
}

void CMainDialog::OnHelpButton() {
  char szModule[PATH_MAX] = {};
  GetModuleFileName(nullptr, szModule, sizeof(szModule));
  // The document's path is handed over as one argument, so blanks and quotes in it are safe.
  std::string strGuide = HelpDocumentPath(szModule);
  OpenWithDesktop("The user guide", strGuide.c_str(), FALSE);
}

void CMainDialog::OpenWithDesktop(LPCTSTR pszWhat, LPCTSTR pszWhere, BOOL bHomePage) {
  SHELLEXECUTEINFO sei{};
  sei.cbSize = sizeof(sei);
  sei.fMask = SEE_MASK_NOCLOSEPROCESS;
  sei.hwnd = m_hWnd;
  sei.lpVerb = "open";
  sei.lpFile = pszWhere;
  sei.nShow = SW_SHOW;
  if (!ShellExecuteEx(&sei)) {
    OpenerFailed(pszWhat, pszWhere, bHomePage);
    return;
  }
  // Whether the desktop has a program for the page is known only when the opener ends; the timer
  // asks for that without holding up the window.
  m_openers.Watch({sei.hProcess, pszWhat, pszWhere, bHomePage});
  if (m_nOpenerTimerId == 0) m_nOpenerTimerId = SetTimer(kOpenerTimerId, kOpenerTimerPeriodMs, nullptr);
}

void CMainDialog::CheckOpeners() {
  for (const COpenerWatch::Opening& failed : m_openers.TakeFailures()) {
    OpenerFailed(failed.strWhat, failed.strWhere, failed.bHomePage);
  }
  if (m_openers.IsEmpty() && m_nOpenerTimerId != 0) {
    KillTimer(m_nOpenerTimerId);
    m_nOpenerTimerId = 0;
  }
}

void CMainDialog::OpenerFailed(LPCTSTR pszWhat, LPCTSTR pszWhere, BOOL bHomePage) {
  // Nothing on screen would look like a dead button; name the page so it can be opened by hand.
  if (!bHomePage || !OpenWithRegisteredBrowser(pszWhere)) ShowCannotOpen(pszWhat, pszWhere);
}

void CMainDialog::ShowCannotOpen(LPCTSTR pszWhat, LPCTSTR pszWhere) {
  CString strMessage;
  strMessage.Format("%s could not be opened: no program to open it was found.\nOpen it by hand: %s", pszWhat,
                    pszWhere);
  AfxMessageBox(strMessage, MB_OK | MB_ICONEXCLAMATION);
}

void CMainDialog::OnHomePage() { OpenWithDesktop("The home page", kHomePageAddress, TRUE); }

BOOL CMainDialog::OpenWithRegisteredBrowser(LPCTSTR pszAddress) {
  std::string strFileType = ReadAssociation(".htm");
  std::string strCommand = strFileType.empty() ? std::string() : ReadAssociation(strFileType + "\\shell\\open\\command");
  return !strCommand.empty() && WinExec(BuildBrowserCommand(strCommand, pszAddress).c_str(), SW_SHOW) > 31;
}
