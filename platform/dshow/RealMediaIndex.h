// What this layer knows about one RealMedia file: its header, where its playable data ends, and, for a
// file that lacks a usable index or was cut off, the seek points that a scan of its packet headers
// finds on a thread of its own once a preview opens the file, or coarser ones that a few probes of the
// data find at once. Shared by every source reading the same file.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/dshow/RealMediaHeader.h"
#include "platform/dshow/RealMediaScanner.h"

namespace dshow {

class RealMediaIndex {
 public:
  // The file's index, started or found; null when the file is no RealMedia.
  static std::shared_ptr<RealMediaIndex> ForFile(const std::string& path);

  ~RealMediaIndex();
  RealMediaIndex(const RealMediaIndex&) = delete;
  RealMediaIndex& operator=(const RealMediaIndex&) = delete;

  const std::string& Path() const { return m_path; }
  const RealMediaHeader& Header() const { return m_header; }
  const RealMediaTail& Tail() const { return m_tail; }
  // The file is whole and has a usable index of its own: nothing is scanned.
  bool OwnIndex() const { return m_ownIndex; }
  // The seek points; null while the scan runs and when it failed.
  std::shared_ptr<const RealMediaIndexTable> Table() const;
  // Seek points of the sound some seconds apart, found at once by probing the data at a few places:
  // for a reader that wants only the sound from one place on and should not wait for the scan. Built
  // on the first call and kept; null when the probes found none or the file keeps its own index.
  std::shared_ptr<const RealMediaIndexTable> SparseTable() const;
  // Starts the scan unless it has started or the file needs none. A preview starts it as it opens the
  // file; an extraction alone makes do with the probes' points and never pays for it.
  void StartScan();
  // Starts the scan if need be and waits until it has ended, one way or the other.
  void WaitForScan();
  // The scan has not ended: it runs, or it has not been started.
  bool Scanning() const;
  // Sources reading the file that started before its index was built (their demuxer has none).
  void AddReaderWithoutIndex(int change) { m_readersWithoutIndex += change; }
  int ReadersWithoutIndex() const { return m_readersWithoutIndex; }
  // While held, scans wait before they begin: lets tests open a file before its index exists.
  static void HoldScans(bool hold);
  // How often anything began to wait for a scan while scans were held: a test's proof that a reader
  // did without the scan, whatever the time it took.
  static int WaitsOnHeldScans();

 private:
  RealMediaIndex(std::string path, const RealMediaHeader& header, const RealMediaTail& tail, bool ownIndex);
  static std::shared_ptr<RealMediaIndex> Open(const std::string& path);
  void Scan();

  std::string m_path;
  RealMediaHeader m_header;
  RealMediaTail m_tail;
  bool m_ownIndex;
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_scanEnded;
  bool m_scanning = true;
  bool m_scanStarted = false;
  std::shared_ptr<const RealMediaIndexTable> m_table;
  mutable std::mutex m_sparseMutex;
  mutable bool m_probed = false;
  mutable std::shared_ptr<const RealMediaIndexTable> m_sparse;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_readersWithoutIndex{0};
  std::thread m_thread;
};

}  // namespace dshow
