// Where a file's sound starts and ends: its sound alone is decoded as fast as it can be and the
// first and last decoded timestamps are kept. Used to tell the user where the sound lies when a
// range holds none of it.
#pragma once

#include <gst/gst.h>

#include <chrono>
#include <string>

#include "platform/dshow/vfwmsgs.h"

#include "platform/dshow/StreamlessDemuxers.h"

namespace dshow {

class SoundExtent {
 public:
  // Stream times in ns. S_OK; VFW_E_INVALID_FILE_FORMAT when the file's reader gave up before it
  // found a stream (a damaged header); otherwise VFW_E_TIMEOUT: the file has no sound that can be
  // decoded, or it could not be read to its end within `bound`.
  static HRESULT Measure(const std::string& uri, std::chrono::milliseconds bound, gint64* start, gint64* end);

 private:
  explicit SoundExtent(GstElement* sink) : m_sink(sink) {}
  static void OnPadAdded(GstElement* source, GstPad* pad, gpointer self);
  static void OnElementAdded(GstBin* bin, GstBin* sub, GstElement* element, gpointer self);
  static GstPadProbeReturn OnData(GstPad* pad, GstPadProbeInfo* info, gpointer self);
  bool RunToEnd(GstElement* pipeline, std::chrono::milliseconds bound);

  GstElement* m_sink;
  // A reader that gives up without a stream ends the measure at once instead of at the bound.
  StreamlessDemuxers m_streamless;
  bool m_linked = false;
  GstSegment m_segment{};
  gint64 m_start = -1;
  gint64 m_end = -1;
  gint64 m_samplesTime = 0;  // the decoded samples' length
};

}  // namespace dshow
