#include "platform/dshow/RealMediaScanner.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace dshow {

namespace {

constexpr size_t kBlockSize = 256 * 1024;
// Where the file is mapped, each packet header is the first read of its bytes, and where the next one
// starts is known only from it: walked like that, every header waits for memory, which made the walk
// slower than copying the whole file. Fetching every byte this far ahead of the walk streams the file
// into the cache as a read does, without the copy (a page ahead measured best, against 1 to 64 KB).
constexpr uint64_t kPrefetchAhead = 4096;
// Probes read little around each offset: most stop within a few packets.
constexpr size_t kProbeBlockSize = 16 * 1024;
// A packet starts within its longest possible length of any offset in the data.
constexpr uint64_t kResyncReach = 64 * 1024;
// Where a packet header seems to start, this many must follow one from another, their times close
// together, before the place is taken for a packet: one alone could be chance in compressed bytes.
constexpr uint32_t kChainPackets = 4;
constexpr uint32_t kChainSpreadMs = 10000;
constexpr size_t kTailSize = 256 * 1024;
constexpr size_t kPeek = 16;  // a packet header and the first bytes of its payload
// Seek points closer together than this buy nothing: the decoder clips to the target anyway.
constexpr uint32_t kVideoSpacingMs = 200;
constexpr uint32_t kAudioSpacingMs = 1000;
// A header may promise a little more than the packets hold without the file being cut.
constexpr uint32_t kDurationSlackMs = 1000;
// A tail chain shorter than this could be chance in compressed bytes.
constexpr uint32_t kMinTailPackets = 3;

size_t ReadFully(int fd, uint64_t offset, uint8_t* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t got = pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

// The end of the data proper: a zero-length packet (the end marker) or the next chunk.
bool IsDataEnd(const uint8_t* bytes, size_t available) {
  if (available < 4) return false;
  if (ReadBe16(bytes) == 0 && ReadBe16(bytes + 2) == 0) return true;
  return std::memcmp(bytes, "INDX", 4) == 0 || std::memcmp(bytes, "DATA", 4) == 0;
}

}  // namespace

bool RealMediaScanner::ParsePacket(const uint8_t* bytes, size_t available, Packet* packet) const {
  if (available < 12) return false;
  uint16_t version = ReadBe16(bytes);
  if (version > 1) return false;
  packet->headerSize = version == 1 ? 13 : 12;
  packet->length = ReadBe16(bytes + 2);
  packet->stream = ReadBe16(bytes + 4);
  packet->timeMs = ReadBe32(bytes + 6);
  packet->key = (bytes[11] & 0x02) != 0;
  return packet->length >= packet->headerSize && m_header.streams.count(packet->stream) != 0;
}

bool RealMediaScanner::StartsBlock(const Packet& packet, const uint8_t* bytes, size_t available) const {
  if (!packet.key) return false;
  if (m_header.KindOf(packet.stream) != RealMediaHeader::StreamKind::Video) return true;
  // A picture's first fragment: whole pictures have bit 6 set, split ones number their parts from 1.
  size_t at = packet.headerSize;
  if (available <= at || packet.length <= at) return false;
  if (bytes[at] & 0x40) return true;
  return available > at + 1 && packet.length > at + 1 && (bytes[at + 1] & 0x7f) == 1;
}

const uint8_t* RealMediaScanner::Bytes(uint64_t offset, size_t wanted, size_t* available) {
  if (m_mapping) {
    uint64_t ahead = offset + kPrefetchAhead;
    if (ahead > m_prefetchedTo) {
      m_mapping->Prefetch(std::max(m_prefetchedTo, offset), ahead);
      m_prefetchedTo = ahead;
    }
    uint64_t end = m_mapping->End();
    *available = offset < end ? static_cast<size_t>(std::min<uint64_t>(wanted, end - offset)) : 0;
    return *available > 0 ? m_mapping->At(offset) : nullptr;
  }
  uint64_t bufferEnd = m_bufferStart + m_bufferLength;
  if (offset < m_bufferStart || offset + wanted > bufferEnd) {
    m_buffer.resize(m_blockSize);
    m_bufferStart = offset;
    m_bufferLength = ReadFully(m_fd, offset, m_buffer.data(), m_buffer.size());
    bufferEnd = m_bufferStart + m_bufferLength;
  }
  *available = static_cast<size_t>(std::min<uint64_t>(wanted, bufferEnd - offset));
  return *available > 0 ? m_buffer.data() + (offset - m_bufferStart) : nullptr;
}

bool RealMediaScanner::ScanAll(uint64_t dataEnd, const std::atomic<bool>& stop, RealMediaIndexTable* table) {
  // Reading the file into a buffer copies every payload only to look at the headers between them,
  // which costs as much as reading the file once more. Mapped, only the pages are mapped in.
  const uint64_t begin = m_header.firstPacket;
  GuardedMapping mapping(m_fd, begin, dataEnd > begin ? dataEnd - begin : 0);
  if (!mapping.Mapped()) return ScanAllByReads(dataEnd, stop, table);
  *table = RealMediaIndexTable();
  m_mapping = &mapping;
  m_prefetchedTo = 0;
  bool whole = false;
  bool read = mapping.Read([&] { whole = WalkPackets(dataEnd, stop, table); });
  m_mapping = nullptr;
  return read && whole;
}

bool RealMediaScanner::ScanAllByReads(uint64_t dataEnd, const std::atomic<bool>& stop, RealMediaIndexTable* table) {
  *table = RealMediaIndexTable();
  m_blockSize = kBlockSize;
  bool whole = WalkPackets(dataEnd, stop, table);
  m_buffer.clear();
  m_buffer.shrink_to_fit();
  return whole;
}

bool RealMediaScanner::WalkPackets(uint64_t dataEnd, const std::atomic<bool>& stop, RealMediaIndexTable* table) {
  uint64_t offset = m_header.firstPacket;
  uint32_t count = 0;
  while (offset < dataEnd) {
    if ((count & 1023) == 0 && stop.load(std::memory_order_relaxed)) return false;
    size_t available = 0;
    const uint8_t* bytes = Bytes(offset, kPeek, &available);
    Packet packet;
    if (!bytes || !ParsePacket(bytes, available, &packet) || offset + packet.length > dataEnd) return false;
    if (StartsBlock(packet, bytes, available)) {
      bool video = m_header.KindOf(packet.stream) == RealMediaHeader::StreamKind::Video;
      uint32_t spacing = video ? kVideoSpacingMs : kAudioSpacingMs;
      std::vector<RealMediaSeekPoint>& points = table->streams[packet.stream];
      if (points.empty() || packet.timeMs >= points.back().timeMs + spacing) {
        points.push_back({packet.timeMs, static_cast<uint32_t>(offset), count});
      }
    }
    offset += packet.length;
    ++count;
  }
  table->dataEnd = offset;
  table->packets = count;
  for (auto& [stream, points] : table->streams) points.shrink_to_fit();
  return offset == dataEnd;
}

bool RealMediaScanner::ScanSparse(uint64_t dataEnd, uint32_t probes, RealMediaIndexTable* table) {
  *table = RealMediaIndexTable();
  const uint64_t begin = m_header.firstPacket;
  if (dataEnd <= begin || probes == 0) return false;
  m_blockSize = kProbeBlockSize;
  // Only sound: pictures would mean walking to their next keyframe, seconds away in some files, and
  // the demuxer starts a seek at the sound's point when the pictures have none. The sound streams
  // that have a point near the start of the data are the ones worth looking for later.
  std::set<uint16_t> wanted;
  for (uint32_t probe = 0; probe < probes; ++probe) {
    uint64_t from = begin + (dataEnd - begin) * probe / probes;
    uint64_t limit = begin + (dataEnd - begin) * (probe + 1) / probes;
    uint64_t start = 0;
    if (!Resync(from, limit, dataEnd, &start)) continue;
    std::map<uint16_t, RealMediaSeekPoint> found;
    CollectPoints(start, limit, dataEnd, wanted, &found);
    for (const auto& [stream, point] : found) {
      if (probe == 0) wanted.insert(stream);
      std::vector<RealMediaSeekPoint>& points = table->streams[stream];
      if (points.empty() || point.timeMs > points.back().timeMs) points.push_back(point);
    }
  }
  table->dataEnd = dataEnd;
  m_buffer.clear();
  m_buffer.shrink_to_fit();
  return !table->streams.empty();
}

bool RealMediaScanner::Resync(uint64_t from, uint64_t limit, uint64_t dataEnd, uint64_t* start) {
  uint64_t end = std::min(limit, from + kResyncReach);
  for (uint64_t offset = from; offset < end; ++offset) {
    size_t available = 0;
    const uint8_t* bytes = Bytes(offset, kPeek, &available);
    if (!bytes) return false;
    Packet packet;
    if (ParsePacket(bytes, available, &packet) && StartsChain(offset, dataEnd)) {
      *start = offset;
      return true;
    }
  }
  return false;
}

bool RealMediaScanner::StartsChain(uint64_t offset, uint64_t dataEnd) {
  uint32_t firstTimeMs = 0;
  for (uint32_t count = 0; count < kChainPackets; ++count) {
    if (offset == dataEnd) return count > 0;  // the chain runs into the end of the data
    uint8_t head[kPeek];
    size_t got = ReadFully(m_fd, offset, head, static_cast<size_t>(std::min<uint64_t>(sizeof head, dataEnd - offset)));
    Packet packet;
    if (!ParsePacket(head, got, &packet) || offset + packet.length > dataEnd) return false;
    if (count == 0) firstTimeMs = packet.timeMs;
    uint32_t spread = packet.timeMs > firstTimeMs ? packet.timeMs - firstTimeMs : firstTimeMs - packet.timeMs;
    if (spread > kChainSpreadMs) return false;
    offset += packet.length;
  }
  return true;
}

void RealMediaScanner::CollectPoints(uint64_t offset, uint64_t limit, uint64_t dataEnd,
                                     const std::set<uint16_t>& wanted,
                                     std::map<uint16_t, RealMediaSeekPoint>* found) {
  while (offset < limit) {
    size_t available = 0;
    const uint8_t* bytes = Bytes(offset, kPeek, &available);
    Packet packet;
    if (!bytes || !ParsePacket(bytes, available, &packet) || offset + packet.length > dataEnd) return;
    bool sound = m_header.KindOf(packet.stream) == RealMediaHeader::StreamKind::Audio;
    if (sound && StartsBlock(packet, bytes, available)) {
      found->try_emplace(packet.stream, RealMediaSeekPoint{packet.timeMs, static_cast<uint32_t>(offset), 0});
      bool all = !wanted.empty() && std::all_of(wanted.begin(), wanted.end(),
                                                [&](uint16_t stream) { return found->count(stream) != 0; });
      if (all) return;
    }
    offset += packet.length;
  }
}

uint64_t RealMediaScanner::TailEnd() const {
  // A file cut inside its index still has all its packets: the data ends where the index begins.
  uint64_t index = m_header.indexOffset;
  if (index > m_header.firstPacket && index < m_header.fileSize) return index;
  return m_header.fileSize;
}

bool RealMediaScanner::ScanTail(RealMediaTail* tail) {
  uint64_t end = TailEnd();
  if (end <= m_header.firstPacket) return false;
  uint64_t begin = std::max<uint64_t>(m_header.firstPacket, end > kTailSize ? end - kTailSize : 0);
  std::vector<uint8_t> window(static_cast<size_t>(end - begin));
  if (ReadFully(m_fd, begin, window.data(), window.size()) != window.size()) return false;
  // The first position from which whole packets chain up to the end of the window.
  for (size_t start = 0; start < window.size(); ++start) {
    size_t at = start;
    uint32_t count = 0;
    uint32_t last = 0;
    Packet packet;
    while (at < window.size() && ParsePacket(window.data() + at, window.size() - at, &packet) &&
           at + packet.length <= window.size()) {
      last = std::max(last, packet.timeMs);
      at += packet.length;
      ++count;
    }
    size_t rest = window.size() - at;
    bool marker = IsDataEnd(window.data() + at, rest);
    // A packet the end cuts through, or only a stub of a packet header, marks a cut file.
    bool cutPacket = rest > 0 && !marker && (rest < 12 || ParsePacket(window.data() + at, rest, &packet));
    bool reachesEnd = rest == 0 || marker || cutPacket;
    bool enough = count >= kMinTailPackets || (begin == m_header.firstPacket && start == 0 && count > 0);
    if (!reachesEnd || !enough) continue;
    tail->dataEnd = begin + at;
    tail->lastTimeMs = last;
    tail->cut = cutPacket || (!marker && m_header.durationMs > last + kDurationSlackMs);
    return true;
  }
  return false;
}

}  // namespace dshow
