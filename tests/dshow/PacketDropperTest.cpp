#include <gtest/gtest.h>

#include <vector>

#include "platform/dshow/PacketDropper.h"
#include "tests/dshow/PadPair.h"

namespace {

using dshow::PacketDropper;
using dshow::RangeClipper;

// A demuxer's sound pad linked straight to the decoder, with the dropper watching it.
class DemuxerPad : public ::testing::Test {
 protected:
  void SetUp() override { m_dropper.Attach(m_pads.Source()); }
  void PushAll() {
    m_pads.StartStream();
    for (double t : {0.0, 2.0, 3.5, 4.5, 8.0, 10.5, 11.5, 13.0}) m_pads.PushAtStreamTime(t);
  }

  padtest::PadPair m_pads;
  RangeClipper m_clipper;
  PacketDropper m_dropper{m_clipper};
};

TEST_F(DemuxerPad, PacketsBeyondTheMarginAroundTheRangeAreDroppedAndTheDecoderResynchronises) {
  m_clipper.SetRange(5 * GST_SECOND, 10 * GST_SECOND);
  m_dropper.SetOpen(true);
  PushAll();

  EXPECT_EQ(m_pads.ReceivedSeconds(), (std::vector<double>{4.5, 8, 10.5}));
  ASSERT_EQ(m_pads.received.size(), 3u);
  EXPECT_TRUE(m_pads.received[0].discont) << "the first packet after a gap must be marked";
  EXPECT_FALSE(m_pads.received[1].discont);
}

TEST_F(DemuxerPad, AfterASeekToTheRangeTheDemuxerHearsTheStreamEndedPastIt) {
  m_clipper.SetRange(5 * GST_SECOND, 10 * GST_SECOND);
  m_dropper.SetOpen(true);
  m_pads.StartSeekedStream(5, 10);
  // Dropped before the range, passed inside it and its margin, refused past it: a demuxer that
  // ignores the seek's stop would otherwise read on to the end of the file.
  std::vector<GstFlowReturn> flows;
  for (double t : {2.0, 3.5, 4.5, 8.0, 10.5, 11.5, 13.0}) flows.push_back(m_pads.PushAtStreamTime(t));
  EXPECT_EQ(flows, (std::vector<GstFlowReturn>{GST_FLOW_OK, GST_FLOW_OK, GST_FLOW_OK, GST_FLOW_OK, GST_FLOW_OK,
                                               GST_FLOW_EOS, GST_FLOW_EOS}));
  EXPECT_EQ(m_pads.ReceivedSeconds(), (std::vector<double>{4.5, 8, 10.5}));
  ASSERT_FALSE(m_pads.received.empty());
  EXPECT_TRUE(m_pads.received[0].discont);
  EXPECT_TRUE(m_dropper.PastRange());
  // A seek flushes: the range is wanted again.
  gst_pad_push_event(m_pads.Source(), gst_event_new_flush_start());
  gst_pad_push_event(m_pads.Source(), gst_event_new_flush_stop(TRUE));
  EXPECT_FALSE(m_dropper.PastRange());
  m_pads.StartSeekedStream(5, 10);
  EXPECT_EQ(m_pads.PushAtStreamTime(6.0), GST_FLOW_OK);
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
    m_pads.received.clear();
    if (c.range) m_clipper.SetRange(5 * GST_SECOND, c.stop);
    m_dropper.SetOpen(c.open);
    PushAll();
    EXPECT_EQ(m_pads.ReceivedSeconds(), c.expected) << "open " << c.open << " range " << c.range;
  }
}

}  // namespace
