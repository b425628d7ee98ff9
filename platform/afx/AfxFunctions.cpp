/*
 * These global entry points reach the one registered CWinApp, and each has a fallback when none
 * exists: the module handle, an empty name, or a plain platform message box. AfxRegisterWndClass
 * hands out window class names whose procedure is CWnd::AfxWndProc. AfxWinMain runs start-up, the
 * loop and exit in that order.
 */
#include "platform/afx/AfxFunctions.h"

#include <cstdio>
#include <map>
#include <string>
#include <tuple>

#include "platform/afx/CString.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"

CWinApp* AfxGetApp() { return CWinApp::GetRegisteredApp(); }

CWnd* AfxGetMainWnd() {
  CWinApp* app = AfxGetApp();
  return app ? app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
  CWinApp* app = AfxGetApp();
  // The executable's module handle stands in until SetUpFromCommandLine fills m_hInstance.
  return app && app->m_hInstance ? app->m_hInstance : ::GetModuleHandle(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

LPCTSTR AfxGetAppName() {
  CWinApp* app = AfxGetApp();
  return app && app->m_pszAppName ? app->m_pszAppName : "";
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT helpId) {
  CWinApp* app = AfxGetApp();
  if (app) return app->DoMessageBox(text, type, helpId);
  return ::MessageBox(::GetActiveWindow(), text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId) {
  CString text;
  // A string id with no resource still shows text, e.g. "(string 57)", and without a help id the
  // string id is passed as one.
  if (!text.LoadString(textId)) text.Format("(string %u)", textId);
  return AfxMessageBox(text, type, helpId ? helpId : textId);
}

LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  // The map is allocated once and never freed, and std::map nodes do not move, so every returned
  // c_str() pointer stays valid for the process. The same four values give back the same name
  // without registering again.
  static auto* registered = new std::map<std::tuple<UINT, HCURSOR, HBRUSH, HICON>, std::string>;
  auto key = std::make_tuple(classStyle, cursor, background, icon);
  auto found = registered->find(key);
  if (found != registered->end()) return found->second.c_str();
  char name[96];
  std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                static_cast<void*>(background), static_cast<void*>(icon));
  std::string& stored = (*registered)[key] = name;
  WNDCLASS wc = {};
  wc.style = classStyle;
  wc.lpfnWndProc = &CWnd::AfxWndProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hIcon = icon;
  wc.hCursor = cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = stored.c_str();
  ::RegisterClass(&wc);
  return stored.c_str();
}

void AfxEnableControlContainer() {}

int AfxWinMain(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  if (!app) {
    std::fprintf(stderr, "%s: no application object\n", argc > 0 ? argv[0] : "program");
    return -1;
  }
  app->SetUpFromCommandLine(argc, argv);
  if (!app->InitInstance()) return app->ExitInstance();
  app->Run();
  return app->ExitInstance();
}
