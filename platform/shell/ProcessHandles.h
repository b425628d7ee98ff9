// The process handles ShellExecuteEx gives out: each names one started child until CloseHandle.
#pragma once

#include <memory>

#include "platform/shell/ChildProcess.h"
#include "platform/win/windef.h"

namespace shell {

HANDLE OpenProcessHandle(std::shared_ptr<ChildProcess> child);
// The child a live handle names, or null for any other value.
std::shared_ptr<ChildProcess> ProcessFromHandle(HANDLE handle);
bool CloseProcessHandle(HANDLE handle);

}  // namespace shell
