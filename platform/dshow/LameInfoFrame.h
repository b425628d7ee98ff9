// The Info frame of an MP3 stream that LAME did not write in one piece: LAME's own Info frame from
// the encoding of its start supplies what holds for the whole stream (encoder, settings, delay),
// and what depends on the frames (their count, the byte count, the seek table, the padding, the
// check words) is counted here from the frames that went out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dshow {

class LameInfoFrame {
 public:
  // Counts frames of sound that went out after the Info frame, in order; whole frames only.
  void AddSound(const unsigned char* data, size_t size);
  // LAME's Info frame `lameFrame`, completed for the frames counted, which hold `samples` samples
  // per channel; empty when `lameFrame` is no Info frame.
  std::vector<unsigned char> Complete(const std::vector<unsigned char>& lameFrame, long long samples) const;

 private:
  void AddToSeekTable(int kbps);
  void WriteSeekTable(unsigned char* table) const;

  long m_frames = 0;
  uint64_t m_bytes = 0;
  unsigned m_crc = 0;
  int m_samplesPerFrame = 0;
  // The seek table samples the running sum of bit rates at every `m_every`-th frame, and halves its
  // samples (doubling `m_every`) whenever it is full, as LAME does.
  std::vector<uint64_t> m_bitrateSums;
  uint64_t m_bitrateSum = 0;
  long m_every = 1;
  long m_sinceLast = 0;
};

// The CRC-16 the Info frame uses (polynomial 0x8005, reflected, starting from 0), continued from `crc`.
unsigned InfoFrameCrc(const unsigned char* data, size_t size, unsigned crc = 0);

}  // namespace dshow
