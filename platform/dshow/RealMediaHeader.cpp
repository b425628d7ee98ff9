/*
 * Reads a RealMedia header with pread, chunk by chunk from offset 0, until the DATA chunk. The
 * first chunk must be .RMF. PROP gives the duration and index offset, each MDPR maps a stream
 * number to a kind by its MIME type, and DATA gives where packets start, how many it promises and
 * the next data chunk. HasVideo and KindOf then answer from that stream map.
 */
#include "platform/dshow/RealMediaHeader.h"

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace dshow {

namespace {

constexpr uint32_t kChunkHeaderSize = 10;  // id, size, version
constexpr uint32_t kDataHeaderSize = 18;   // chunk header, packet count, next data chunk
constexpr uint32_t kMaxChunkRead = 1 << 20;
constexpr int kMaxChunks = 64;

bool ReadAt(int fd, uint64_t offset, void* out, size_t size) {
  auto* bytes = static_cast<uint8_t*>(out);
  while (size > 0) {
    ssize_t got = pread(fd, bytes, size, static_cast<off_t>(offset));
    // A read of 0 bytes (end of file) or an error fails the whole read rather than looping
    // forever.
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
    offset += static_cast<uint64_t>(got);
  }
  return true;
}

// A one-byte length followed by text, inside a chunk body; empty past its end.
std::string ShortString(const std::vector<uint8_t>& body, size_t* at) {
  if (*at >= body.size()) return {};
  size_t length = body[*at];
  size_t begin = *at + 1;
  *at = begin + length;
  if (*at > body.size()) return {};
  return std::string(reinterpret_cast<const char*>(body.data() + begin), length);
}

RealMediaHeader::StreamKind KindOfMime(const std::string& mime) {
  // rfind from position 0 matches only at the start, so this is a prefix test.
  if (mime.rfind("video/", 0) == 0) return RealMediaHeader::StreamKind::Video;
  if (mime.rfind("audio/", 0) == 0) return RealMediaHeader::StreamKind::Audio;
  return RealMediaHeader::StreamKind::Other;
}

}  // namespace

bool RealMediaHeader::HasVideo() const {
  for (const auto& [id, kind] : streams) {
    if (kind == StreamKind::Video) return true;
  }
  return false;
}

RealMediaHeader::StreamKind RealMediaHeader::KindOf(uint16_t stream) const {
  auto found = streams.find(stream);
  return found == streams.end() ? StreamKind::Other : found->second;
}

bool RealMediaHeader::Read(int fd, uint64_t fileSize, RealMediaHeader* header) {
  *header = RealMediaHeader();
  header->fileSize = fileSize;
  bool haveProperties = false;
  uint64_t offset = 0;
  for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
    // Sized for the DATA header, though other chunks fill only their first 10 bytes.
    uint8_t head[kDataHeaderSize];
    if (offset + kChunkHeaderSize > fileSize || !ReadAt(fd, offset, head, kChunkHeaderSize)) return false;
    uint32_t size = ReadBe32(head + 4);
    if (chunk == 0 && std::memcmp(head, ".RMF", 4) != 0) return false;
    if (std::memcmp(head, "DATA", 4) == 0) {
      if (!haveProperties || offset + kDataHeaderSize > fileSize || !ReadAt(fd, offset, head, kDataHeaderSize)) {
        return false;
      }
      header->dataOffset = offset;
      header->firstPacket = offset + kDataHeaderSize;
      header->packetCount = ReadBe32(head + 10);
      header->nextDataChunk = ReadBe32(head + 14);
      // Succeeds only if at least one MDPR chunk came before DATA.
      return !header->streams.empty();
    }
    // A chunk's size counts its own header, so it is at least 10 bytes; moving the offset on by it
    // reaches the next chunk.
    if (size < kChunkHeaderSize || size > kMaxChunkRead || offset + size > fileSize) return false;
    bool isProperties = std::memcmp(head, "PROP", 4) == 0;
    bool isStream = std::memcmp(head, "MDPR", 4) == 0;
    if (isProperties || isStream) {
      std::vector<uint8_t> body(size - kChunkHeaderSize);
      if (!ReadAt(fd, offset + kChunkHeaderSize, body.data(), body.size())) return false;
      if (isProperties) {
        if (body.size() < 40) return false;
        haveProperties = true;
        header->propOffset = offset;
        // Body offsets are file offsets minus 10: body+20 is propOffset+30, the field
        // DurationField names.
        header->durationMs = ReadBe32(body.data() + 20);
        header->indexOffset = ReadBe32(body.data() + 28);
      } else {
        if (body.size() < 32) return false;
        size_t at = 30;
        ShortString(body, &at);  // the stream's name, free text
        // A repeated stream number keeps the kind of its last MDPR.
        header->streams[ReadBe16(body.data())] = KindOfMime(ShortString(body, &at));
      }
    }
    offset += size;
  }
  return false;
}

}  // namespace dshow
