#include <gtest/gtest.h>

#include <vector>

#include "platform/dshow/SampleCountStamps.h"
#include "tests/dshow/PadPair.h"

namespace {

using dshow::SampleCountStamps;

// Raw 24-bit mono at 96 kHz in pieces of 1024 samples, as qtdemux sends the raw tracks of MOV files.
constexpr int kRate = 96000;
constexpr gsize kPiece = 1024 * 3;
constexpr double kPieceSeconds = 1024.0 / kRate;

GstCaps* RawSound() {
  return gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S24BE", "layout", G_TYPE_STRING, "interleaved",
                             "rate", G_TYPE_INT, kRate, "channels", G_TYPE_INT, 1, nullptr);
}

void ExpectSeconds(const padtest::PadPair& pads, const std::vector<double>& expected) {
  const std::vector<double> seconds = pads.ReceivedSeconds();
  ASSERT_EQ(seconds.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seconds[i], expected[i], 1e-6) << "piece " << i;
}

TEST(SampleCountStamps, PiecesStandingStillAtOneTimeAreStampedByCountFromTheSegmentStart) {
  padtest::PadPair pads;
  std::vector<bool> judged;
  SampleCountStamps::AttachWhereStill(pads.Source(), [&](bool still) { judged.push_back(still); });
  pads.StartStream(RawSound());
  for (int i = 0; i < 4; ++i) pads.PushAtStreamTime(0, kPiece);

  ExpectSeconds(pads, {0, kPieceSeconds, 2 * kPieceSeconds, 3 * kPieceSeconds});
  // Whatever judges a piece by its decoding time (the packet dropper) sees the same time.
  for (size_t i = 1; i < pads.received.size(); ++i) EXPECT_EQ(pads.received[i].dts, pads.received[i].pts) << i;
  EXPECT_EQ(judged, std::vector<bool>{true}) << "the stamps' standing still is told once, as soon as it shows";

  // Run again from the start: the pad is known by now, so its first piece is stamped too.
  pads.received.clear();
  pads.StartStream(RawSound());
  for (int i = 0; i < 3; ++i) pads.PushAtStreamTime(5, kPiece);
  ExpectSeconds(pads, {0, kPieceSeconds, 2 * kPieceSeconds});
  EXPECT_EQ(judged.size(), 1u);
}

TEST(SampleCountStamps, PiecesWhoseTimesRunOnKeepThem) {
  struct Case {
    const char* what;
    double seekedTo;  // -1: from the start
    std::vector<double> times;
  };
  const Case cases[] = {
      {"from the start", -1, {0, kPieceSeconds, 2 * kPieceSeconds}},
      // A seek's first piece starts before the segment: counting from the segment's start would
      // move the sound late.
      {"after a seek", 1.0, {0.995, 0.995 + kPieceSeconds, 0.995 + 2 * kPieceSeconds}},
      {"with a jump", -1, {0, 0.5, 0.5 + kPieceSeconds}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    padtest::PadPair pads;
    std::vector<bool> judged;
    SampleCountStamps::AttachWhereStill(pads.Source(), [&](bool still) { judged.push_back(still); });
    if (c.seekedTo < 0) {
      pads.StartStream(RawSound());
    } else {
      pads.StartSeekedStream(c.seekedTo, 3, RawSound());
    }
    for (double t : c.times) pads.PushAtStreamTime(t, kPiece);
    ExpectSeconds(pads, c.times);
    EXPECT_EQ(judged, std::vector<bool>{false});
  }
}

}  // namespace
