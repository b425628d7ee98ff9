// The layout of an MPEG audio layer III stream, as far as joining two encodings of one sound needs
// it: where each frame lies, where its side information ends, how far back its main data begins
// (the bit reservoir), and which transform windows its granules use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dshow {

struct Mp3Frame {
  size_t offset = 0;
  size_t size = 0;
  // Header, check word and side information: the frame's main data area starts here.
  size_t sideInfoEnd = 0;
  // How many bytes of main data area before this frame's header its main data begins.
  unsigned mainDataBegin = 0;
  int kbps = 0;
  int rate = 0;
  int granules = 0;
  int channels = 0;
  // Per granule and channel (granule * 2 + channel): block type (0 long, 1 start, 2 short, 3 stop),
  // plus 4 for a mixed block.
  std::array<uint8_t, 4> windows{};

  uint8_t LastWindow(int channel) const { return windows[static_cast<size_t>((granules - 1) * 2 + channel)]; }
  size_t MainDataSize() const { return size - sideInfoEnd; }
  int Samples() const { return granules * 576; }
};

// The header at `data` (four bytes): size, bit rate, sample rate, channels, granules and where the
// side information ends; false when it is no layer III header.
bool ReadMp3Header(const unsigned char* data, Mp3Frame* frame);

// The frames that follow each other from the first byte; stops at the first byte that does not
// start a layer III frame, or at a frame that is cut off.
std::vector<Mp3Frame> ScanMp3Frames(const unsigned char* data, size_t size);

// True when the frame holds a Xing or Info header in place of sound, as LAME's first frame does.
bool IsInfoFrame(const unsigned char* data, const Mp3Frame& frame);

// Sound samples per channel in one frame at this sample rate: 1152 from 32 kHz up, 576 below.
int SamplesPerMp3Frame(int rate);

// The bit rates (kbit/s) a frame can state at this sample rate, lowest first: 32 to 320 from 32 kHz
// up, 8 to 160 below.
std::span<const int> Mp3Bitrates(int rate);

}  // namespace dshow
