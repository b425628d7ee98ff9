/*
 * Implements the shell's open and run calls over child processes. ShellExecuteA fills a
 * SHELLEXECUTEINFOA and defers to ShellExecuteExA. That function checks the file and verb, spawns
 * xdg-open with the file as its one argument, and reports through hInstApp, handing back a process
 * handle on request. WinExec splits a command line and starts it detached.
 */
#include "platform/shell/ChildProcess.h"
#include "platform/shell/Process.h"
#include "platform/shell/ProcessHandles.h"
#include "platform/shell/shellapi.h"

#include <string>

namespace {

HINSTANCE ShellResult(ULONG_PTR value) { return reinterpret_cast<HINSTANCE>(value); }

}  // namespace

BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA info) {
  if (info == nullptr) return FALSE;
  // Cleared first so no failure path leaves a stale handle in the caller's struct.
  info->hProcess = nullptr;
  LPCSTR file = info->lpFile;
  LPCSTR verb = info->lpVerb;
  if (file == nullptr || *file == '\0') {
    info->hInstApp = ShellResult(SE_ERR_FNF);
    return FALSE;
  }
  // A null or empty verb means open; any other verb has no handler.
  if (verb != nullptr && *verb != '\0' && std::string(verb) != "open") {
    info->hInstApp = ShellResult(SE_ERR_NOASSOC);
    return FALSE;
  }
  std::shared_ptr<shell::ChildProcess> opener = shell::ChildProcess::Spawn({"xdg-open", file});
  if (opener == nullptr) {
    info->hInstApp = ShellResult(SE_ERR_FNF);
    return FALSE;
  }
  // Any value above 32 tells callers the opener started.
  info->hInstApp = ShellResult(42);
  if (info->fMask & SEE_MASK_NOCLOSEPROCESS) info->hProcess = shell::OpenProcessHandle(std::move(opener));
  return TRUE;
}

HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT showCmd) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof(info);
  info.hwnd = owner;
  info.lpVerb = verb;
  info.lpFile = file;
  info.lpParameters = parameters;
  info.lpDirectory = directory;
  info.nShow = showCmd;
  // The BOOL result is dropped: hInstApp alone carries the outcome back.
  ShellExecuteExA(&info);
  return info.hInstApp;
}

UINT WinExec(LPCSTR commandLine, UINT) {
  if (commandLine == nullptr) return ERROR_FILE_NOT_FOUND;
  // 33 is above the 31 that callers test against; failure and a null line both give
  // ERROR_FILE_NOT_FOUND.
  return shell::SpawnDetached(shell::SplitCommandLine(commandLine)) ? 33 : ERROR_FILE_NOT_FOUND;
}
