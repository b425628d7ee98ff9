// Drops compressed sound packets that lie well outside the extraction range as they leave the
// demuxer. Where the demuxer refuses seeks, everything before the start would otherwise be queued
// and decoded only for the clipper to throw it away, and after the stop the decoder would run on
// to the end of the file. A margin around the range keeps what decoders need to prime themselves;
// the clipper still cuts the decoded sound to the sample.
#pragma once

#include <gst/gst.h>

#include <atomic>

#include "platform/dshow/RangeClipper.h"

namespace dshow {

class PacketDropper {
 public:
  explicit PacketDropper(RangeClipper& clipper) : m_clipper(clipper) {}
  PacketDropper(const PacketDropper&) = delete;
  PacketDropper& operator=(const PacketDropper&) = delete;

  // Watches a demuxer's compressed sound pad; the pipeline must be shut down before this object goes.
  void Attach(GstPad* pad);
  // Nothing is dropped while the decoded sound is not linked: decodebin shows no stream of a file
  // before its sound decoder has decoded something.
  void SetOpen(bool open) { m_open = open; }

  // Packets this far outside the range still reach the decoder.
  static constexpr gint64 kMargin = GST_SECOND;

 private:
  // Touched only by the streaming thread of its pad.
  struct PadState {
    PacketDropper* owner;
    GstSegment segment{};
    bool hasSegment = false;
    bool dropped = false;
  };

  static GstPadProbeReturn OnProbe(GstPad* pad, GstPadProbeInfo* info, gpointer state);
  GstPadProbeReturn OnBuffer(PadState& state, GstPadProbeInfo* info);
  bool IsOutsideRange(const PadState& state, GstClockTime timestamp);

  RangeClipper& m_clipper;
  std::atomic<bool> m_open{false};
};

}  // namespace dshow
