#include "media/Mp3Length.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

struct FrameHeader {
  size_t bytes = 0;
  int samples = 0;
  int rate = 0;
  size_t sideInfo = 0;  // bytes between the header and where a Xing/Info tag would start
};

// Layer III headers only: that is what the encoder writes.
bool ReadHeader(const uint8_t* p, FrameHeader* header) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  int version = (p[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
  int layer = (p[1] >> 1) & 3;    // 1: Layer III
  int bitrateIndex = p[2] >> 4;
  int rateIndex = (p[2] >> 2) & 3;
  if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
  static const int kMpeg1Kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static const int kMpeg2Kbps[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static const int kMpeg1Rates[] = {44100, 48000, 32000};
  bool mpeg1 = version == 3;
  int kbps = mpeg1 ? kMpeg1Kbps[bitrateIndex] : kMpeg2Kbps[bitrateIndex];
  int rate = kMpeg1Rates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
  bool mono = (p[3] >> 6) == 3;
  header->samples = mpeg1 ? 1152 : 576;
  header->rate = rate;
  header->bytes = static_cast<size_t>((mpeg1 ? 144 : 72) * kbps * 1000 / rate + ((p[2] >> 1) & 1));
  header->sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
  return true;
}

size_t Id3v2Size(const uint8_t* p) {
  if (std::memcmp(p, "ID3", 3) != 0) return 0;
  size_t size = (static_cast<size_t>(p[6] & 0x7F) << 21) | (static_cast<size_t>(p[7] & 0x7F) << 14) |
                (static_cast<size_t>(p[8] & 0x7F) << 7) | static_cast<size_t>(p[9] & 0x7F);
  return 10 + size + ((p[5] & 0x10) ? 10 : 0);
}

bool IsInfoFrame(const uint8_t* frame, size_t available, const FrameHeader& header) {
  size_t tag = 4 + header.sideInfo;
  if (tag + 4 > available) return false;
  return std::memcmp(frame + tag, "Xing", 4) == 0 || std::memcmp(frame + tag, "Info", 4) == 0;
}

// Reads up to `count` bytes at `offset`; returns how many were read.
size_t ReadAt(std::ifstream& in, std::streamoff offset, uint8_t* out, size_t count) {
  in.clear();
  in.seekg(offset);
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
  return static_cast<size_t>(in.gcount());
}

}  // namespace

LONGLONG Mp3LengthMs(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return -1;
  const auto fileSize = static_cast<std::streamoff>(in.tellg());
  uint8_t head[64] = {};
  std::streamoff at = 0;
  if (ReadAt(in, 0, head, 10) == 10) at = static_cast<std::streamoff>(Id3v2Size(head));
  double seconds = 0;
  bool first = true;
  while (at + 4 <= fileSize) {
    size_t got = ReadAt(in, at, head, sizeof head);
    FrameHeader header;
    if (got < 4 || !ReadHeader(head, &header)) {
      ++at;  // resynchronise past junk
      continue;
    }
    // A frame cut off at the end holds no whole sound.
    if (at + static_cast<std::streamoff>(header.bytes) > fileSize) break;
    if (!(first && IsInfoFrame(head, got, header))) seconds += static_cast<double>(header.samples) / header.rate;
    first = false;
    at += static_cast<std::streamoff>(header.bytes);
  }
  return static_cast<LONGLONG>(seconds * 1000);
}
