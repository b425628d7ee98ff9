#include <gtest/gtest.h>

#include <vector>

#include "platform/dshow/RangeClipper.h"
#include "tests/dshow/PadPair.h"

namespace {

using dshow::RangeClipper;

// The decoded sound pad with the clipper watching it. The buffers carry no audio format, so they
// pass whole or not at all: what is checked here is where the stream ends.
class DecodedPad : public ::testing::Test {
 protected:
  void SetUp() override {
    m_clipper.Attach(m_pads.Source());
    m_clipper.SetRange(1 * GST_SECOND, 3 * GST_SECOND);
  }

  padtest::PadPair m_pads;
  RangeClipper m_clipper;
};

TEST_F(DecodedPad, TheStreamEndsAtTheStopAndARestartBeginsTheRangeAgain) {
  m_pads.StartStream();
  for (double t : {2.0, 3.5, 2.5}) m_pads.PushAtStreamTime(t);
  EXPECT_EQ(m_pads.ReceivedSeconds(), (std::vector<double>{2}));
  EXPECT_EQ(m_pads.endsOfStream, 1);

  // The graph prerolled before the range was set passes the stop just before the restart that
  // replaces it; the new run must not inherit its end.
  m_pads.StartStream();
  m_pads.PushAtStreamTime(2.0);
  EXPECT_EQ(m_pads.ReceivedSeconds(), (std::vector<double>{2, 2}));
  EXPECT_EQ(m_pads.endsOfStream, 1);
}

}  // namespace
