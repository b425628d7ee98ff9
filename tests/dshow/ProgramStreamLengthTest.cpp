#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/dshow/ProgramStreamLength.h"

namespace {

using dshow::ProgramStreamLength;

// Program streams built packet by packet, timestamps in 90 kHz ticks.
class ProgramStream {
 public:
  explicit ProgramStream(bool mpeg1) : m_mpeg1(mpeg1) {}

  void Pack() {
    Append({0, 0, 1, 0xBA});
    if (m_mpeg1) {
      Append({0x21, 0, 1, 0, 1, 0x80, 0, 1});
    } else {
      Append({0x44, 0, 4, 0, 4, 1, 0, 0x10, 0x03, 0xF8});
    }
  }
  // A packet of `id` stamped `ticks`, with some payload that holds no start code.
  void Packet(uint8_t id, int64_t ticks) {
    std::vector<uint8_t> header;
    const uint8_t prefix = 0x20;
    std::vector<uint8_t> stamp = {static_cast<uint8_t>(prefix | ((ticks >> 29) & 0x0E) | 1),
                                  static_cast<uint8_t>(ticks >> 22), static_cast<uint8_t>(((ticks >> 14) & 0xFE) | 1),
                                  static_cast<uint8_t>(ticks >> 7), static_cast<uint8_t>(((ticks << 1) & 0xFE) | 1)};
    if (m_mpeg1) {
      header = {0xFF, 0xFF, 0x40, 0x20};  // stuffing, buffer size, then the stamp
      header.insert(header.end(), stamp.begin(), stamp.end());
    } else {
      header = {0x81, 0x80, 5};
      header.insert(header.end(), stamp.begin(), stamp.end());
    }
    std::vector<uint8_t> payload(200, 0x55);
    const size_t length = header.size() + payload.size();
    Append({0, 0, 1, id, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
    Append(header);
    Append(payload);
  }
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

 private:
  void Append(const std::vector<uint8_t>& bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }

  bool m_mpeg1;
  std::vector<uint8_t> m_bytes;
};

bool LengthOf(const std::vector<uint8_t>& bytes, gint64* length) {
  return ProgramStreamLength::FromBytes(bytes.data(), bytes.size(), bytes.data(), bytes.size(), length);
}

TEST(ProgramStreamLength, RunsToTheEndOfTheLastPicturePastTheLastPackHeader) {
  for (bool mpeg1 : {false, true}) {
    SCOPED_TRACE(mpeg1 ? "MPEG-1" : "MPEG-2");
    ProgramStream stream(mpeg1);
    const int64_t origin = 39600;  // 0.44 s, as mpegpsmux starts
    // Pictures (40 ms) out of order and sound (24 ms frames); pack headers only now and then. The
    // last picture, the 100th, ends at 4 s; the sound at 2.4 s.
    for (int i = 0; i < 100; ++i) {
      if (i % 25 == 0) stream.Pack();
      const int order[] = {0, 2, 1};
      stream.Packet(0xE0, origin + 3600 * (3 * (i / 3) + order[i % 3]));
      stream.Packet(0xC0, origin + 2160 * i);
    }
    gint64 length = 0;
    ASSERT_TRUE(LengthOf(stream.Bytes(), &length));
    EXPECT_EQ(length, 4 * GST_SECOND);
  }
}

TEST(ProgramStreamLength, SoundThatGoesOnAfterThePicturesRunsToItsLastStamp) {
  // Each sound packet holds three 24 ms frames: the step between packets is no frame's length.
  ProgramStream stream(false);
  stream.Pack();
  stream.Packet(0xE0, 0);
  stream.Packet(0xE0, 3600);
  for (int i = 0; i < 10; ++i) stream.Packet(0xC0, 3 * 2160 * i);
  gint64 length = 0;
  ASSERT_TRUE(LengthOf(stream.Bytes(), &length));
  EXPECT_EQ(length, 9 * 3 * 24 * GST_MSECOND);
}

TEST(ProgramStreamLength, NothingIsToldForOtherFilesOrWithoutTimestamps) {
  gint64 length = 0;
  ProgramStream transport(false);
  transport.Packet(0xC0, 0);
  EXPECT_FALSE(LengthOf(transport.Bytes(), &length)) << "no pack header at the start";
  ProgramStream lonely(false);
  lonely.Pack();
  lonely.Packet(0xC0, 9000);
  EXPECT_FALSE(LengthOf(lonely.Bytes(), &length)) << "one timestamp tells no length";
  EXPECT_FALSE(LengthOf({}, &length));
}

}  // namespace
