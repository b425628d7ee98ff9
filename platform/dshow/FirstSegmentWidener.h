// Makes a demuxer's first segment on a pad begin no later than the pad's first packet. mpegpsdemux
// takes the start of a program stream's time line from the first timestamp its scan finds, which
// may lie well after the first packets (mpegpsmux's files: 0.44 s in); the decoder then cuts the
// sound before it away, and the extraction's time line, which starts at the first sound, runs late
// by as much. The segment is held back until the first packet shows where the stream begins, and
// goes on starting there, with the same stream times.
#pragma once

#include <gst/gst.h>

namespace dshow {

class FirstSegmentWidener {
 public:
  // Watches a demuxer's source pad until its first packet has passed.
  static void Attach(GstPad* pad);

 private:
  // Touched only by the pad's streaming thread.
  struct PadState {
    GstEvent* held = nullptr;
    bool done = false;
  };

  static GstPadProbeReturn OnProbe(GstPad* pad, GstPadProbeInfo* info, gpointer state);
  // Hands the held segment on, begun at `pts` if that is earlier.
  static void Release(GstPad* pad, PadState* state, GstClockTime pts);
};

}  // namespace dshow
