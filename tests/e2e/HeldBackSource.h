// A video that the test hands out slowly, so that a run reading it cannot end before the test lets
// it, however fast the machine: a named pipe takes the place of the video's path, and each reader
// that opens it gets the file from its first byte, a first part at once and then a little more each
// second. Until hold() the path is a link to the real file, so the preview can open and seek it.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class HeldBackSource {
 public:
  // `path` becomes a link to `video`; its folder must exist.
  HeldBackSource(const std::string& video, std::string path);
  ~HeldBackSource();
  HeldBackSource(const HeldBackSource&) = delete;
  HeldBackSource& operator=(const HeldBackSource&) = delete;

  const std::string& path() const { return path_; }
  // Puts the pipe in place of the link and starts handing the video out through it.
  bool hold();
  // The most any reader has been given, as a share of the video.
  double shareGiven() const;

 private:
  void feed();
  // Writes to one reader until it closes the pipe, the video has been given whole, or stop_ is set.
  // True when the video was given whole.
  bool serve(int fd);
  size_t allowance(double secondsSinceOpen) const;

  std::string path_;
  std::vector<char> video_;
  std::atomic<size_t> mostGiven_{0};
  std::atomic<bool> stop_{false};
  std::thread feeder_;
};

}  // namespace e2e
