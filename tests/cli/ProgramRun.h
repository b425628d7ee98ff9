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
  enum class ErrorOutput {
    File,
    // A pseudo-terminal of kTerminalColumns that passes bytes through unchanged (no "\r\n").
    Terminal,
  };
  static constexpr unsigned short kTerminalColumns = 120;

  // Starts `velmora ARGS...` in an environment without DISPLAY, WAYLAND_DISPLAY and VELMORA_BACKEND,
  // with the given NAME=value settings added.
  ProgramRun(const std::vector<std::string>& args, const std::vector<std::string>& environment,
             ErrorOutput errorOutput = ErrorOutput::File);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  void Signal(int signal) const;
  // What it has written on stderr so far.
  std::string Err();
  // Waits for the end (killed after deadlineSeconds) and gives what it printed.
  Outcome Finish(int deadlineSeconds = 300);

  // Starts and finishes one run.
  static Outcome Run(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});

 private:
  // Takes what waits on the terminal's side, so that the program never blocks on a full terminal.
  void DrainTerminal();

  pid_t m_pid = -1;
  std::string m_dir;
  int m_terminal = -1;  // the terminal's controlling side, with ErrorOutput::Terminal
  std::string m_terminalText;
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
