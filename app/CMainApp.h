// The application object: prepares the user interface and COM, runs the main window modally, and
// undoes the COM initialisation when it has closed.
#pragma once

#include "platform/afx/afxwin.h"

class CExtractCommand;

class CMainApp : public CWinApp {
 public:
  CMainApp();

  BOOL InitInstance() override;
  int ExitInstance() override;
  int DoMessageBox(LPCTSTR prompt, UINT type, UINT promptId) override;

  // Set while the program runs as a command without a window: its messages go there, to stderr.
  CExtractCommand* m_pCommand = nullptr;

  DECLARE_MESSAGE_MAP()

 private:
  // The exit code of a start that ended before the main window (0: none).
  int m_nStartFailure = 0;
};

extern CMainApp theApp;
