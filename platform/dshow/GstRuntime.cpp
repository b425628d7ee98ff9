#include "platform/dshow/GstRuntime.h"

#include <gst/gst.h>
#include <malloc.h>

#include <cstring>
#include <mutex>

#include "platform/dshow/WmaDecoder.h"

namespace dshow {
namespace {

// Streaming threads allocate and free picture-sized buffers many times a second. glibc serves them
// from its arenas once the first has been freed (it raises its mmap threshold), so playing costs no
// page faults; two arenas bound what the threads keep, and ReturnFreedMediaMemory gives the freed
// pages back when a pipeline ends, so resident memory does not grow with every file opened.
void BoundMediaArenas() {
  const int kArenas = 2;
  mallopt(M_ARENA_MAX, kArenas);
}

}  // namespace

bool EnsureGStreamer() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    BoundMediaArenas();
    ready = gst_init_check(nullptr, nullptr, nullptr);
    // Decoders of our own, ranked above the plugins' for the same streams.
    if (ready) RegisterWmaDecoder();
  });
  return ready;
}

void ReturnFreedMediaMemory() { malloc_trim(0); }

bool IsDemuxer(GstElement* element) {
  GstElementFactory* factory = gst_element_get_factory(element);
  const char* klass = factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
  return klass && std::strstr(klass, "Demux");
}

bool IsMadeBy(GstElement* element, const char* factoryName) {
  GstElementFactory* factory = gst_element_get_factory(element);
  return factory && g_strcmp0(GST_OBJECT_NAME(factory), factoryName) == 0;
}

}  // namespace dshow
