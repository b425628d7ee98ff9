// Starting programs and opening documents.
#pragma once

#include "platform/win/winuser.h"

// Files dropped on a window: WM_DROPFILES carries an HDROP in its wParam. A window takes drops once
// DragAcceptFiles gave it WS_EX_ACCEPTFILES; a disabled window (the owner of a modal dialog) takes
// none.
DECLARE_HANDLE(HDROP);
void DragAcceptFiles(HWND hwnd, BOOL accept);
// iFile 0xFFFFFFFF: the number of files. Otherwise copies file iFile (NUL-terminated, cut to fit) and
// returns its length without the NUL; with a null buffer, only the length.
UINT DragQueryFileA(HDROP drop, UINT iFile, LPSTR file, UINT cch);
#define DragQueryFile DragQueryFileA
// Where the drop happened, in the client coordinates of the window that got it; TRUE inside the client.
BOOL DragQueryPoint(HDROP drop, POINT* point);
// Frees the drop's file list.
void DragFinish(HDROP drop);

// Results of ShellExecute at or below 32 are errors.
#define SE_ERR_FNF 2
#define SE_ERR_NOASSOC 31

// Opens `file` (an address or a document) with the desktop's default handler, xdg-open, started
// without a shell. Returns a value greater than 32 when the handler could be started.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT showCmd);
#define ShellExecute ShellExecuteA

// ShellExecuteEx: the same opening, with a handle on the opener when SEE_MASK_NOCLOSEPROCESS is set.
// The opener only learns after it started whether the desktop has a program for the file, so a
// caller that wants to tell the user watches the handle (GetExitCodeProcess) instead of waiting.
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
// The members no caller uses (item list, class, hot key, icon) are left out.
typedef struct _SHELLEXECUTEINFOA {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCSTR lpVerb;
  LPCSTR lpFile;
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;  // > 32 when the opener started, else the error as ShellExecute returns it
  HANDLE hProcess;     // the opener, with SEE_MASK_NOCLOSEPROCESS; close it with CloseHandle
} SHELLEXECUTEINFOA, *LPSHELLEXECUTEINFOA;
typedef SHELLEXECUTEINFOA SHELLEXECUTEINFO;
BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA info);
#define ShellExecuteEx ShellExecuteExA

// A process handle's exit code, or STILL_ACTIVE while it runs. FALSE for a handle that is not one.
#define STILL_ACTIVE 259
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
// Forgets a process handle; the process itself runs on.
BOOL CloseHandle(HANDLE hObject);

// Desktop notices, the counterpart of the notification area's balloons: a title, plain text (shown as
// written, '<' and '&' included) and at most one action button. When the user presses the action,
// uCallbackMessage is posted to hWnd with wParam uID and lParam NIN_BALLOONUSERCLICK. The call
// returns at once; a desktop without a notification service shows nothing, and nothing fails.
#define NIN_BALLOONUSERCLICK (WM_USER + 5)
typedef struct _NOTICEDATAA {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uCallbackMessage;
  LPCSTR pszInfoTitle;
  LPCSTR pszInfo;
  LPCSTR pszAction;  // the action button's label, or null for none
} NOTICEDATAA, *PNOTICEDATAA;
typedef NOTICEDATAA NOTICEDATA;
// FALSE only for a notice without title or text.
BOOL Shell_NotifyNoticeA(const NOTICEDATAA* notice);
#define Shell_NotifyNotice Shell_NotifyNoticeA

// Starts the program of a command line, split into arguments with double quotes honoured, never
// through a shell. Returns a value greater than 31 when the program could be started.
UINT WinExec(LPCSTR commandLine, UINT showCmd);
