/*
 * Parses MPEG audio layer III frames. ReadHeader decodes the four-byte header into rate, bit rate,
 * size and where the side information ends. ReadSideInfo walks the side information bit by bit,
 * keeping main_data_begin and each granule's block type. ScanMp3Frames applies both over a buffer,
 * frame after frame, while the Info-frame test and the per-rate tables serve callers that build or
 * complete frames.
 */
#include "platform/dshow/Mp3FrameLayout.h"

#include <cstring>

namespace dshow {

namespace {

// Layer III bit rates by header index: this table for MPEG-1, the next for MPEG-2 and 2.5. Index
// 15 is rejected before any lookup.
constexpr int kMpeg1Kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr int kMpeg2Kbps[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
// Rows are MPEG-1, MPEG-2 and MPEG-2.5; columns follow the header's rate index.
constexpr int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

class BitReader {
 public:
  explicit BitReader(const unsigned char* data) : m_data(data) {}
  unsigned Read(int bits) {
    unsigned value = 0;
    for (int i = 0; i < bits; ++i, ++m_position) {
      // Reads from bit m_position, taking the most significant bit of each byte first; the caller
      // keeps reads within the side information.
      value = value << 1 | ((m_data[m_position / 8] >> (7 - m_position % 8)) & 1u);
    }
    return value;
  }
  void Skip(int bits) { m_position += static_cast<size_t>(bits); }

 private:
  const unsigned char* m_data;
  size_t m_position = 0;
};

// One granule's side information for one channel: only the window is kept.
uint8_t ReadGranuleWindow(BitReader* bits, bool mpeg1) {
  bits->Skip(12 + 9 + 8 + (mpeg1 ? 4 : 9));  // part2_3_length, big_values, global_gain, scalefac_compress
  uint8_t window = 0;
  // With window switching, the result holds the block type in its low two bits and the mixed-block
  // flag as 4.
  if (bits->Read(1)) {  // window switching
    window = static_cast<uint8_t>(bits->Read(2));
    if (bits->Read(1)) window |= 4;
    bits->Skip(2 * 5 + 3 * 3);  // table selects, subblock gains
  } else {
    bits->Skip(3 * 5 + 4 + 3);  // table selects, region counts
  }
  // The preflag exists only in MPEG-1.
  bits->Skip(mpeg1 ? 3 : 2);  // (preflag,) scalefac_scale, count1table_select
  return window;
}

// The header at `data`, or false when it is no layer III header; `sideInfoStart` follows the header
// and its check word.
bool ReadHeader(const unsigned char* data, Mp3Frame* frame, size_t* sideInfoStart) {
  // Requires the eleven-bit sync word: 0xFF, then the top three bits of the next byte set.
  if (data[0] != 0xFF || (data[1] & 0xE0) != 0xE0) return false;
  const int version = (data[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
  const int layer = (data[1] >> 1) & 3;
  const int bitrateIndex = data[2] >> 4;
  const int rateIndex = (data[2] >> 2) & 3;
  // Rejects the reserved version, layers other than III (coded 1), free-format and invalid bit
  // rates, and the reserved rate.
  if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
  const bool mpeg1 = version == 3;
  const int rate = kRates[mpeg1 ? 0 : version == 2 ? 1 : 2][rateIndex];
  frame->kbps = mpeg1 ? kMpeg1Kbps[bitrateIndex] : kMpeg2Kbps[bitrateIndex];
  frame->rate = rate;
  // For example, MPEG-1 at 128 kbit/s and 44100 Hz gives 144000 * 128 / 44100 = 417 bytes after
  // integer division, or 418 with the padding bit. MPEG-2 and 2.5 use half the factor because
  // their frames hold half the samples.
  frame->size = static_cast<size_t>((mpeg1 ? 144000 : 72000) * frame->kbps / rate + ((data[2] >> 1) & 1));
  // Channel mode 3 is mono; every other mode has two channels.
  frame->channels = (data[3] >> 6) == 3 ? 1 : 2;
  frame->granules = mpeg1 ? 2 : 1;
  const size_t sideInfo = mpeg1 ? (frame->channels == 1 ? 17 : 32) : (frame->channels == 1 ? 9 : 17);
  const bool checked = (data[1] & 1) == 0;
  *sideInfoStart = checked ? 6 : 4;
  frame->sideInfoEnd = *sideInfoStart + sideInfo;
  return true;
}

void ReadSideInfo(const unsigned char* sideInfo, Mp3Frame* frame) {
  const bool mpeg1 = frame->granules == 2;
  BitReader bits(sideInfo);
  frame->mainDataBegin = bits.Read(mpeg1 ? 9 : 8);
  // The private bits fill the side information out to whole bytes.
  bits.Skip(mpeg1 ? (frame->channels == 1 ? 5 : 3) : (frame->channels == 1 ? 1 : 2));  // private bits
  if (mpeg1) bits.Skip(4 * frame->channels);  // scale factor selection
  for (int granule = 0; granule < frame->granules; ++granule) {
    for (int channel = 0; channel < frame->channels; ++channel) {
      frame->windows[static_cast<size_t>(granule * 2 + channel)] = ReadGranuleWindow(&bits, mpeg1);
    }
  }
}

}  // namespace

std::vector<Mp3Frame> ScanMp3Frames(const unsigned char* data, size_t size) {
  std::vector<Mp3Frame> frames;
  size_t offset = 0;
  while (offset + 4 <= size) {
    Mp3Frame frame;
    size_t sideInfoStart = 0;
    // Scanning stops at the first bytes that are not a valid header, at a frame running past the
    // end, or at a frame too short for its side information; nothing after that point is searched.
    if (!ReadHeader(data + offset, &frame, &sideInfoStart) || offset + frame.size > size ||
        frame.size < frame.sideInfoEnd) {
      break;
    }
    frame.offset = offset;
    // Both sideInfoStart and sideInfoEnd are counted from the start of the frame.
    ReadSideInfo(data + offset + sideInfoStart, &frame);
    frames.push_back(frame);
    offset += frame.size;
  }
  return frames;
}

bool ReadMp3Header(const unsigned char* data, Mp3Frame* frame) {
  size_t sideInfoStart = 0;
  return ReadHeader(data, frame, &sideInfoStart);
}

bool IsInfoFrame(const unsigned char* data, const Mp3Frame& frame) {
  // The tag word sits right after the side information.
  if (frame.size < frame.sideInfoEnd + 4) return false;
  const unsigned char* tag = data + frame.offset + frame.sideInfoEnd;
  return std::memcmp(tag, "Info", 4) == 0 || std::memcmp(tag, "Xing", 4) == 0;
}

// At 32 kHz and above (MPEG-1), a frame has two granules of 576 samples; lower rates have one.
int SamplesPerMp3Frame(int rate) { return rate >= 32000 ? 1152 : 576; }

std::span<const int> Mp3Bitrates(int rate) {
  // Index 0 of the tables is the free format, which no encoder here writes.
  return rate >= 32000 ? std::span<const int>(kMpeg1Kbps).subspan(1) : std::span<const int>(kMpeg2Kbps).subspan(1);
}

}  // namespace dshow
