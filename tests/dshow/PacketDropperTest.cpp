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
