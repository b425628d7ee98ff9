#include "platform/dshow/RealMediaLayout.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace dshow {

namespace {

constexpr uint64_t kIndexHeaderSize = 20;  // id, size, version, count, stream, next chunk
constexpr uint64_t kIndexEntrySize = 14;   // version, time, offset, packet number

// Copies the part of `piece` (which sits at `pieceOffset`) that falls into out's range.
void CopyOverlap(uint64_t pieceOffset, const uint8_t* piece, size_t pieceSize, uint64_t offset, uint8_t* out,
                 size_t size) {
  uint64_t begin = std::max(pieceOffset, offset);
  uint64_t end = std::min(pieceOffset + pieceSize, offset + size);
  if (begin >= end) return;
  std::memcpy(out + (begin - offset), piece + (begin - pieceOffset), static_cast<size_t>(end - begin));
}

}  // namespace

RealMediaLayout::RealMediaLayout(const RealMediaHeader& header, const RealMediaTail& tail,
                                 std::shared_ptr<const RealMediaIndexTable> table, bool ownIndex)
    : m_table(ownIndex ? nullptr : std::move(table)), m_ownIndex(ownIndex) {
  m_fileEnd = ownIndex ? header.fileSize : m_table ? m_table->dataEnd : tail.dataEnd;
  // What a cut file still holds is what plays: the window reads this duration once, at open.
  if (tail.cut && tail.lastTimeMs < header.durationMs) m_patches.push_back({header.DurationField(), tail.lastTimeMs});
  // rmdemux counts packets against the data chunk's count to find where the data ends, and keeps
  // counting across seeks: after a seek back, or after it read ahead before the first seek, the count
  // runs out early and it ends the stream in the middle of the data. A count of 0 (unknown) makes it
  // end the data where the served bytes stop holding packets: at the index chunk or the end.
  if (ownIndex) {
    // Its data may go on in further data chunks, where the count is what finds the next one.
    if (header.nextDataChunk == 0) m_patches.push_back({header.PacketCountField(), 0});
    return;
  }
  m_patches.push_back({header.PacketCountField(), 0});
  m_patches.push_back({header.NextDataChunkField(), 0});
  if (!m_table) {
    // An index the file lost (or never had) must not be looked for past the served bytes.
    m_patches.push_back({header.IndexOffsetField(), 0});
    return;
  }
  m_patches.push_back({header.IndexOffsetField(), static_cast<uint32_t>(m_fileEnd)});
  PlanIndex();
}

void RealMediaLayout::PlanIndex() {
  uint64_t offset = m_fileEnd;
  for (const auto& [stream, points] : m_table->streams) {
    if (points.empty()) continue;
    m_chunks.push_back({stream, offset, &points});
    offset += kIndexHeaderSize + kIndexEntrySize * points.size();
  }
  m_indexSize = offset - m_fileEnd;
}

bool RealMediaLayout::Read(int fd, uint64_t offset, uint8_t* out, size_t size) const {
  if (offset > Size() || size > Size() - offset) return false;
  if (offset < m_fileEnd) {
    size_t fromFile = static_cast<size_t>(std::min<uint64_t>(size, m_fileEnd - offset));
    if (!ReadFile(fd, offset, out, fromFile)) return false;
  }
  if (offset + size > m_fileEnd) WriteIndex(offset, out, size);
  ApplyPatches(offset, out, size);
  return true;
}

bool RealMediaLayout::ReadFile(int fd, uint64_t offset, uint8_t* out, size_t size) const {
  size_t done = 0;
  while (done < size) {
    ssize_t got = pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

void RealMediaLayout::WriteIndex(uint64_t offset, uint8_t* out, size_t size) const {
  const uint64_t end = offset + size;
  for (size_t i = 0; i < m_chunks.size(); ++i) {
    const IndexChunk& chunk = m_chunks[i];
    const std::vector<RealMediaSeekPoint>& points = *chunk.points;
    const uint64_t entriesStart = chunk.offset + kIndexHeaderSize;
    const uint64_t chunkEnd = entriesStart + kIndexEntrySize * points.size();
    if (chunkEnd <= offset || chunk.offset >= end) continue;
    uint8_t head[kIndexHeaderSize] = {'I', 'N', 'D', 'X'};
    WriteBe32(head + 4, static_cast<uint32_t>(chunkEnd - chunk.offset));
    WriteBe32(head + 10, static_cast<uint32_t>(points.size()));
    WriteBe16(head + 14, chunk.stream);
    WriteBe32(head + 16, i + 1 < m_chunks.size() ? static_cast<uint32_t>(m_chunks[i + 1].offset) : 0);
    CopyOverlap(chunk.offset, head, sizeof head, offset, out, size);
    size_t first = offset > entriesStart ? static_cast<size_t>((offset - entriesStart) / kIndexEntrySize) : 0;
    for (size_t e = first; e < points.size(); ++e) {
      uint64_t at = entriesStart + kIndexEntrySize * e;
      if (at >= end) break;
      uint8_t entry[kIndexEntrySize] = {};
      WriteBe32(entry + 2, points[e].timeMs);
      WriteBe32(entry + 6, points[e].offset);
      WriteBe32(entry + 10, points[e].packet);
      CopyOverlap(at, entry, sizeof entry, offset, out, size);
    }
  }
}

void RealMediaLayout::ApplyPatches(uint64_t offset, uint8_t* out, size_t size) const {
  for (const Patch& patch : m_patches) {
    uint8_t value[4];
    WriteBe32(value, patch.value);
    CopyOverlap(patch.offset, value, sizeof value, offset, out, size);
  }
}

}  // namespace dshow
