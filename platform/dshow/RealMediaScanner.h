// Walks the data packets of a RealMedia file by their headers alone: the whole file in the background
// for an index, a few stretches of it for coarse seek points at once, or only its tail at open to learn
// where a cut-off file's playable part ends.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "platform/dshow/GuardedMapping.h"
#include "platform/dshow/RealMediaHeader.h"

namespace dshow {

// One seek point: a keyframe packet that starts a picture or a block of sound.
struct RealMediaSeekPoint {
  uint32_t timeMs;
  uint32_t offset;
  uint32_t packet;  // how many packets come before it; 0 where unknown
};

struct RealMediaIndexTable {
  std::map<uint16_t, std::vector<RealMediaSeekPoint>> streams;
  uint64_t dataEnd = 0;  // end of the last whole packet
  uint32_t packets = 0;  // whole packets; 0 where unknown
};

struct RealMediaTail {
  uint64_t dataEnd = 0;     // end of the last whole packet
  uint32_t lastTimeMs = 0;  // latest time stamp among the last packets
  bool cut = false;         // the file ends before the data the header promises
};

class RealMediaScanner {
 public:
  RealMediaScanner(int fd, const RealMediaHeader& header) : m_fd(fd), m_header(header) {}

  // Reads every packet header; false when stopped, when the packets are damaged before `dataEnd` or
  // when the file is cut short under the scan. The headers are read where the file is mapped, so that
  // no payload is copied; a file that cannot be mapped is read as ScanAllByReads does.
  bool ScanAll(uint64_t dataEnd, const std::atomic<bool>& stop, RealMediaIndexTable* table);
  // ScanAll through reads of the file into a buffer.
  bool ScanAllByReads(uint64_t dataEnd, const std::atomic<bool>& stop, RealMediaIndexTable* table);
  // Probes the data at `probes` evenly spaced offsets: at each it finds the packet chain again and
  // takes the first seek point of every sound stream after it. A few small reads where ScanAll reads
  // every packet header; false when no probe found a point.
  bool ScanSparse(uint64_t dataEnd, uint32_t probes, RealMediaIndexTable* table);
  // Finds the chain of packets that runs to the end of the data; false when there is none.
  bool ScanTail(RealMediaTail* tail);

 private:
  struct Packet {
    uint16_t stream;
    uint32_t length;
    uint32_t timeMs;
    bool key;
    uint32_t headerSize;
  };

  bool ParsePacket(const uint8_t* bytes, size_t available, Packet* packet) const;
  bool StartsBlock(const Packet& packet, const uint8_t* bytes, size_t available) const;
  // The first packet in [from, limit) that starts a chain of packets; false when there is none near.
  bool Resync(uint64_t from, uint64_t limit, uint64_t dataEnd, uint64_t* start);
  bool StartsChain(uint64_t offset, uint64_t dataEnd);
  // Walks from `offset` (a packet) until every stream in `wanted` has a seek point or `limit` is
  // passed, adding the first point of each sound stream it meets to `found`.
  void CollectPoints(uint64_t offset, uint64_t limit, uint64_t dataEnd, const std::set<uint16_t>& wanted,
                     std::map<uint16_t, RealMediaSeekPoint>* found);
  // Walks the packets from the first to `dataEnd`, through Bytes, adding their seek points to `table`.
  bool WalkPackets(uint64_t dataEnd, const std::atomic<bool>& stop, RealMediaIndexTable* table);
  // Up to `wanted` bytes of the file at `offset`: in the mapping while ScanAll walks it, else read.
  const uint8_t* Bytes(uint64_t offset, size_t wanted, size_t* available);
  uint64_t TailEnd() const;

  int m_fd;
  const RealMediaHeader& m_header;
  const GuardedMapping* m_mapping = nullptr;  // while ScanAll walks the mapped file
  uint64_t m_prefetchedTo = 0;               // how far ahead of the walk the mapping was prefetched
  std::vector<uint8_t> m_buffer;
  size_t m_blockSize = 0;  // how much Bytes reads at a time
  uint64_t m_bufferStart = 0;
  size_t m_bufferLength = 0;
};

}  // namespace dshow
