#include "platform/dshow/AsfSimpleIndex.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace dshow {

namespace {

using Guid = uint8_t[16];

// Object identifiers as they lie in the file.
constexpr Guid kHeaderObject = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kFileProperties = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                  0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kDataObject = {0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                              0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kSimpleIndex = {0x90, 0x08, 0x00, 0x33, 0xB1, 0xE5, 0xCF, 0x11,
                               0x89, 0xF4, 0x00, 0xA0, 0xC9, 0x03, 0x49, 0xCB};

// Every object starts with its identifier and its whole size.
constexpr size_t kObjectHeader = 24;
// Header objects hold a few kilobytes of stream descriptions; anything far larger is no header.
constexpr uint64_t kLargestHeader = 16 * 1024 * 1024;
// Six bytes an entry; no index a reader could use is larger.
constexpr uint64_t kLargestIndex = 64 * 1024 * 1024;
// Writers count an entry for the time line's very start and one for its end: an index may have
// this many entries more than the play time has intervals.
constexpr uint64_t kSpareEntries = 2;

uint64_t Le(const uint8_t* p, int bytes) {
  uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

bool Is(const uint8_t* p, const Guid& guid) { return std::memcmp(p, guid, sizeof(Guid)) == 0; }

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

bool ReadAt(FILE* file, uint64_t offset, uint64_t size, std::vector<uint8_t>* bytes) {
  bytes->resize(size);
  return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 &&
         std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
}

// What the file's properties say: how many packets the data holds and how long it plays
// (in 100 ns, its preroll included, 0 for a broadcast that does not know).
struct Properties {
  uint64_t packets = 0;
  uint64_t playDuration = 0;
};

bool FindProperties(const std::vector<uint8_t>& header, Properties* properties) {
  // The header's own object header, then the count of its objects and two reserved bytes.
  for (size_t at = kObjectHeader + 6; at + kObjectHeader <= header.size();) {
    const uint64_t size = Le(&header[at + 16], 8);
    if (size < kObjectHeader || size > header.size() - at) return false;
    if (Is(&header[at], kFileProperties) && size >= 80) {
      properties->packets = Le(&header[at + 56], 8);
      properties->playDuration = Le(&header[at + 64], 8);
      return true;
    }
    at += size;
  }
  return false;
}

// An index a seek can follow names packets in order, all inside the data, one entry for each
// interval of the play time.
bool IndexMisleads(const std::vector<uint8_t>& index, const Properties& properties) {
  const size_t kEntriesAt = kObjectHeader + 32;
  if (index.size() < kEntriesAt) return false;
  const uint64_t interval = Le(&index[kObjectHeader + 16], 8);
  const uint64_t count = Le(&index[kObjectHeader + 28], 4);
  if (count > (index.size() - kEntriesAt) / 6) return true;
  if (interval > 0 && properties.playDuration > 0 && count > properties.playDuration / interval + kSpareEntries) {
    return true;
  }
  uint64_t previous = 0;
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t packet = Le(&index[kEntriesAt + 6 * i], 4);
    if (packet < previous || packet >= properties.packets) return true;
    previous = packet;
  }
  return false;
}

}  // namespace

bool AsfSimpleIndex::Misleads(const std::string& path) {
  // A pipe is read once, by the pipeline.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  File file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return false;
  const auto fileSize = static_cast<uint64_t>(info.st_size);
  std::vector<uint8_t> bytes;
  // Any other kind of file is told by its first bytes, before the rest is read.
  if (!ReadAt(file.get(), 0, kObjectHeader, &bytes) || !Is(bytes.data(), kHeaderObject)) return false;
  const uint64_t headerSize = Le(&bytes[16], 8);
  if (headerSize > kLargestHeader || headerSize > fileSize) return false;
  std::vector<uint8_t> header;
  Properties properties;
  if (!ReadAt(file.get(), 0, headerSize, &header) || !FindProperties(header, &properties)) return false;
  // The data object follows the header; the indexes follow the data.
  if (!ReadAt(file.get(), headerSize, kObjectHeader, &bytes) || !Is(bytes.data(), kDataObject)) return false;
  const uint64_t dataSize = Le(&bytes[16], 8);
  if (dataSize > fileSize - headerSize) return false;
  uint64_t at = headerSize + dataSize;
  while (at + kObjectHeader <= fileSize && ReadAt(file.get(), at, kObjectHeader, &bytes)) {
    const uint64_t size = Le(&bytes[16], 8);
    if (size < kObjectHeader || size > fileSize - at) return false;
    if (Is(bytes.data(), kSimpleIndex)) {
      std::vector<uint8_t> index;
      return size <= kLargestIndex && ReadAt(file.get(), at, size, &index) && IndexMisleads(index, properties);
    }
    at += size;
  }
  return false;
}

}  // namespace dshow
