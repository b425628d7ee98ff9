#include "tests/e2e/HeldBackSource.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace e2e {
namespace {

using namespace std::chrono_literals;

// An eighth of the video at once is plenty to start decoding and writing; after it, a 120th each
// second (half a second of a one-minute clip), so whoever reads it waits on the test, not the CPU.
constexpr double kFirstShare = 1.0 / 8;
constexpr double kShareEachSecond = 1.0 / 120;
constexpr size_t kLargestWrite = 16 * 1024;

}  // namespace

HeldBackSource::HeldBackSource(const std::string& video, std::string path) : path_(std::move(path)) {
  std::ifstream in(video, std::ios::binary);
  video_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  ::unlink(path_.c_str());
  ::symlink(video.c_str(), path_.c_str());
  // A reader that closes the pipe between our poll and our write must fail the write, not end the test.
  ::signal(SIGPIPE, SIG_IGN);
}

HeldBackSource::~HeldBackSource() {
  stop_ = true;
  if (feeder_.joinable()) feeder_.join();
}

bool HeldBackSource::hold() {
  if (video_.empty()) return false;
  std::string pipe = path_ + ".pipe";
  ::unlink(pipe.c_str());
  if (::mkfifo(pipe.c_str(), 0600) != 0 || ::rename(pipe.c_str(), path_.c_str()) != 0) return false;
  feeder_ = std::thread(&HeldBackSource::feed, this);
  return true;
}

double HeldBackSource::shareGiven() const { return static_cast<double>(mostGiven_) / video_.size(); }

void HeldBackSource::feed() {
  while (!stop_) {
    // Without a reader this fails at once (ENXIO); a reader waiting in its open() counts as one.
    int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      std::this_thread::sleep_for(10ms);
      continue;
    }
    bool whole = serve(fd);
    ::close(fd);
    // After the whole video the reader sees its end; opening again would start it over for the
    // same reader.
    if (whole) return;
  }
}

bool HeldBackSource::serve(int fd) {
  auto opened = std::chrono::steady_clock::now();
  size_t given = 0;
  while (!stop_ && given < video_.size()) {
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - opened;
    size_t allowed = allowance(elapsed.count());
    pollfd watch{fd, static_cast<short>(given < allowed ? POLLOUT : 0), 0};
    if (::poll(&watch, 1, 20) < 0) continue;
    if (watch.revents & (POLLERR | POLLHUP)) return false;  // the reader closed it
    if (!(watch.revents & POLLOUT)) continue;
    ssize_t written = ::write(fd, video_.data() + given, std::min(allowed - given, kLargestWrite));
    if (written < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      return false;
    }
    given += static_cast<size_t>(written);
    mostGiven_ = std::max<size_t>(mostGiven_, given);
  }
  return given == video_.size();
}

size_t HeldBackSource::allowance(double secondsSinceOpen) const {
  double share = std::min(1.0, kFirstShare + kShareEachSecond * secondsSinceOpen);
  return static_cast<size_t>(share * video_.size());
}

}  // namespace e2e
