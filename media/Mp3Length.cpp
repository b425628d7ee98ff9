/*
 * Adds up the playing time of an MP3 file frame by frame. It starts just past any leading ID3v2
 * tag and steps one byte at a time over data that is not a frame header. A frame cut off by the
 * end of the file ends the walk. A first frame that dshow::IsInfoFrame accepts adds no time.
 */
#include "media/Mp3Length.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/dshow/Mp3FrameLayout.h"

namespace {

// Each size byte carries 7 bits: bytes 00 00 02 01 give (2 << 7) | 1 = 257, so the tag with its
// 10-byte header spans 267 bytes. Ten more are added when bit 0x10 of byte 5 is set.
size_t Id3v2Size(const uint8_t* p) {
  if (std::memcmp(p, "ID3", 3) != 0) return 0;
  size_t size = (static_cast<size_t>(p[6] & 0x7F) << 21) | (static_cast<size_t>(p[7] & 0x7F) << 14) |
                (static_cast<size_t>(p[8] & 0x7F) << 7) | static_cast<size_t>(p[9] & 0x7F);
  return 10 + size + ((p[5] & 0x10) ? 10 : 0);
}

// Reads up to `count` bytes at `offset`; returns how many were read.
size_t ReadAt(std::ifstream& in, std::streamoff offset, uint8_t* out, size_t count) {
  // A short read leaves failbit and eofbit set, and seekg and read would fail until they are
  // cleared.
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
    dshow::Mp3Frame frame;
    if (got < 4 || !dshow::ReadMp3Header(head, &frame)) {
      ++at;  // resynchronise past junk
      continue;
    }
    // A frame cut off at the end holds no whole sound.
    if (at + static_cast<std::streamoff>(frame.size) > fileSize) break;
    // The tag test needs the bytes up to the side information plus 4 in the buffer, and only the
    // very first frame is tested.
    const bool info = first && got >= frame.sideInfoEnd + 4 && dshow::IsInfoFrame(head, frame);
    if (!info) seconds += static_cast<double>(frame.Samples()) / frame.rate;
    first = false;
    at += static_cast<std::streamoff>(frame.size);
  }
  return static_cast<LONGLONG>(seconds * 1000);
}
