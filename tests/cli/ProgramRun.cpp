/*
 * Starts the built velmora binary as a child process with posix_spawn, gives it a trimmed
 * environment and separate stdout and stderr sinks, and collects what it printed. The constructor
 * sends stdout to a file in a fresh /tmp folder and stderr either to a second file or to a
 * pseudo-terminal. Finish polls the child against a deadline, draining the terminal while it
 * waits, then reads both outputs. The destructor kills any child that is still running and removes
 * the folder. The free helpers at the end read files and folders for the tests.
 */
#include "tests/cli/ProgramRun.h"

#include <dirent.h>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace cli {

namespace {

// Builds the child's environment from the parent's, leaving out the display and backend selectors
// and appending `added` last.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& added) {
  std::vector<std::string> env;
  for (char** p = environ; *p; ++p) {
    std::string entry = *p;
    bool dropped = false;
    for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "VELMORA_BACKEND="}) {
      dropped |= entry.rfind(name, 0) == 0;
    }
    // Each inherited entry named by a setting in `added` is dropped, so the added value is the
    // only one. The prefix keeps the '=', so "PATH=x" removes PATH but not PATHEXT.
    for (const std::string& setting : added) dropped |= entry.rfind(setting.substr(0, setting.find('=') + 1), 0) == 0;
    if (!dropped) env.push_back(entry);
  }
  env.insert(env.end(), added.begin(), added.end());
  return env;
}

// Pointers into `strings`, ending with the null that argv and envp need. They stay valid only
// while `strings` lives unchanged.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ProgramRun::ProgramRun(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                       ErrorOutput errorOutput) {
  m_dir = MakeFolder();
  // An absolute path, because posix_spawn does not search PATH.
  std::vector<std::string> argv{VELMORA_BINARY_DIR "/velmora"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = ChildEnvironment(environment);
  std::vector<char*> argvPointers = Pointers(argv), envPointers = Pointers(env);
  int terminalSide = -1;
  if (errorOutput == ErrorOutput::Terminal) {
    // cfmakeraw turns off output processing, so "\n" reaches the text unchanged and does not
    // become "\r\n". The window is 24 rows by kTerminalColumns.
    struct termios raw {};
    cfmakeraw(&raw);
    struct winsize size {};
    size.ws_row = 24;
    size.ws_col = kTerminalColumns;
    // If no terminal can be opened, the constructor returns with m_pid at -1, so Finish gives the
    // default Outcome.
    if (openpty(&m_terminal, &terminalSide, nullptr, &raw, &size) != 0) return;
    // Close-on-exec keeps the controlling side out of the child, so only the program's side holds
    // the terminal open.
    fcntl(m_terminal, F_SETFD, FD_CLOEXEC);
    // Non-blocking, so DrainTerminal's read fails when nothing is pending instead of waiting.
    fcntl(m_terminal, F_SETFL, O_NONBLOCK);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // stdin is /dev/null, so a program that reads input sees end of file at once.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (m_dir + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (terminalSide >= 0) {
    // The child's stderr becomes the terminal side; the original descriptor is then closed in the
    // child.
    posix_spawn_file_actions_adddup2(&actions, terminalSide, 2);
    posix_spawn_file_actions_addclose(&actions, terminalSide);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, (m_dir + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  // On a spawn failure m_pid is -1, which Signal, Finish and the destructor all treat as no child.
  if (posix_spawn(&m_pid, argvPointers[0], &actions, nullptr, argvPointers.data(), envPointers.data()) != 0) m_pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // Only the program holds the terminal now, so its end reads as the end of the terminal's text.
  if (terminalSide >= 0) close(terminalSide);
}

// Kills and reaps a child that Finish never waited for. Finish sets m_pid to -1, so a finished run
// is not killed again.
ProgramRun::~ProgramRun() {
  if (m_pid > 0) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  if (m_terminal >= 0) close(m_terminal);
  RemoveFolder(m_dir);
}

void ProgramRun::Signal(int signal) const {
  if (m_pid > 0) kill(m_pid, signal);
}

std::string ProgramRun::Err() {
  // With file output, this reads whatever the err file holds at the moment.
  if (m_terminal < 0) return ReadFile(m_dir + "/err");
  DrainTerminal();
  return m_terminalText;
}

// Reads until read returns 0 or fails, which includes the non-blocking "nothing pending" case, and
// appends everything to m_terminalText.
void ProgramRun::DrainTerminal() {
  char buffer[4096];
  ssize_t n;
  while ((n = read(m_terminal, buffer, sizeof buffer)) > 0) m_terminalText.append(buffer, static_cast<size_t>(n));
}

Outcome ProgramRun::Finish(int deadlineSeconds) {
  Outcome outcome;
  if (m_pid <= 0) return outcome;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(deadlineSeconds);
  int status = 0;
  pid_t ended = 0;
  // Polls every 20 ms without blocking, so the deadline can be checked. With the 300 s default
  // this is at most about 15000 turns.
  while ((ended = waitpid(m_pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
    if (m_terminal >= 0) DrainTerminal();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The deadline passed: the child is killed and reaped, and exitCode stays -1.
  if (ended == 0) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
  } else if (ended == m_pid && WIFEXITED(status)) {
    outcome.exitCode = WEXITSTATUS(status);
  }
  m_pid = -1;
  outcome.out = ReadFile(m_dir + "/out");
  outcome.err = Err();
  return outcome;
}

// Runs with file stderr and the default 300 s deadline.
Outcome ProgramRun::Run(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  ProgramRun run(args, environment);
  return run.Finish();
}

// A missing or unreadable file gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

bool Exists(const std::string& path) {
  struct stat info;
  // lstat, so a dangling symbolic link still counts as existing.
  return lstat(path.c_str(), &info) == 0;
}

long long FileSize(const std::string& path) {
  struct stat info;
  // stat follows links; -1 when the path cannot be read.
  return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

std::string MakeFolder() {
  // mkdtemp replaces the X's and creates the folder; an empty string means it failed.
  char dir[] = "/tmp/velmora-cli-XXXXXX";
  return mkdtemp(dir) ? std::string(dir) : std::string();
}

void RemoveFolder(const std::string& path) {
  // Only paths under the folder prefix are removed, so the empty string from a failed MakeFolder
  // is ignored.
  if (path.rfind("/tmp/velmora-cli-", 0) == 0) std::system(("rm -rf '" + path + "'").c_str());
}

std::vector<std::string> FolderEntries(const std::string& path) {
  std::vector<std::string> names;
  // A folder that cannot be opened gives an empty list.
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace cli
