#include "platform/dshow/IndexedRestart.h"

#include <chrono>
#include <thread>

#include "platform/dshow/GstRuntime.h"

namespace dshow {

namespace {

// Reading the header, the index and one packet; past this the caller falls back to replaying.
constexpr auto kDemuxerTimeout = std::chrono::seconds(10);
constexpr auto kPollInterval = std::chrono::milliseconds(2);

bool IsRealMediaDemuxer(GstElement* element) { return IsMadeBy(element, "rmdemux"); }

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
  if (IsRealMediaDemuxer(element)) {
    Replace(&m_demuxer, element);
    // Its streams appear while it reads the header, before any packet.
    g_signal_connect(element, "pad-added", G_CALLBACK(&IndexedRestart::OnDemuxerPad), this);
  }
}

RealMediaSource::LateIndex IndexedRestart::SourceIndex() const {
  std::lock_guard lock(m_mutex);
  return m_source ? RealMediaSource::IndexState(m_source) : RealMediaSource::LateIndex::None;
}

bool IndexedRestart::Worthwhile() const {
  bool demuxer;
  {
    std::lock_guard lock(m_mutex);
    demuxer = m_demuxer != nullptr;
  }
  return demuxer && SourceIndex() == RealMediaSource::LateIndex::Arrived;
}

void IndexedRestart::OnDemuxerPad(GstElement*, GstPad* pad, gpointer data) {
  auto* self = static_cast<IndexedRestart*>(data);
  std::lock_guard lock(self->m_mutex);
  if (!self->m_muting) return;
  auto types = static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST |
                                            GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM | GST_PAD_PROBE_TYPE_EVENT_FLUSH);
  gst_pad_add_probe(pad, types, &IndexedRestart::OnDemuxerOutput, self, nullptr);
}

GstPadProbeReturn IndexedRestart::OnDemuxerOutput(GstPad*, GstPadProbeInfo* info, gpointer data) {
  auto* self = static_cast<IndexedRestart*>(data);
  std::lock_guard lock(self->m_mutex);
  if (!self->m_muting) return GST_PAD_PROBE_REMOVE;
  if (GST_PAD_PROBE_INFO_TYPE(info) & (GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST)) {
    // Nothing before the target may reach a decoder: decodebin would hand the streams on while the
    // seek flushes them, and the sinks would preroll on the file's first frame.
    self->m_packetParsed = true;
    return GST_PAD_PROBE_DROP;
  }
  switch (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info))) {
    case GST_EVENT_FLUSH_STOP:
      return GST_PAD_PROBE_REMOVE;  // the seek has begun: what follows is the target's
    case GST_EVENT_EOS:
      return GST_PAD_PROBE_DROP;  // a short file read to its end before the seek would preroll on it
    default:
      return GST_PAD_PROBE_OK;
  }
}

void IndexedRestart::SetMuting(bool muting) {
  std::lock_guard lock(m_mutex);
  m_muting = muting;
  m_packetParsed = false;
}

GstElement* IndexedRestart::WaitForDemuxerReady() const {
  // rmdemux counts its timestamps from the first packet it parses: a seek that reached it earlier
  // would make the target its time zero, and every frame would then fall before the segment.
  auto deadline = std::chrono::steady_clock::now() + kDemuxerTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    GstElement* demuxer = nullptr;
    {
      std::lock_guard lock(m_mutex);
      if (m_demuxer && m_packetParsed) demuxer = GST_ELEMENT(gst_object_ref(m_demuxer));
    }
    if (demuxer) {
      if (Seekable(demuxer)) return demuxer;
      gst_object_unref(demuxer);
      return nullptr;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return nullptr;
}

bool IndexedRestart::SeekDemuxer(gint64 start, gint64 stop) {
  GstElement* demuxer = WaitForDemuxerReady();
  if (!demuxer) return false;
  auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
  bool sent = gst_element_send_event(demuxer, gst_event_new_seek(1.0, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, start,
                                                                 stop >= 0 ? GST_SEEK_TYPE_SET : GST_SEEK_TYPE_NONE,
                                                                 stop >= 0 ? stop : 0));
  gst_object_unref(demuxer);
  return sent;
}

bool IndexedRestart::Run(PipelineController& pipeline, gint64 start, gint64 stop, GstState resume,
                         uint64_t* prerolls) {
  pipeline.SetState(GST_STATE_READY);
  // A preroll still pending from before (a pause just asked for) was cancelled by READY: the next
  // one is the restarted pipeline's.
  *prerolls = pipeline.PrerollCount();
  {
    // READY drops the demuxer with the decoders; only the new one that PAUSED plugs will do.
    std::lock_guard lock(m_mutex);
    Replace(&m_demuxer, nullptr);
  }
  SetMuting(true);
  pipeline.SetState(GST_STATE_PAUSED);
  bool native = SeekDemuxer(start, stop);
  SetMuting(false);
  if (native && resume == GST_STATE_PLAYING) pipeline.SetState(GST_STATE_PLAYING);
  return native;
}

}  // namespace dshow
