// Where two encodings of one sound may be joined, and what the joined bytes hold, on encodings laid
// out by hand: frames of 20 bytes whose main data area is the last 14.
#include <gtest/gtest.h>

#include <numeric>

#include "platform/dshow/Mp3Join.h"

namespace {

using dshow::Mp3Encoding;
using dshow::Mp3Frame;

constexpr size_t kFrameSize = 20;
constexpr size_t kSideInfoEnd = 6;

struct FrameSpec {
  unsigned mainDataBegin;
  uint8_t lastWindow;
};

// An encoding whose frames start at `firstFrame`; its bytes count up from `firstByte`.
Mp3Encoding Encoding(long firstFrame, const std::vector<FrameSpec>& specs, unsigned char firstByte) {
  Mp3Encoding encoding;
  encoding.firstFrame = firstFrame;
  encoding.bytes.resize(specs.size() * kFrameSize);
  std::iota(encoding.bytes.begin(), encoding.bytes.end(), firstByte);
  for (size_t i = 0; i < specs.size(); ++i) {
    Mp3Frame frame;
    frame.offset = i * kFrameSize;
    frame.size = kFrameSize;
    frame.sideInfoEnd = kSideInfoEnd;
    frame.mainDataBegin = specs[i].mainDataBegin;
    frame.granules = 2;
    frame.channels = 1;
    frame.windows = {0, 0, specs[i].lastWindow, 0};
    encoding.frames.push_back(frame);
  }
  return encoding;
}

TEST(Mp3Join, TakesTheLastFrameWhereWindowsAgreeAndTheReservoirFits) {
  // Frames 10-15 of the previous encoding, 12-17 of the next.
  const Mp3Encoding previous = Encoding(10, {{0, 0}, {5, 0}, {9, 2}, {4, 0}, {3, 0}, {20, 0}}, 0);
  struct Case {
    std::vector<FrameSpec> next;
    long first, last;
    long expected;  // -1: none
  };
  const Case cases[] = {
      // Frame 14 fits (reservoir 3 of 3 free, windows of 13 agree); 15 would fit the reservoir, but
      // the windows of 14 differ.
      {{{0, 0}, {2, 0}, {3, 1}, {13, 2}, {0, 0}, {0, 0}}, 13, 15, 14},
      // The next encoding needs more reservoir than the previous one left free at every frame.
      {{{0, 2}, {8, 0}, {5, 0}, {9, 0}, {0, 0}, {0, 0}}, 13, 14, -1},
      // Window of frame 12 differs (2 against 0), so 13 cannot be taken; 12 lacks frame 11 in next.
      {{{0, 0}, {2, 0}, {3, 1}, {13, 2}, {0, 0}, {0, 0}}, 12, 13, -1},
      // Frame 13 is the only one that fits: found when asked for, not when outside the range.
      {{{0, 2}, {4, 0}, {9, 0}, {40, 0}, {0, 0}, {0, 0}}, 13, 15, 13},
      {{{0, 2}, {4, 0}, {9, 0}, {40, 0}, {0, 0}, {0, 0}}, 14, 15, -1},
  };
  for (const Case& c : cases) {
    const Mp3Encoding next = Encoding(12, c.next, 100);
    std::optional<long> join = dshow::FindJoinFrame(previous, 0, next, c.first, c.last);
    EXPECT_EQ(join.value_or(-1), c.expected) << "range " << c.first << "-" << c.last;
  }
}

TEST(Mp3Join, PutsTheNextReservoirAtTheEndOfThePreviousFreeBytes) {
  // Frame 12 of the previous encoding starts its main data 18 bytes back: the last 4 of frame 10's
  // main data area (bytes 16-19) and all 14 of frame 11's (26-39).
  const Mp3Encoding previous = Encoding(10, {{0, 0}, {0, 0}, {18, 0}, {0, 0}}, 0);
  // The next encoding's frame 12 starts 16 bytes back: its bytes 18-19 and 26-39, counted from 100.
  const Mp3Encoding next = Encoding(10, {{0, 0}, {0, 0}, {16, 0}, {0, 0}}, 100);
  ASSERT_EQ(dshow::FindJoinFrame(previous, 0, next, 12, 12), 12);
  // What is in the output already stays.
  std::vector<unsigned char> out = {7, 7};
  dshow::AppendUpToJoin(previous, 0, next, 12, &out);
  std::vector<unsigned char> expected = {7, 7};
  for (unsigned char b = 0; b < 40; ++b) expected.push_back(b);
  // Two bytes the next encoding does not need become zeros, then its reservoir in stream order.
  expected[2 + 16] = 0;
  expected[2 + 17] = 0;
  expected[2 + 18] = 118;
  expected[2 + 19] = 119;
  for (unsigned char b = 26; b < 40; ++b) expected[2 + b] = static_cast<unsigned char>(100 + b);
  EXPECT_EQ(out, expected);
  // Bytes already out cannot take the reservoir.
  EXPECT_FALSE(dshow::FindJoinFrame(previous, 20, next, 12, 12).has_value());
}

}  // namespace
