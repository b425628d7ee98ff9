#include "app/CMainApp.h"

#include <cstdio>

#include "app/CExtractCommand.h"
#include "platform/com/objbase.h"
#include "ui/CMainDialog.h"

BEGIN_MESSAGE_MAP(CMainApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

namespace {

// Exit codes of a start that never shows the window.
const int kExitNoDisplay = 1;
const int kExitUsage = 2;

}  // namespace

CMainApp::CMainApp() = default;

BOOL CMainApp::InitInstance() {
  AfxEnableControlContainer();
  Enable3dControlsStatic();
  CoInitialize(nullptr);

  CCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  if (!cmdInfo.m_strUnknownFlag.IsEmpty()) {
    std::fprintf(stderr, "%s: unknown option '%s'\n", m_pszExeName, static_cast<LPCTSTR>(cmdInfo.m_strUnknownFlag));
    m_nStartFailure = kExitUsage;
    return FALSE;
  }
  // A window nobody can see looks like a hung program; say where the work can still be done.
  if (GetSystemMetrics(SM_CMONITORS) == 0) {
    std::fprintf(stderr, "%s: no display was found to show the window on; '%s --extract' works without one.\n",
                 m_pszExeName, m_pszExeName);
    m_nStartFailure = kExitNoDisplay;
    return FALSE;
  }

  CMainDialog* pDialog = new CMainDialog(nullptr);
  if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen) {
    pDialog->SetStartFile(cmdInfo.m_strFileName, cmdInfo.m_nExtraFiles);
  }
  m_pMainWnd = pDialog;
  pDialog->DoModal();
  m_pMainWnd = nullptr;
  delete pDialog;
  // No message loop of the application's own: the framework goes straight to ExitInstance.
  return FALSE;
}

int CMainApp::ExitInstance() {
  CoUninitialize();
  int nResult = CWinApp::ExitInstance();
  return m_nStartFailure != 0 ? m_nStartFailure : nResult;
}

int CMainApp::DoMessageBox(LPCTSTR prompt, UINT type, UINT promptId) {
  if (m_pCommand != nullptr) return m_pCommand->ReportMessage(prompt);
  return CWinApp::DoMessageBox(prompt, type, promptId);
}
