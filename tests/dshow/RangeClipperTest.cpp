#include <gtest/gtest.h>

#include <gst/audio/audio.h>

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

TEST_F(DecodedPad, TheStreamEndsWithThePieceThatReachesTheStop) {
  // A decoder that cuts its output at the demuxer's stop sends nothing after it, and a demuxer that
  // ignores the stop reads on: the end must not wait for a buffer beyond the stop.
  constexpr int kRate = 1000;
  constexpr gsize kBytesPerHalfSecond = kRate / 2 * sizeof(float);
  m_pads.StartStream(gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, GST_AUDIO_NE(F32), "layout",
                                         G_TYPE_STRING, "interleaved", "rate", G_TYPE_INT, kRate, "channels",
                                         G_TYPE_INT, 1, nullptr));
  for (double t : {0.0, 0.5, 1.0, 1.5, 2.0, 2.5}) m_pads.PushAtStreamTime(t, kBytesPerHalfSecond);
  EXPECT_EQ(m_pads.endsOfStream, 1);
  EXPECT_EQ(m_pads.ReceivedSeconds(), (std::vector<double>{1.0, 1.5, 2.0, 2.5}));
  gsize bytes = 0;
  for (const padtest::Received& r : m_pads.received) bytes += r.size;
  EXPECT_EQ(bytes, 4 * kBytesPerHalfSecond) << "the range's two seconds, to the sample";
}

TEST_F(DecodedPad, SilenceAfterTheTrackMakesTheResultAsLongAsTheRange) {
  // The source lasts 3.5 s; the track ends at 2.02 s. Its second piece is stamped 20 ms later than
  // the first one ends, too little to count as a gap (a decoder that trimmed a frame stamps the rest
  // so): the silence after the track still brings the whole to the range's two seconds.
  constexpr int kRate = 1000;
  constexpr gsize kBytesPerHalfSecond = kRate / 2 * sizeof(float);
  gst_pad_set_query_function(m_pads.Source(), [](GstPad*, GstObject*, GstQuery* query) -> gboolean {
    if (GST_QUERY_TYPE(query) != GST_QUERY_DURATION) return FALSE;
    gst_query_set_duration(query, GST_FORMAT_TIME, 3500 * GST_MSECOND);
    return TRUE;
  });
  m_pads.StartStream(gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, GST_AUDIO_NE(F32), "layout",
                                         G_TYPE_STRING, "interleaved", "rate", G_TYPE_INT, kRate, "channels",
                                         G_TYPE_INT, 1, nullptr));
  for (double t : {1.0, 1.52}) m_pads.PushAtStreamTime(t, kBytesPerHalfSecond);
  gst_pad_push_event(m_pads.Source(), gst_event_new_eos());
  gsize bytes = 0;
  for (const padtest::Received& r : m_pads.received) bytes += r.size;
  EXPECT_EQ(bytes, 4 * kBytesPerHalfSecond) << "the range's two seconds, to the sample";
}

}  // namespace
