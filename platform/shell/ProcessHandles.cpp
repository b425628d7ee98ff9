/*
 * Maps HANDLE values to started children through one table guarded by a mutex. OpenProcessHandle
 * stores a child under a fresh counter value, ProcessFromHandle looks it up, and
 * CloseProcessHandle removes it. GetExitCodeProcess and CloseHandle are the Win32-style entry
 * points built on these.
 */
#include "platform/shell/ProcessHandles.h"

#include <map>
#include <mutex>

#include "platform/shell/shellapi.h"

namespace shell {

namespace {

// Handles are numbers from a table, never pointers, so a stale or made-up handle is refused
// instead of being followed.
struct HandleTable {
  std::mutex mutex;
  std::map<uintptr_t, std::shared_ptr<ChildProcess>> children;
  // Each handle takes the next counter value, so values are not handed out twice while the counter
  // grows.
  uintptr_t next = 0x1000;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

HANDLE OpenProcessHandle(std::shared_ptr<ChildProcess> child) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  uintptr_t value = table.next;
  table.next += 4;
  // The table shares ownership, so the child lives at least until its handle is closed.
  table.children[value] = std::move(child);
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<ChildProcess> ProcessFromHandle(HANDLE handle) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto found = table.children.find(reinterpret_cast<uintptr_t>(handle));
  // A copy of the shared_ptr is returned, so the child stays alive for the caller even if the
  // handle is closed right after.
  return found == table.children.end() ? nullptr : found->second;
}

bool CloseProcessHandle(HANDLE handle) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  // Closing an unknown or already closed handle returns false.
  return table.children.erase(reinterpret_cast<uintptr_t>(handle)) != 0;
}

}  // namespace shell

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
  std::shared_ptr<shell::ChildProcess> child = shell::ProcessFromHandle(hProcess);
  if (child == nullptr || lpExitCode == nullptr) return FALSE;
  *lpExitCode = child->ended() ? static_cast<DWORD>(child->exitCode()) : STILL_ACTIVE;
  return TRUE;
}

BOOL CloseHandle(HANDLE hObject) { return shell::CloseProcessHandle(hObject) ? TRUE : FALSE; }
