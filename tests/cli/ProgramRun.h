// The built program started as a command, as a script would start it: no shell, no display, its
// stdout and stderr kept apart.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace cli {

struct Outcome {
  int exitCode = -1;  // -1 when it did not end by itself within the deadline
  std::string out;
  std::string err;
};

class ProgramRun {
 public:
  // Starts `velmora ARGS...` in an environment without DISPLAY, WAYLAND_DISPLAY and VELMORA_BACKEND,
  // with the given NAME=value settings added.
  ProgramRun(const std::vector<std::string>& args, const std::vector<std::string>& environment);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  void Signal(int signal) const;
  // What it has written on stderr so far.
  std::string Err() const;
  // Waits for the end (killed after deadlineSeconds) and gives what it printed.
  Outcome Finish(int deadlineSeconds = 300);

  // Starts and finishes one run.
  static Outcome Run(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});

 private:
  pid_t m_pid = -1;
  std::string m_dir;
};

std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
long long FileSize(const std::string& path);
// A fresh empty folder under /tmp, removed by RemoveFolder.
std::string MakeFolder();
void RemoveFolder(const std::string& path);
// The files of a folder, sorted by name.
std::vector<std::string> FolderEntries(const std::string& path);

}  // namespace cli
