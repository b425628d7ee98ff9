/*
 * Completes LAME's Info frame for a stream written in pieces. AddSound is called with each run of
 * sound bytes in output order: it counts frames and bytes, carries a running CRC and samples
 * bit-rate sums for the seek table. Complete copies LAME's frame and writes those counts into it
 * at fixed offsets from the "Info" word. It also works out the padding from the delay LAME stored
 * and finishes with the frame's own check word, so it belongs after the last AddSound.
 */
#include "platform/dshow/LameInfoFrame.h"

#include <cmath>
#include <cstring>

#include "platform/dshow/Mp3FrameLayout.h"

namespace dshow {

namespace {

// The seek table keeps at most this many sampled sums; reaching the limit halves them.
constexpr size_t kSeekTableCapacity = 400;
// The table of contents has 100 one-byte entries, one per percent of the stream.
constexpr int kTocEntries = 100;

// Offsets from the "Info" (or "Xing") word.
constexpr size_t kFramesField = 8;
constexpr size_t kBytesField = 12;
constexpr size_t kTocField = 16;
constexpr size_t kDelayField = 141;
constexpr size_t kMusicLengthField = 148;
constexpr size_t kMusicCrcField = 152;
constexpr size_t kTagCrcField = 154;

// Writes the low `bytes` bytes of `value`, most significant first, filling from the last byte
// backwards.
void PutBigEndian(unsigned char* at, uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i, value >>= 8) at[i] = static_cast<unsigned char>(value & 0xFF);
}

}  // namespace

unsigned InfoFrameCrc(const unsigned char* data, size_t size, unsigned crc) {
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // Works through each byte low bit first, one shift per bit.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc & 0xFFFF;
}

void LameInfoFrame::AddSound(const unsigned char* data, size_t size) {
  // Each frame adds its bit rate to the sums; the last frame seen sets the samples per frame.
  for (const Mp3Frame& frame : ScanMp3Frames(data, size)) {
    ++m_frames;
    m_samplesPerFrame = frame.Samples();
    AddToSeekTable(frame.kbps);
  }
  // Bytes and the music CRC cover all of `data` and continue across calls.
  m_bytes += size;
  m_crc = InfoFrameCrc(data, size, m_crc);
}

void LameInfoFrame::AddToSeekTable(int kbps) {
  m_bitrateSum += static_cast<uint64_t>(kbps);
  // Only every m_every-th frame records a sum.
  if (++m_sinceLast < m_every) return;
  if (m_bitrateSums.size() < kSeekTableCapacity) {
    m_bitrateSums.push_back(m_bitrateSum);
    m_sinceLast = 0;
  }
  // For example, at 400 entries those at 1, 3, …, 399 move to 0 through 199, keeping every second
  // sample, and m_every goes from 1 to 2.
  if (m_bitrateSums.size() == kSeekTableCapacity) {
    for (size_t i = 1; i < kSeekTableCapacity; i += 2) m_bitrateSums[i / 2] = m_bitrateSums[i];
    m_bitrateSums.resize(kSeekTableCapacity / 2);
    m_every *= 2;
  }
}

void LameInfoFrame::WriteSeekTable(unsigned char* table) const {
  // With nothing sampled, LAME's own table stays as it was.
  if (m_bitrateSums.empty() || m_bitrateSum == 0) return;
  const size_t count = m_bitrateSums.size();
  table[0] = 0;
  for (int i = 1; i < kTocEntries; ++i) {
    const float share = static_cast<float>(i) / static_cast<float>(kTocEntries);
    // Entry i reads the sum sampled i percent of the way through. With 200 samples, entry 50 reads
    // index 100; that sum's share of the total, scaled to 256 and capped at 255, is the byte
    // written.
    size_t index = static_cast<size_t>(std::floor(share * static_cast<float>(count)));
    if (index > count - 1) index = count - 1;
    const int point = static_cast<int>(256.0 * static_cast<double>(m_bitrateSums[index]) /
                                       static_cast<double>(m_bitrateSum));
    table[i] = static_cast<unsigned char>(point > 255 ? 255 : point);
  }
}

std::vector<unsigned char> LameInfoFrame::Complete(const std::vector<unsigned char>& lameFrame,
                                                   long long samples) const {
  std::vector<Mp3Frame> frames = ScanMp3Frames(lameFrame.data(), lameFrame.size());
  // Takes exactly one frame, which must be an Info or Xing frame.
  if (frames.size() != 1 || !IsInfoFrame(lameFrame.data(), frames[0])) return {};
  const size_t tag = frames[0].sideInfoEnd;
  if (lameFrame.size() < tag + kTagCrcField + 2) return {};
  std::vector<unsigned char> frame = lameFrame;
  unsigned char* info = frame.data() + tag;
  // The byte count includes the Info frame itself.
  const uint64_t total = m_bytes + frame.size();
  PutBigEndian(info + kFramesField, static_cast<uint64_t>(m_frames), 4);
  PutBigEndian(info + kBytesField, total, 4);
  WriteSeekTable(info + kTocField);
  // The three bytes hold the 12-bit delay followed by the 12-bit padding.
  const long long delay = info[kDelayField] << 4 | info[kDelayField + 1] >> 4;
  // For example, 100 frames of 1152 samples with a delay of 576 and 114000 samples in give 115200
  // - 576 - 114000 = 624. A result outside 12 bits is written as 0.
  long long padding = static_cast<long long>(m_frames) * m_samplesPerFrame - delay - samples;
  if (padding < 0 || padding > 0xFFF) padding = 0;
  info[kDelayField + 1] = static_cast<unsigned char>((info[kDelayField + 1] & 0xF0) | (padding >> 8));
  info[kDelayField + 2] = static_cast<unsigned char>(padding & 0xFF);
  PutBigEndian(info + kMusicLengthField, total, 4);
  PutBigEndian(info + kMusicCrcField, m_crc, 2);
  // This CRC covers the frame from its start up to this field, so it has to come after every other
  // field is written.
  PutBigEndian(info + kTagCrcField, InfoFrameCrc(frame.data(), tag + kTagCrcField), 2);
  return frame;
}

}  // namespace dshow
