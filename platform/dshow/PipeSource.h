// A named pipe (or other stream that cannot be read twice) as the source of an extraction. GStreamer's
// file source opens its file once to see whether it can seek and again to read: each close of a pipe
// throws away what the writer had put in it, so the demuxer saw a stream without its first bytes.
// Its reads also block without a way out, so stopping a run whose writer had gone quiet hung. The
// pipe is opened here once, and the descriptor source reads it, waiting in a poll it can leave.
#pragma once

#include <string>

namespace dshow {

class PipeSource {
 public:
  PipeSource() = default;
  ~PipeSource();
  PipeSource(const PipeSource&) = delete;
  PipeSource& operator=(const PipeSource&) = delete;

  // True for a path that names a pipe, a socket or a character device rather than a file.
  static bool IsStream(const std::string& path);
  // Opens the stream without waiting for a writer; false when it cannot be opened.
  bool Open(const std::string& path);
  bool IsOpen() const { return m_fd >= 0; }
  // The URI of the descriptor source that reads it.
  std::string Uri() const;

 private:
  int m_fd = -1;
};

}  // namespace dshow
