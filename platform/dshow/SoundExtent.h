// Where a file's sound starts and ends: its sound alone is decoded as fast as it can be and the
// first and last decoded timestamps are kept. Used to tell the user where the sound lies when a
// range holds none of it.
#pragma once

#include <gst/gst.h>

#include <chrono>
#include <string>

namespace dshow {

class SoundExtent {
 public:
  // Stream times in ns. False when the file has no sound that can be decoded, or when it could not
  // be read to its end within `bound`.
  static bool Measure(const std::string& uri, std::chrono::milliseconds bound, gint64* start, gint64* end);

 private:
  explicit SoundExtent(GstElement* sink) : m_sink(sink) {}
  static void OnPadAdded(GstElement* source, GstPad* pad, gpointer self);
  static GstPadProbeReturn OnData(GstPad* pad, GstPadProbeInfo* info, gpointer self);
  bool RunToEnd(GstElement* pipeline, std::chrono::milliseconds bound);

  GstElement* m_sink;
  bool m_linked = false;
  GstSegment m_segment{};
  gint64 m_start = -1;
  gint64 m_end = -1;
  gint64 m_samplesTime = 0;  // the decoded samples' length
};

}  // namespace dshow
