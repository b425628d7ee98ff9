// What the command line asks of an application. CWinApp::ParseCommandLine hands each argument to
// ParseParam; the default reading takes the first argument that is not a flag as the file to open
// (made absolute against the current folder) and remembers the flags it does not know, so the application can refuse them.
#pragma once

#include "platform/afx/CString.h"

class CCommandLineInfo {
 public:
  enum { FileNew, FileOpen, FileNothing = -1 };

  virtual ~CCommandLineInfo() = default;

  // `param` without its leading '-' when `flag`; `last` for the last argument.
  virtual void ParseParam(const TCHAR* param, BOOL flag, BOOL last);

  int m_nShellCommand = FileNew;
  CString m_strFileName;
  // How many file arguments came after the first; they are not opened.
  int m_nExtraFiles = 0;
  // The first flag that was not understood, as typed (with its '-'); empty when none.
  CString m_strUnknownFlag;
};
