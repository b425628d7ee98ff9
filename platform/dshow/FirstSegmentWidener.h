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
  // Attaches to every pad of every mpegpsdemux plugged anywhere in `bin`, pictures as well as
  // sound, so that both keep their times and stay together (a player's pipeline).
  static void WatchProgramStreams(GstElement* bin);

 private:
  // Touched only by the pad's streaming thread.
  struct PadState {
    GstEvent* held = nullptr;
    bool done = false;
  };

  static void OnElementAdded(GstBin* bin, GstBin* sub, GstElement* element, gpointer unused);
  static void OnPadAdded(GstElement* demuxer, GstPad* pad, gpointer unused);
  static GstPadProbeReturn OnProbe(GstPad* pad, GstPadProbeInfo* info, gpointer state);
  // Hands the held segment on, begun at `pts` if that is earlier.
  static void Release(GstPad* pad, PadState* state, GstClockTime pts);
};

}  // namespace dshow
