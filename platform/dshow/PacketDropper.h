// Drops compressed sound packets that lie well outside the extraction range as they leave the
// demuxer. Where the demuxer refuses seeks, everything before the start would otherwise be queued
// and decoded only for the clipper to throw it away. Past the stop the demuxer is told the stream has
// ended: some (rmdemux) ignore a seek's stop and would read on to the end of the file, every packet
// thrown away, while the encoder still works through the range. A margin around the range keeps what
// decoders need to prime themselves; the clipper still cuts the decoded sound to the sample.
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
  // Whether the sound has passed the range's end since the last flush: nothing more of the
  // demuxer's streams is wanted, and its other pads should tell it so too.
  bool PastRange() const { return m_pastRange; }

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

  enum class Place { Inside, Before, After };

  static GstPadProbeReturn OnProbe(GstPad* pad, GstPadProbeInfo* info, gpointer state);
  GstPadProbeReturn OnBuffer(PadState& state, GstPadProbeInfo* info);
  Place PlaceOf(const PadState& state, GstClockTime timestamp);

  RangeClipper& m_clipper;
  std::atomic<bool> m_open{false};
  std::atomic<bool> m_pastRange{false};
};

// Ends the data probe's buffer with an end of stream for its sender: the demuxer stops reading once
// all its streams have heard it.
GstPadProbeReturn AnswerEndOfStream(GstPadProbeInfo* info);

}  // namespace dshow
