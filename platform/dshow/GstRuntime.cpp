#include "platform/dshow/GstRuntime.h"

#include <gst/gst.h>
#include <malloc.h>

#include <mutex>

namespace dshow {
namespace {

// Streaming threads allocate and free picture-sized buffers. After the first such free glibc raises
// its threshold for serving blocks from mmap, and later buffers land in per-thread arenas that keep
// their pages: resident memory then grew by megabytes with every file opened. A fixed threshold
// returns big buffers to the system when they are freed, and two arenas bound what the rest keeps.
void KeepMediaMemoryFlat() {
  const int kMmapThresholdBytes = 128 * 1024;
  const int kArenas = 2;
  mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
  mallopt(M_ARENA_MAX, kArenas);
}

}  // namespace

bool EnsureGStreamer() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    KeepMediaMemoryFlat();
    ready = gst_init_check(nullptr, nullptr, nullptr);
  });
  return ready;
}

}  // namespace dshow
