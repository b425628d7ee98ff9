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

// Starts the program of a command line, split into arguments with double quotes honoured, never
// through a shell. Returns a value greater than 31 when the program could be started.
UINT WinExec(LPCSTR commandLine, UINT showCmd);
