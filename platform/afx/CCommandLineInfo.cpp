#include "platform/afx/CCommandLineInfo.h"

#include <unistd.h>

#include <string>

namespace {

// A file named relative to where the program was started, made absolute without following links,
// so the name the user gave (and the output named after it) stays the same.
std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == nullptr) return path;
  std::string folder = cwd;
  std::string rest = path;
  while (rest.rfind("./", 0) == 0) rest.erase(0, 2);
  return folder + (folder.back() == '/' ? "" : "/") + rest;
}

}  // namespace

void CCommandLineInfo::ParseParam(const TCHAR* param, BOOL flag, BOOL /*last*/) {
  if (flag) {
    if (m_strUnknownFlag.IsEmpty()) m_strUnknownFlag = CString("-") + param;
    return;
  }
  if (m_nShellCommand == FileOpen) {
    ++m_nExtraFiles;
    return;
  }
  m_nShellCommand = FileOpen;
  m_strFileName = Absolute(param).c_str();
}
