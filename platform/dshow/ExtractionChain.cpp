#include "platform/dshow/ExtractionChain.h"

#include <gst/tag/tag.h>

#include <string>

#include "platform/dshow/FirstSegmentWidener.h"
#include "platform/dshow/GstRuntime.h"
#include "platform/dshow/SampleCountStamps.h"

namespace dshow {

namespace {

// Generous: preroll only needs the first encoded frame, but a slow disk must not fail a build.
constexpr std::chrono::seconds kPrerollTimeout{30};

bool HasMediaType(GstPad* pad, const char* prefix) {
  GstCaps* caps = gst_pad_get_current_caps(pad);
  if (!caps) caps = gst_pad_query_caps(pad, nullptr);
  bool matches = caps && !gst_caps_is_empty(caps) && !gst_caps_is_any(caps) &&
                 g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), prefix);
  if (caps) gst_caps_unref(caps);
  return matches;
}

// The source file's name without its extension, for an MP3 whose source names no title.
std::string TitleFromUri(const char* uri) {
  gchar* path = uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr;
  if (!path) return "";
  gchar* shown = g_filename_display_basename(path);
  std::string title(shown);
  g_free(shown);
  g_free(path);
  size_t dot = title.rfind('.');
  if (dot != std::string::npos && dot > 0) title.erase(dot);
  return title;
}

void GiveDefaultTitle(GstElement* source, GstElement* encoder) {
  GstElement* setter = GST_IS_BIN(encoder) ? gst_bin_get_by_interface(GST_BIN(encoder), GST_TYPE_TAG_SETTER)
                       : GST_IS_TAG_SETTER(encoder) ? GST_ELEMENT(gst_object_ref(encoder))
                                                    : nullptr;
  if (!setter) return;
  gchar* uri = nullptr;
  if (g_object_class_find_property(G_OBJECT_GET_CLASS(source), "uri")) g_object_get(source, "uri", &uri, nullptr);
  std::string title = TitleFromUri(uri);
  g_free(uri);
  if (!title.empty()) gst_tag_setter_add_tags(GST_TAG_SETTER(setter), GST_TAG_MERGE_REPLACE, GST_TAG_TITLE, title.c_str(), nullptr);
  gst_object_unref(setter);
}

}  // namespace

ExtractionChain::~ExtractionChain() {
  if (m_encoderInput) gst_object_unref(m_encoderInput);
}

HRESULT ExtractionChain::Connect(GstElement* source, GstElement* encoder, GstElement* sink) {
  GstElement* pipeline = gst_pipeline_new("extraction");
  gst_bin_add_many(GST_BIN(pipeline), source, encoder, sink, nullptr);
  if (!gst_element_link(encoder, sink)) {
    gst_object_unref(gst_object_ref_sink(pipeline));
    return VFW_E_CANNOT_RENDER;
  }
  m_encoderInput = gst_element_get_static_pad(encoder, "sink");
  GiveDefaultTitle(source, encoder);
  g_signal_connect(source, "pad-added", G_CALLBACK(&ExtractionChain::OnPadAdded), this);
  g_signal_connect(source, "pad-removed", G_CALLBACK(&ExtractionChain::OnPadRemoved), this);
  g_signal_connect(source, "no-more-pads", G_CALLBACK(&ExtractionChain::OnNoMorePads), this);
  g_signal_connect(source, "deep-element-added", G_CALLBACK(&ExtractionChain::OnElementAdded), this);
  m_positioner.Watch(pipeline);
  m_pipeline.Adopt(pipeline, StreamingThreads::kBatch);
  // A reader that gave up on a damaged header never prerolls: that is seen while waiting.
  return m_pipeline.Preroll(kPrerollTimeout, [this] { return m_streamless.AnyGaveUp(); });
}

bool ExtractionChain::IsDecodedSound(GstPad* pad) { return HasMediaType(pad, "audio/x-raw"); }

void ExtractionChain::DropEverything(GstPad* pad) {
  // Pictures, subtitles and further sound tracks are dropped undecoded, before the pad would find
  // it has no peer: some demuxers (rmdemux) stop altogether when a stream is not linked.
  gst_pad_add_probe(pad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                    [](GstPad*, GstPadProbeInfo*, gpointer) { return GST_PAD_PROBE_DROP; }, nullptr, nullptr);
}

void ExtractionChain::OnPadAdded(GstElement*, GstPad* pad, gpointer data) {
  auto* self = static_cast<ExtractionChain*>(data);
  std::lock_guard lock(self->m_mutex);
  if (self->m_linked || !IsDecodedSound(pad)) {
    DropEverything(pad);
    return;
  }
  self->m_clipper.Attach(pad);
  if (gst_pad_link(pad, self->m_encoderInput) == GST_PAD_LINK_OK) {
    self->m_linked = pad;
    self->m_dropper.SetOpen(true);
  } else {
    self->m_pipeline.Fail(VFW_E_CANNOT_RENDER);
  }
}

void ExtractionChain::OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer data) {
  if (!IsDemuxer(element)) return;
  static_cast<ExtractionChain*>(data)->m_streamless.Notice(element);
  g_signal_connect(element, "pad-added", G_CALLBACK(&ExtractionChain::OnDemuxerPad), data);
}

void ExtractionChain::OnDemuxerPad(GstElement* demuxer, GstPad* pad, gpointer data) {
  auto* self = static_cast<ExtractionChain*>(data);
  self->m_lengths.Watch(pad);
  if (HasMediaType(pad, "audio/")) {
    if (IsMadeBy(demuxer, "mpegpsdemux")) FirstSegmentWidener::Attach(pad);
    // Ahead of the dropper, which judges the packets by their times.
    if (IsMadeBy(demuxer, "qtdemux") && HasMediaType(pad, "audio/x-raw")) {
      Positioner* positioner = &self->m_positioner;
      positioner->AwaitStampJudgement();
      SampleCountStamps::AttachWhereStill(pad, [positioner](bool still) { positioner->JudgeStamps(still); });
    }
    self->m_dropper.Attach(pad);
  } else if (HasMediaType(pad, "video/")) {
    // Pictures are thrown away undecoded anyway; dropping them here spares decodebin's queue.
    gst_pad_add_probe(pad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                      &ExtractionChain::OnPicturePacket, self, nullptr);
  }
}

GstPadProbeReturn ExtractionChain::OnPicturePacket(GstPad*, GstPadProbeInfo* info, gpointer data) {
  auto* self = static_cast<ExtractionChain*>(data);
  // Once the sound has passed the range, the pictures' stream ends too, so that the demuxer stops.
  return self->m_dropper.PastRange() ? AnswerEndOfStream(info) : GST_PAD_PROBE_DROP;
}

void ExtractionChain::OnPadRemoved(GstElement*, GstPad* pad, gpointer data) {
  auto* self = static_cast<ExtractionChain*>(data);
  std::lock_guard lock(self->m_mutex);
  if (self->m_linked != pad) return;
  self->m_linked = nullptr;
  self->m_dropper.SetOpen(false);
}

void ExtractionChain::OnNoMorePads(GstElement*, gpointer data) {
  auto* self = static_cast<ExtractionChain*>(data);
  std::lock_guard lock(self->m_mutex);
  // No sound track that could be decoded: nothing would ever reach the sink.
  if (!self->m_linked) self->m_pipeline.Fail(VFW_E_CANNOT_RENDER);
}

}  // namespace dshow
