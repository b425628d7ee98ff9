// Demuxers that gave up before they found a stream. A reader that pulls its file itself (aiffparse)
// and meets a header it cannot follow (a chunk longer than the file) pauses its task as at the end
// of the stream, without a stream and without an error: a pipeline would wait for an end or an error
// that never comes. Such a reader is seen here, so that the file can be called damaged at once.
#pragma once

#include <gst/gst.h>

#include <mutex>
#include <vector>

namespace dshow {

class StreamlessDemuxers {
 public:
  StreamlessDemuxers() = default;
  ~StreamlessDemuxers();
  StreamlessDemuxers(const StreamlessDemuxers&) = delete;
  StreamlessDemuxers& operator=(const StreamlessDemuxers&) = delete;

  void Notice(GstElement* demuxer);
  // Whether a noticed demuxer has stopped reading while it has no stream.
  bool AnyGaveUp();
  // The same question asked of the demuxers inside a pipeline that has settled.
  static bool AnyGaveUpIn(GstBin* bin);
  // Whether a demuxer has not made a stream with a format yet. A reader may make its pad before it
  // has read a header (aiffparse does), so only a pad with a format counts.
  static bool HasNoStream(GstElement* demuxer);

 private:
  static bool GaveUp(GstElement* demuxer);

  std::mutex m_mutex;
  std::vector<GstElement*> m_demuxers;
};

}  // namespace dshow
