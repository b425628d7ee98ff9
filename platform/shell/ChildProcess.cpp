#include "platform/shell/ChildProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace shell {

std::shared_ptr<ChildProcess> ChildProcess::Spawn(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return nullptr;
  std::vector<char*> cargs;
  for (const std::string& a : argv) cargs.push_back(const_cast<char*>(a.c_str()));
  cargs.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, cargs[0], nullptr, nullptr, cargs.data(), environ) != 0) return nullptr;
  auto child = std::make_shared<ChildProcess>();
  // The reaper holds its own reference: whoever started the child may forget it at once, and no
  // zombie is left behind either way.
  std::thread([child, pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    child->finish(status);
  }).detach();
  return child;
}

void ChildProcess::finish(int waitStatus) {
  int code = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
  exitCode_.store(code, std::memory_order_relaxed);
  ended_.store(true, std::memory_order_release);
}

}  // namespace shell
