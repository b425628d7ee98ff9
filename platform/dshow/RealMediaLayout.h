// The bytes a RealMedia source serves instead of the file: the file up to the end of its last whole
// packet, then (once scanned) an index chunk per stream, with the header fields that describe the
// data and point to the index rewritten; or, for a whole file with an index of its own, the whole
// file with only the data chunk's packet count hidden. The file on disk is never written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/dshow/RealMediaHeader.h"
#include "platform/dshow/RealMediaScanner.h"

namespace dshow {

class RealMediaLayout {
 public:
  // `table` may be null: the file is served without an index (cut at its last whole packet), unless
  // it keeps its own.
  RealMediaLayout(const RealMediaHeader& header, const RealMediaTail& tail,
                  std::shared_ptr<const RealMediaIndexTable> table, bool ownIndex = false);

  uint64_t Size() const { return m_fileEnd + m_indexSize; }
  bool HasIndex() const { return m_table != nullptr || m_ownIndex; }
  // Fills out[0, size) with the bytes at `offset`; false on a read error or a range past the end.
  bool Read(int fd, uint64_t offset, uint8_t* out, size_t size) const;

 private:
  struct Patch {
    uint64_t offset;
    uint32_t value;
  };
  struct IndexChunk {
    uint16_t stream;
    uint64_t offset;  // in the served bytes
    const std::vector<RealMediaSeekPoint>* points;
  };

  void PlanIndex();
  bool ReadFile(int fd, uint64_t offset, uint8_t* out, size_t size) const;
  void WriteIndex(uint64_t offset, uint8_t* out, size_t size) const;
  void ApplyPatches(uint64_t offset, uint8_t* out, size_t size) const;

  std::shared_ptr<const RealMediaIndexTable> m_table;
  bool m_ownIndex;
  uint64_t m_fileEnd = 0;    // served bytes that come from the file
  uint64_t m_indexSize = 0;  // synthesized bytes after them
  std::vector<IndexChunk> m_chunks;
  std::vector<Patch> m_patches;
};

}  // namespace dshow
