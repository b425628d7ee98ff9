#include <gtest/gtest.h>

#include <vector>

#include "platform/dshow/PacketDropper.h"

namespace {

using dshow::PacketDropper;
using dshow::RangeClipper;

struct Received {
  GstClockTime pts;
  bool discont;
};

// A demuxer's sound pad linked straight to a collecting decoder pad, with the dropper watching it.
class DemuxerPad : public ::testing::Test {
 protected:
  void SetUp() override {
    gst_init(nullptr, nullptr);
    m_source = gst_pad_new("src", GST_PAD_SRC);
    m_sink = gst_pad_new("sink", GST_PAD_SINK);
    g_object_set_data(G_OBJECT(m_sink), "received", &m_received);
    gst_pad_set_chain_function(m_sink, &DemuxerPad::Collect);
    gst_pad_set_event_function(m_sink, [](GstPad*, GstObject*, GstEvent* event) -> gboolean {
      gst_event_unref(event);
      return TRUE;
    });
    ASSERT_EQ(gst_pad_link(m_source, m_sink), GST_PAD_LINK_OK);
    gst_pad_set_active(m_sink, TRUE);
    gst_pad_set_active(m_source, TRUE);
    m_dropper.Attach(m_source);
  }
  void TearDown() override {
    gst_pad_set_active(m_source, FALSE);
    gst_pad_set_active(m_sink, FALSE);
    gst_object_unref(m_source);
    gst_object_unref(m_sink);
  }

  // A stream whose timestamps are offset by 100 s from its stream time, as after a demuxer's seek.
  void StartStream() {
    gst_pad_push_event(m_source, gst_event_new_stream_start("sound"));
    GstSegment segment;
    gst_segment_init(&segment, GST_FORMAT_TIME);
    segment.start = 100 * GST_SECOND;
    segment.time = 0;
    gst_pad_push_event(m_source, gst_event_new_segment(&segment));
  }
  void PushAtStreamTime(double seconds) {
    GstBuffer* buffer = gst_buffer_new();
    GST_BUFFER_PTS(buffer) = 100 * GST_SECOND + static_cast<GstClockTime>(seconds * GST_SECOND);
    gst_pad_push(m_source, buffer);
  }
  std::vector<double> ReceivedSeconds() const {
    std::vector<double> seconds;
    for (const Received& r : m_received) seconds.push_back(static_cast<double>(r.pts - 100 * GST_SECOND) / GST_SECOND);
    return seconds;
  }

  static GstFlowReturn Collect(GstPad* pad, GstObject*, GstBuffer* buffer) {
    auto* received = static_cast<std::vector<Received>*>(g_object_get_data(G_OBJECT(pad), "received"));
    received->push_back({GST_BUFFER_PTS(buffer), GST_BUFFER_FLAG_IS_SET(buffer, GST_BUFFER_FLAG_DISCONT) != 0});
    gst_buffer_unref(buffer);
    return GST_FLOW_OK;
  }

  RangeClipper m_clipper;
  PacketDropper m_dropper{m_clipper};
  GstPad* m_source = nullptr;
  GstPad* m_sink = nullptr;
  std::vector<Received> m_received;
};

const double kTimes[] = {0, 2, 3.5, 4.5, 8, 10.5, 11.5, 13};

TEST_F(DemuxerPad, PacketsBeyondTheMarginAroundTheRangeAreDroppedAndTheDecoderResynchronises) {
  m_clipper.SetRange(5 * GST_SECOND, 10 * GST_SECOND);
  m_dropper.SetOpen(true);
  StartStream();
  for (double t : kTimes) PushAtStreamTime(t);

  EXPECT_EQ(ReceivedSeconds(), (std::vector<double>{4.5, 8, 10.5}));
  ASSERT_EQ(m_received.size(), 3u);
  EXPECT_TRUE(m_received[0].discont) << "the first packet after a gap must be marked";
  EXPECT_FALSE(m_received[1].discont);
}

TEST_F(DemuxerPad, EverythingPassesWhileClosedOrWithoutARangeOrToTheEnd) {
  struct Case {
    bool open;
    bool range;
    gint64 stop;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {true, false, -1, {0, 2, 3.5, 4.5, 8, 10.5, 11.5, 13}},
      {false, true, 10 * GST_SECOND, {0, 2, 3.5, 4.5, 8, 10.5, 11.5, 13}},  // the decoder has not shown its pad
      {true, true, -1, {4.5, 8, 10.5, 11.5, 13}},  // no stop: on to the end
  };
  // A range once set cannot be taken back, so the case without one comes first.
  for (const Case& c : cases) {
    m_received.clear();
    if (c.range) m_clipper.SetRange(5 * GST_SECOND, c.stop);
    m_dropper.SetOpen(c.open);
    StartStream();
    for (double t : kTimes) PushAtStreamTime(t);
    EXPECT_EQ(ReceivedSeconds(), c.expected) << "open " << c.open << " range " << c.range;
  }
}

}  // namespace
