#include "platform/dshow/RealMediaScanner.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace dshow {

namespace {

constexpr size_t kBlockSize = 256 * 1024;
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
  uint64_t bufferEnd = m_bufferStart + m_bufferLength;
  if (offset < m_bufferStart || offset + wanted > bufferEnd) {
    m_buffer.resize(kBlockSize);
    m_bufferStart = offset;
    m_bufferLength = ReadFully(m_fd, offset, m_buffer.data(), m_buffer.size());
    bufferEnd = m_bufferStart + m_bufferLength;
  }
  *available = static_cast<size_t>(std::min<uint64_t>(wanted, bufferEnd - offset));
  return *available > 0 ? m_buffer.data() + (offset - m_bufferStart) : nullptr;
}

bool RealMediaScanner::ScanAll(uint64_t dataEnd, const std::atomic<bool>& stop, RealMediaIndexTable* table) {
  *table = RealMediaIndexTable();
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
  m_buffer.clear();
  m_buffer.shrink_to_fit();
  return offset == dataEnd;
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
