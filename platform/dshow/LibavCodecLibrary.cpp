/*
 * Loads libavcodec at run time with dlopen and fills a table of function pointers by name. Get
 * loads it once per process under std::call_once and gives every caller the same table, or null
 * when the library or any function was not found.
 */
#include "platform/dshow/LibavCodecLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace dshow {

namespace {

// The two macros expand the major version before turning it into a string, giving for example
// "libavcodec.so.59" for version 59.
#define LIBAV_STRING(x) #x
#define LIBAV_SONAME(major) "libavcodec.so." LIBAV_STRING(major)

template <typename Function>
bool Find(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  // False when the library has no symbol by that name.
  return *function != nullptr;
}

// The libavutil functions come through libavcodec's handle, which searches its dependencies too.
bool Load(LibavCodecLibrary* av) {
  void* library = dlopen(LIBAV_SONAME(LIBAVCODEC_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
  if (!library) return false;
  // The chain of && stops at the first function not found, and Get then returns null.
  const bool complete = Find(library, "avcodec_find_decoder_by_name", &av->find_decoder_by_name) &&
                        Find(library, "avcodec_alloc_context3", &av->alloc_context3) &&
                        Find(library, "avcodec_free_context", &av->free_context) &&
                        Find(library, "avcodec_open2", &av->open2) &&
                        Find(library, "avcodec_send_packet", &av->send_packet) &&
                        Find(library, "avcodec_receive_frame", &av->receive_frame) &&
                        Find(library, "avcodec_flush_buffers", &av->flush_buffers) &&
                        Find(library, "av_packet_alloc", &av->packet_alloc) &&
                        Find(library, "av_packet_free", &av->packet_free) &&
                        Find(library, "av_frame_alloc", &av->frame_alloc) &&
                        Find(library, "av_frame_free", &av->frame_free) &&
                        Find(library, "av_mallocz", &av->mallocz) &&
                        Find(library, "av_channel_layout_default", &av->channel_layout_default);
  // Kept open for the life of the process, as the decoders made from it may be.
  return complete;
}

}  // namespace

const LibavCodecLibrary* LibavCodecLibrary::Get() {
  static std::once_flag once;
  static LibavCodecLibrary library;
  static bool loaded = false;
  // Concurrent first calls wait for the single Load. A failed load is never retried, so later
  // calls also return null.
  std::call_once(once, [] { loaded = Load(&library); });
  return loaded ? &library : nullptr;
}

}  // namespace dshow
