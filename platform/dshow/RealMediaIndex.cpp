#include "platform/dshow/RealMediaIndex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <unordered_map>
#include <utility>

namespace dshow {

namespace {

// Offsets in a RealMedia index have 32 bits; the synthesized index follows the data.
constexpr uint64_t kMaxIndexedSize = 0xFFFFFFFFull - (64ull << 20);
// Probes for sparse seek points: one for about every ten seconds, so that a seek by them demuxes a few
// seconds before its target, and no more than this many, so that probing a long file stays a small
// part of reading it.
constexpr uint32_t kProbeSpacingMs = 10000;
constexpr uint32_t kMaxProbes = 256;
// The files opened last keep their index while no source reads them, so that a restarted preview
// or a following extraction finds it built.
constexpr size_t kKeptFiles = 4;

class FileDescriptor {
 public:
  explicit FileDescriptor(const std::string& path) : m_fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~FileDescriptor() {
    if (m_fd >= 0) close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return m_fd; }

 private:
  int m_fd;
};

// An index at the offset the header names: its chunk must be there whole.
bool HasUsableIndex(int fd, const RealMediaHeader& header) {
  uint64_t offset = header.indexOffset;
  if (offset == 0 || offset + 20 > header.fileSize) return false;
  uint8_t chunk[8];
  if (pread(fd, chunk, sizeof chunk, static_cast<off_t>(offset)) != static_cast<ssize_t>(sizeof chunk)) return false;
  return std::memcmp(chunk, "INDX", 4) == 0 && offset + ReadBe32(chunk + 4) <= header.fileSize;
}

struct Kept {
  std::string path;
  dev_t device;
  ino_t inode;
  off_t size;
  timespec modified;
  std::shared_ptr<RealMediaIndex> index;
};

std::mutex g_holdMutex;
std::condition_variable g_holdChanged;
bool g_hold = false;
int g_waitsOnHeldScans = 0;

std::mutex g_keptMutex;
std::list<Kept>& KeptFiles() {
  static std::list<Kept> kept;
  return kept;
}

// rmdemux starts a seek at the point with the earliest time over all streams, the first stream winning
// a tie. Files often carry the sound of an instant before its picture: every stream's point of one
// instant starts at that instant's first packet, or a seek to it would skip the first sound.
void JoinSimultaneousPoints(RealMediaIndexTable* table) {
  std::unordered_map<uint32_t, RealMediaSeekPoint> first;
  for (const auto& [stream, points] : table->streams) {
    for (const RealMediaSeekPoint& point : points) {
      auto [it, added] = first.try_emplace(point.timeMs, point);
      if (!added && point.offset < it->second.offset) it->second = point;
    }
  }
  for (auto& [stream, points] : table->streams) {
    for (RealMediaSeekPoint& point : points) point = first.at(point.timeMs);
  }
}

}  // namespace

std::shared_ptr<RealMediaIndex> RealMediaIndex::ForFile(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  std::lock_guard lock(g_keptMutex);
  std::list<Kept>& kept = KeptFiles();
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (it->device == info.st_dev && it->inode == info.st_ino && it->size == info.st_size &&
        it->modified.tv_sec == info.st_mtim.tv_sec && it->modified.tv_nsec == info.st_mtim.tv_nsec) {
      kept.splice(kept.begin(), kept, it);
      return it->index;
    }
  }
  std::shared_ptr<RealMediaIndex> index = Open(path);
  if (!index) return nullptr;
  kept.push_front({path, info.st_dev, info.st_ino, info.st_size, info.st_mtim, index});
  if (kept.size() > kKeptFiles) kept.pop_back();
  return index;
}

std::shared_ptr<RealMediaIndex> RealMediaIndex::Open(const std::string& path) {
  FileDescriptor file(path);
  struct stat info;
  if (file.Get() < 0 || fstat(file.Get(), &info) != 0) return nullptr;
  RealMediaHeader header;
  if (!RealMediaHeader::Read(file.Get(), static_cast<uint64_t>(info.st_size), &header)) return nullptr;
  RealMediaTail tail;
  if (!RealMediaScanner(file.Get(), header).ScanTail(&tail)) return nullptr;
  // A whole file with an index of its own is served too: the demuxer needs its data chunk's packet
  // count hidden all the same.
  bool ownIndex = HasUsableIndex(file.Get(), header) && !tail.cut;
  return std::shared_ptr<RealMediaIndex>(new RealMediaIndex(path, header, tail, ownIndex));
}

RealMediaIndex::RealMediaIndex(std::string path, const RealMediaHeader& header, const RealMediaTail& tail,
                               bool ownIndex)
    : m_path(std::move(path)), m_header(header), m_tail(tail), m_ownIndex(ownIndex), m_scanning(!ownIndex) {}

void RealMediaIndex::StartScan() {
  std::lock_guard lock(m_mutex);
  if (m_scanStarted || !m_scanning) return;
  m_scanStarted = true;
  m_thread = std::thread([this] { Scan(); });
}

RealMediaIndex::~RealMediaIndex() {
  {
    std::lock_guard lock(g_holdMutex);
    m_stop = true;
  }
  g_holdChanged.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void RealMediaIndex::HoldScans(bool hold) {
  std::lock_guard lock(g_holdMutex);
  g_hold = hold;
  g_holdChanged.notify_all();
}

void RealMediaIndex::Scan() {
  {
    std::unique_lock lock(g_holdMutex);
    g_holdChanged.wait(lock, [&] { return !g_hold || m_stop; });
  }
  auto table = std::make_shared<RealMediaIndexTable>();
  bool built = false;
  if (m_tail.dataEnd <= kMaxIndexedSize) {
    FileDescriptor file(m_path);
    if (file.Get() >= 0) {
      posix_fadvise(file.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
      built = RealMediaScanner(file.Get(), m_header).ScanAll(m_tail.dataEnd, m_stop, table.get()) &&
              !table->streams.empty();
    }
  }
  if (built) JoinSimultaneousPoints(table.get());
  std::lock_guard lock(m_mutex);
  if (built) m_table = std::move(table);
  m_scanning = false;
  m_scanEnded.notify_all();
}

std::shared_ptr<const RealMediaIndexTable> RealMediaIndex::SparseTable() const {
  std::lock_guard lock(m_sparseMutex);
  if (m_probed) return m_sparse;
  m_probed = true;
  if (m_ownIndex || m_tail.dataEnd > kMaxIndexedSize) return nullptr;
  FileDescriptor file(m_path);
  if (file.Get() < 0) return nullptr;
  auto table = std::make_shared<RealMediaIndexTable>();
  uint32_t probes = std::min(kMaxProbes, m_tail.lastTimeMs / kProbeSpacingMs + 1);
  if (!RealMediaScanner(file.Get(), m_header).ScanSparse(m_tail.dataEnd, probes, table.get())) return nullptr;
  JoinSimultaneousPoints(table.get());
  m_sparse = std::move(table);
  return m_sparse;
}

std::shared_ptr<const RealMediaIndexTable> RealMediaIndex::Table() const {
  std::lock_guard lock(m_mutex);
  return m_table;
}

bool RealMediaIndex::Scanning() const {
  std::lock_guard lock(m_mutex);
  return m_scanning;
}

int RealMediaIndex::WaitsOnHeldScans() {
  std::lock_guard lock(g_holdMutex);
  return g_waitsOnHeldScans;
}

void RealMediaIndex::WaitForScan() {
  {
    std::lock_guard lock(g_holdMutex);
    if (g_hold) ++g_waitsOnHeldScans;
  }
  StartScan();
  std::unique_lock lock(m_mutex);
  m_scanEnded.wait(lock, [&] { return !m_scanning; });
}

}  // namespace dshow
