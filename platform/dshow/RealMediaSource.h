// A GStreamer source of this layer's own for RealMedia files that lack a usable index or were cut
// off: it serves the file through a RealMediaLayout, so the stock demuxer finds an index to seek by
// (once the background scan has built one, or for an extraction the coarse one that probes find at
// once) and a duration that matches what the file still holds.
// It answers URIs of its own scheme, which is how playbin and uridecodebin come to create it.
#pragma once

#include <gst/gst.h>

#include <string>

namespace dshow {

class RealMediaSource {
 public:
  enum class Use {
    Preview,     // start at once; the index may arrive later
    // Seeks once, to its range: coarse seek points found at once serve it as well as the full index,
    // which it does not wait for (demuxing everything before a late range would cost far more).
    Extraction,
  };

  // The URI to open `path` by: its file URI, or one of this source when the file needs it.
  static std::string UriForFile(const std::string& path, Use use);
  // Whether `element` is this source, started before its file's index was built (so a demuxer
  // reading it has none), and the index has been built since (Arrived), may still be (Pending: the
  // scan runs, or the source has not started) or never will be for it (None).
  enum class LateIndex { Pending, Arrived, None };
  static LateIndex IndexState(GstElement* element);
  static bool IsSource(GstElement* element);
};

}  // namespace dshow
