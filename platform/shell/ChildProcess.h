// A program started without a shell and reaped in the background, so its ending can be asked for
// later without anyone waiting on it.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace shell {

class ChildProcess {
 public:
  // Starts `argv[0]` (searched in PATH) with the arguments; null when it could not be started.
  static std::shared_ptr<ChildProcess> Spawn(const std::vector<std::string>& argv);

  bool ended() const { return ended_.load(std::memory_order_acquire); }
  // The exit status once ended; a child ended by a signal counts as 128 + the signal, as shells say.
  int exitCode() const { return exitCode_.load(std::memory_order_relaxed); }

 private:
  void finish(int waitStatus);

  std::atomic<int> exitCode_{0};
  std::atomic<bool> ended_{false};
};

}  // namespace shell
