// What a RealMedia file's header chunks say: where the stream properties, the data and the index
// are, and which streams carry pictures. All numbers are big-endian in the file.
#pragma once

#include <cstdint>
#include <map>

namespace dshow {

class RealMediaHeader {
 public:
  enum class StreamKind { Video, Audio, Other };

  // Reads the chunks before the first data packet; false when the file is not RealMedia or its
  // header is damaged.
  static bool Read(int fd, uint64_t fileSize, RealMediaHeader* header);

  uint64_t fileSize = 0;
  uint64_t propOffset = 0;  // start of the PROP chunk
  uint64_t dataOffset = 0;  // start of the DATA chunk
  uint64_t firstPacket = 0;
  uint32_t durationMs = 0;
  uint32_t indexOffset = 0;
  uint32_t packetCount = 0;  // as the DATA chunk promises
  uint32_t nextDataChunk = 0;  // offset of a further DATA chunk; 0 when this is the only one
  std::map<uint16_t, StreamKind> streams;

  bool HasVideo() const;
  StreamKind KindOf(uint16_t stream) const;
  // The file offsets of the header fields a virtual copy of the file rewrites.
  uint64_t DurationField() const { return propOffset + 30; }
  uint64_t IndexOffsetField() const { return propOffset + 38; }
  uint64_t PacketCountField() const { return dataOffset + 10; }
  uint64_t NextDataChunkField() const { return dataOffset + 14; }
};

// Big-endian numbers in byte buffers.
inline uint16_t ReadBe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t ReadBe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}
inline void WriteBe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
inline void WriteBe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

}  // namespace dshow
