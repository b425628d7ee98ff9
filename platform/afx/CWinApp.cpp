/*
 * Keeps the one registered application object and carries out its life. SetUpFromCommandLine
 * derives the executable path and name, the application and profile names and the argument list.
 * ParseCommandLine feeds those arguments to a CCommandLineInfo, and Run pumps messages until
 * WM_QUIT. Settings go through a shell::ProfileStore made on first use. Message pre-translation
 * ends in AfxPreTranslateMessage.
 */
#include "platform/afx/CWinApp.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/afx/AfxDebug.h"
#include "platform/afx/AfxFunctions.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/TemporaryObjects.h"
#include "platform/shell/ProfileStore.h"

extern char** environ;

namespace {

CWinApp* registeredApp = nullptr;

std::string FileName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Directory(const std::string& path) {
  size_t slash = path.rfind('/');
  // A bare name gives ".", and a file in the root such as "/prog" gives "/".
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string WithoutExtension(const std::string& name) {
  size_t dot = name.rfind('.');
  // A dot at the start is not an extension: ".player" stays whole, while "tool.bin" gives "tool".
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Starts a program without a shell and reaps it in the background, so no zombie stays behind.
bool StartProgram(const std::string& program, const std::string& argument) {
  // posix_spawnp takes non-const char*, so both strings are copied for the array to point into;
  // the program is looked up in PATH.
  std::string arg0 = program, arg1 = argument;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR appName) {
  ASSERT(registeredApp == nullptr);
  registeredApp = this;
  if (appName) {
    m_appName = appName;
    // m_pszAppName points into m_appName, so the name lives as long as the object.
    m_pszAppName = m_appName.c_str();
  }
}

CWinApp::~CWinApp() {
  if (registeredApp == this) registeredApp = nullptr;
}

CWinApp* CWinApp::GetRegisteredApp() { return registeredApp; }

std::string CWinApp::ExecutablePath() const {
  if (!m_exePath.empty()) return m_exePath;
  char path[4096] = {};
  DWORD length = ::GetModuleFileName(nullptr, path, sizeof path);
  // A length equal to the buffer size means the path was cut, and that gives an empty string just
  // like a failure.
  return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

void CWinApp::SetUpFromCommandLine(int argc, char** argv) {
  m_hInstance = ::GetModuleHandle(nullptr);
  m_exePath = ExecutablePath();
  if (m_exePath.empty() && argc > 0 && argv[0]) m_exePath = argv[0];
  // Order matters. The executable name is the default application name, which in turn is the
  // default profile folder, so "/usr/bin/ripper.x" gives "ripper" for all three.
  m_exeName = WithoutExtension(FileName(m_exePath));
  m_pszExeName = m_exeName.c_str();
  if (!m_pszAppName) {
    m_appName = m_exeName;
    m_pszAppName = m_appName.c_str();
  }
  if (!m_pszProfileName) {
    m_profileName = m_pszAppName;
    m_pszProfileName = m_profileName.c_str();
  }
  // argv[0] is left out, so m_args holds only what the user typed.
  m_args.assign(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  bool optionsEnded = false;
  for (size_t i = 0; i < m_args.size(); ++i) {
    const std::string& arg = m_args[i];
    bool last = i + 1 == m_args.size();
    // "--" ends the options, so a file whose name starts with '-' can still be given.
    if (arg == "--" && !optionsEnded) {
      optionsEnded = true;
      continue;
    }
    // A lone "-" is a file, not a flag, and after "--" nothing is a flag; a second "--" is passed
    // on as a file name. E.g. "-q -- -x" gives flag "q", then file "-x".
    bool flag = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    info.ParseParam(flag ? arg.c_str() + 1 : arg.c_str(), flag, last);
  }
}

shell::ProfileStore& CWinApp::Profile() {
  std::string folder = m_pszProfileName ? m_pszProfileName : (m_pszAppName ? m_pszAppName : "app");
  std::string path = shell::ProfileStore::DefaultPath(folder);
  // Read once per file: a program keeps its one file; a test that points XDG_CONFIG_HOME elsewhere
  // gets a fresh store.
  if (!m_pProfile || m_pProfile->path() != path) m_pProfile = std::make_unique<shell::ProfileStore>(path);
  return *m_pProfile;
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) {
  std::optional<std::string> text = Profile().value(section, entry);
  if (!text || text->empty()) return static_cast<UINT>(defaultValue);
  char* end = nullptr;
  long value = std::strtol(text->c_str(), &end, 10);
  // strtol must consume the whole text and the value must fit an int. "12x" gives the default;
  // "-5" comes back as the UINT bit pattern of -5.
  if (*end != '\0' || value < INT_MIN || value > INT_MAX) return static_cast<UINT>(defaultValue);
  return static_cast<UINT>(static_cast<int>(value));
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) {
  std::optional<std::string> text = Profile().value(section, entry);
  // An entry that is present but empty returns empty here, whereas GetProfileInt treats empty as
  // missing.
  if (text) return CString(text->c_str());
  return CString(defaultValue ? defaultValue : "");
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) {
  return Profile().setValue(section, entry, std::to_string(value)) ? TRUE : FALSE;
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
  return Profile().setValue(section, entry, value ? value : "") ? TRUE : FALSE;
}

void CWinApp::OnWindowDestroyed(CWnd* wnd) {
  if (wnd != m_pMainWnd) return;
  m_pMainWnd = nullptr;
  // The quit is posted only while Run loops, so a main window closed inside InitInstance leaves no
  // WM_QUIT in the queue.
  if (m_bRunning) ::PostQuitMessage(0);
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return m_nExitCode; }

int CWinApp::Run() {
  m_bRunning = true;
  MSG msg = {};
  BOOL got;
  for (;;) {
    // When the queue is empty, and before blocking, TemporaryObjects::PurgeDead gets its turn;
    // this idle step is where FromHandle's temporary wrappers are purged.
    if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) afx::TemporaryObjects::PurgeDead();
    got = ::GetMessage(&msg, nullptr, 0, 0);
    if (got <= 0) break;
    if (!AfxPreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
  m_bRunning = false;
  // GetMessage gives 0 for WM_QUIT, whose wParam is the quit code, and -1 on error, which becomes
  // exit code -1.
  m_nExitCode = got == 0 ? static_cast<int>(msg.wParam) : -1;
  return m_nExitCode;
}

BOOL CWinApp::PreTranslateMessage(MSG*) { return FALSE; }

int CWinApp::DoMessageBox(LPCTSTR prompt, UINT type, UINT) {
  HWND owner = ::GetActiveWindow();
  // Without an active window or a main window the box has no owner.
  if (!owner) owner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
  return ::MessageBox(owner, prompt, AfxGetAppName(), type);
}

HICON CWinApp::LoadIcon(UINT id) const { return LoadIcon(MAKEINTRESOURCE(id)); }
HICON CWinApp::LoadIcon(LPCTSTR name) const { return ::LoadIcon(AfxGetResourceHandle(), name); }
HCURSOR CWinApp::LoadCursor(UINT id) const { return LoadCursor(MAKEINTRESOURCE(id)); }
HCURSOR CWinApp::LoadCursor(LPCTSTR name) const { return ::LoadCursor(AfxGetResourceHandle(), name); }
HICON CWinApp::LoadStandardIcon(LPCTSTR name) const { return ::LoadIcon(nullptr, name); }
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR name) const { return ::LoadCursor(nullptr, name); }

void CWinApp::OnHelp() {
  std::string exePath = ExecutablePath();
  std::string helpFile = (exePath.empty() ? std::string(".") : Directory(exePath)) + "/help.html";
  struct stat info;
  // The file is checked before starting xdg-open because, once the child starts, its outcome is
  // not watched.
  if (stat(helpFile.c_str(), &info) != 0) {
    AfxMessageBox(("The help file " + helpFile + " was not found.").c_str(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!StartProgram("xdg-open", helpFile)) {
    AfxMessageBox(("The help file " + helpFile + " could not be opened: xdg-open could not be started.").c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
  }
}

BOOL AfxPreTranslateMessage(MSG* msg) {
  // Each window on the way up to the top-level window takes the message first, and the
  // application's override sees only what none of them took.
  if (CWnd::WalkPreTranslateTree(nullptr, msg)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->PreTranslateMessage(msg);
}
