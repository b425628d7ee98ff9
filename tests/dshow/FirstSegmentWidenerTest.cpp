/*
 * Checks the pad probe FirstSegmentWidener attaches to a source pad. PadPair links that source to
 * a sink that keeps what it receives; PushSegment sends a time segment shifted by PadPair's
 * offset, and ReceivedSegment reads back the segment stuck on the sink side, in seconds. The cases
 * show that a first segment is moved back to the first packet's stream time when that packet comes
 * earlier, kept as it is when the packet comes later, and kept after a flush, which stands for a
 * seek.
 */
#include <gtest/gtest.h>

#include <gst/gst.h>

#include "platform/dshow/FirstSegmentWidener.h"
#include "tests/dshow/PadPair.h"

namespace {

using dshow::FirstSegmentWidener;
using padtest::PadPair;

// The segment the receiving side holds, as (start, time) in seconds after PadPair's offset.
struct Received {
  double start;
  double time;
};

Received ReceivedSegment(PadPair& pads) {
  GstPad* sink = gst_pad_get_peer(pads.Source());
  GstEvent* event = gst_pad_get_sticky_event(sink, GST_EVENT_SEGMENT, 0);
  gst_object_unref(sink);
  // With no segment stuck, both fields come back as -1, so the checks fail instead of reading a
  // null segment.
  if (!event) return {-1, -1};
  const GstSegment* segment = nullptr;
  gst_event_parse_segment(event, &segment);
  // Start loses PadPair's offset so that it compares with time, which never carries it.
  Received received{static_cast<double>(segment->start - PadPair::kOffset) / GST_SECOND,
                    static_cast<double>(segment->time) / GST_SECOND};
  gst_event_unref(event);
  return received;
}

void PushSegment(GstPad* pad, double start) {
  GstSegment segment;
  gst_segment_init(&segment, GST_FORMAT_TIME);
  segment.start = PadPair::kOffset + static_cast<GstClockTime>(start * GST_SECOND);
  segment.time = static_cast<GstClockTime>(start * GST_SECOND);
  segment.position = segment.start;
  gst_pad_push_event(pad, gst_event_new_segment(&segment));
}

TEST(FirstSegmentWidener, TheFirstSegmentBeginsAtTheFirstPacketUnlessASeekCameFirst) {
  struct Case {
    const char* what;
    bool seekFirst;
    double segmentStart;
    double firstPacket;
    Received expected;
  };
  const Case cases[] = {
      {"a segment that begins after the first packet", false, 0.44, 0.0, {0.0, 0.0}},
      {"a segment that begins before it", false, 0.44, 0.5, {0.44, 0.44}},
      {"a seek's segment", true, 1.0, 0.9, {1.0, 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PadPair pads;
    FirstSegmentWidener::Attach(pads.Source());
    gst_pad_push_event(pads.Source(), gst_event_new_stream_start("sound"));
    if (c.seekFirst) {
      // A flush start and a flush stop that resets time, as a flushing seek sends, come before the
      // segment.
      gst_pad_push_event(pads.Source(), gst_event_new_flush_start());
      gst_pad_push_event(pads.Source(), gst_event_new_flush_stop(TRUE));
    }
    PushSegment(pads.Source(), c.segmentStart);
    pads.PushAtStreamTime(c.firstPacket);
    ASSERT_EQ(pads.received.size(), 1u) << "the packet goes on";
    Received segment = ReceivedSegment(pads);
    EXPECT_DOUBLE_EQ(segment.start, c.expected.start);
    EXPECT_DOUBLE_EQ(segment.time, c.expected.time);
  }
}

}  // namespace
