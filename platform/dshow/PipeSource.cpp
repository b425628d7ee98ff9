#include "platform/dshow/PipeSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dshow {

PipeSource::~PipeSource() {
  if (m_fd >= 0) close(m_fd);
}

bool PipeSource::IsStream(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || S_ISCHR(info.st_mode));
}

bool PipeSource::Open(const std::string& path) {
  if (m_fd >= 0) close(m_fd);
  // Without O_NONBLOCK the open waits for a writer; the descriptor source polls before each read, so
  // a pipe whose writer has not come yet simply has no data.
  m_fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  return m_fd >= 0;
}

std::string PipeSource::Uri() const { return m_fd >= 0 ? "fd://" + std::to_string(m_fd) : ""; }

}  // namespace dshow
