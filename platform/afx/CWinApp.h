// The application object. The program defines one global object of a class derived from CWinApp
// (`theApp`); constructing it registers it, and main() hands over to AfxWinMain, which sets the
// application up, calls InitInstance, then either ExitInstance at once (InitInstance returned
// FALSE, as in a program whose main window runs modally inside InitInstance) or Run and then
// ExitInstance; ExitInstance's result is the process's exit code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/afx/CCmdTarget.h"
#include "platform/afx/CCommandLineInfo.h"
#include "platform/afx/CString.h"

namespace shell {
class ProfileStore;
}

// The standard help command; F1 in the library's modal loops sends it (see CDialog).
#define ID_HELP 0xE146

class CWnd;

class CWinApp : public CCmdTarget {
 public:
  // appName: the application's name; NULL names it after the executable file without extension.
  explicit CWinApp(LPCTSTR appName = nullptr);
  ~CWinApp() override;

  HINSTANCE m_hInstance = nullptr;
  LPCTSTR m_pszAppName = nullptr;
  LPCTSTR m_pszExeName = nullptr;
  CWnd* m_pMainWnd = nullptr;
  // The folder of the settings file under $XDG_CONFIG_HOME; NULL until set up, then the app name.
  LPCTSTR m_pszProfileName = nullptr;

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  // The message loop, until WM_QUIT; returns the quit code. Destroying the main window ends it.
  virtual int Run();
  // Last step of the library's pre-translation of a message in its loops; TRUE takes the message.
  virtual BOOL PreTranslateMessage(MSG* msg);

  // What AfxMessageBox calls: a message box owned by the active window (else the main window), with
  // the application's name as caption. A program without windows overrides it.
  virtual int DoMessageBox(LPCTSTR prompt, UINT type, UINT promptId);

  HICON LoadIcon(UINT id) const;
  HICON LoadIcon(LPCTSTR name) const;
  HCURSOR LoadCursor(UINT id) const;
  HCURSOR LoadCursor(LPCTSTR name) const;
  HICON LoadStandardIcon(LPCTSTR name) const;
  HCURSOR LoadStandardCursor(LPCTSTR name) const;
  // Controls always have their look here; kept for source compatibility.
  BOOL Enable3dControls() { return TRUE; }
  BOOL Enable3dControlsStatic() { return TRUE; }

  // Fills `info` from the command line's arguments, one ParseParam call each, as typed.
  void ParseCommandLine(CCommandLineInfo& info);

  // Remembered settings, kept in $XDG_CONFIG_HOME/<profile name>/settings.ini. The file is read on
  // the first call; every Write call saves it at once by atomic replace and returns FALSE when it
  // could not. A value that is missing, or not a number for GetProfileInt, gives the default.
  UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
  CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
  BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
  BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);

  // The standard help command: opens help.html from the executable's directory with xdg-open, as a
  // process of its own; a message box tells the user when that cannot be done.
  afx_msg void OnHelp();

  // The library's bookkeeping; not for programs.
  static CWinApp* GetRegisteredApp();
  void SetUpFromCommandLine(int argc, char** argv);
  void OnWindowDestroyed(CWnd* wnd);

  DECLARE_MESSAGE_MAP()

 private:
  std::string ExecutablePath() const;
  shell::ProfileStore& Profile();

  std::string m_appName;
  std::string m_exeName;
  std::string m_exePath;
  std::string m_profileName;
  std::vector<std::string> m_args;
  std::unique_ptr<shell::ProfileStore> m_pProfile;
  bool m_bRunning = false;
  int m_nExitCode = 0;
};
