#include "platform/dshow/IndexedRestart.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/dshow/RealMediaSource.h"

namespace dshow {

namespace {

constexpr auto kDemuxerTimeout = std::chrono::seconds(5);
constexpr auto kPollInterval = std::chrono::milliseconds(2);

bool IsRealMediaDemuxer(GstElement* element) {
  GstElementFactory* factory = gst_element_get_factory(element);
  return factory && std::strcmp(GST_OBJECT_NAME(factory), "rmdemux") == 0;
}

// The demuxer answers whether it can seek only once it has read its header and index.
bool Seekable(GstElement* demuxer) {
  GstQuery* query = gst_query_new_seeking(GST_FORMAT_TIME);
  gboolean seekable = FALSE;
  if (gst_element_query(demuxer, query)) gst_query_parse_seeking(query, nullptr, &seekable, nullptr, nullptr);
  gst_query_unref(query);
  return seekable;
}

}  // namespace

IndexedRestart::~IndexedRestart() {
  Replace(&m_source, nullptr);
  Replace(&m_demuxer, nullptr);
}

void IndexedRestart::Replace(GstElement** slot, GstElement* element) {
  if (element) gst_object_ref(element);
  if (*slot) gst_object_unref(*slot);
  *slot = element;
}

void IndexedRestart::Notice(GstElement* element) {
  std::lock_guard lock(m_mutex);
  if (RealMediaSource::IsSource(element)) Replace(&m_source, element);
  if (IsRealMediaDemuxer(element)) Replace(&m_demuxer, element);
}

bool IndexedRestart::Worthwhile() const {
  // Held back: on a loaded machine the restarted demuxer sometimes never shows a new picture, so a
  // preview opened before its index was built keeps replaying to the target, which is slow but
  // always lands. Files opened once the index exists seek by it from the start.
  return kRestartUnderRunningPreview && HasLateIndex();
}

bool IndexedRestart::HasLateIndex() const {
  std::lock_guard lock(m_mutex);
  return m_source && m_demuxer && RealMediaSource::IndexArrivedLate(m_source);
}

GstElement* IndexedRestart::WaitForSeekableDemuxer() const {
  auto deadline = std::chrono::steady_clock::now() + kDemuxerTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    GstElement* demuxer = nullptr;
    {
      std::lock_guard lock(m_mutex);
      if (m_demuxer) demuxer = GST_ELEMENT(gst_object_ref(m_demuxer));
    }
    if (demuxer && Seekable(demuxer)) return demuxer;
    if (demuxer) gst_object_unref(demuxer);
    std::this_thread::sleep_for(kPollInterval);
  }
  return nullptr;
}

bool IndexedRestart::Run(PipelineController& pipeline, SeekSkipper* skipper, gint64 start, gint64 stop,
                         GstState resume) {
  if (skipper) skipper->Arm(start);
  {
    // No packet may flow before the seek: its flush would race with decodebin exposing the streams.
    std::lock_guard lock(m_mutex);
    RealMediaSource::HoldNextStart(m_source);
  }
  pipeline.SetState(GST_STATE_READY);
  {
    // READY drops the demuxer with the decoders; only the new one that PAUSED plugs will do.
    std::lock_guard lock(m_mutex);
    Replace(&m_demuxer, nullptr);
  }
  pipeline.SetState(GST_STATE_PAUSED);
  bool native = false;
  if (GstElement* demuxer = WaitForSeekableDemuxer()) {
    auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    native = gst_element_send_event(demuxer, gst_event_new_seek(1.0, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, start,
                                                                stop >= 0 ? GST_SEEK_TYPE_SET : GST_SEEK_TYPE_NONE,
                                                                stop >= 0 ? stop : 0));
    gst_object_unref(demuxer);
  }
  {
    std::lock_guard lock(m_mutex);
    RealMediaSource::ReleaseHold(m_source);
  }
  if (resume == GST_STATE_PLAYING) pipeline.SetState(GST_STATE_PLAYING);
  return native;
}

}  // namespace dshow
