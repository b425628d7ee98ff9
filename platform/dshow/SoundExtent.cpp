/*
 * Measures where a file's sound starts and ends by playing only that sound, as fast as it decodes.
 * Measure builds a pipeline from the extraction's SourceFilter element and a fakesink that does
 * not sync. OnPadAdded links the first raw sound pad to the sink and probes it; buffers on every
 * other pad are dropped. OnData turns each buffer's stamp into stream time: the first one is the
 * start, and the end is the latest buffer end or counted sample length. RunToEnd waits for end of
 * stream, an error, the bound, or a reader that gave up. The SoundExtent lives on Measure's stack,
 * and the pipeline is set to NULL before Measure returns.
 */
#include "platform/dshow/SoundExtent.h"

#include <gst/audio/audio.h>

#include <algorithm>

#include "platform/dshow/GstRuntime.h"
#include "platform/dshow/SourceFilter.h"

namespace dshow {

namespace {

// Longest single wait on the bus, so a reader that gave up is noticed within about 100 ms rather
// than at the bound.
constexpr GstClockTime kLook = 100 * GST_MSECOND;

}  // namespace

HRESULT SoundExtent::Measure(const std::string& uri, std::chrono::milliseconds bound, gint64* start, gint64* end) {
  // The extraction's own source: sound only, pictures never decoded.
  auto* filter = new SourceFilter(uri);
  // A failed Prepare leaves no source, and Measure reports it as VFW_E_TIMEOUT below.
  GstElement* source = SUCCEEDED(filter->Prepare()) ? filter->Element() : nullptr;
  if (source) gst_object_ref(source);
  // The reference taken above keeps the element alive after the filter, whose destructor unrefs
  // its own.
  filter->Release();
  GstElement* sink = gst_element_factory_make("fakesink", nullptr);
  if (!source || !sink) {
    if (source) gst_object_unref(source);
    // A new element is floating: it is sunk and then unreffed, so it is freed.
    if (sink) gst_object_unref(gst_object_ref_sink(sink));
    return VFW_E_TIMEOUT;
  }
  // Without sync the sink never waits on the clock, so the measure runs at decoding speed.
  g_object_set(sink, "sync", FALSE, nullptr);
  GstElement* pipeline = gst_pipeline_new("sound-extent");
  gst_bin_add_many(GST_BIN(pipeline), source, sink, nullptr);
  gst_object_unref(source);  // the bin holds it now

  SoundExtent extent(sink);
  // Until a time segment arrives, this default segment maps each stamp to itself.
  gst_segment_init(&extent.m_segment, GST_FORMAT_TIME);
  g_signal_connect(source, "pad-added", G_CALLBACK(&SoundExtent::OnPadAdded), &extent);
  if (GST_IS_BIN(source)) g_signal_connect(source, "deep-element-added", G_CALLBACK(&SoundExtent::OnElementAdded), &extent);
  bool ended = extent.RunToEnd(pipeline, bound);
  // Asked before teardown, while the demuxers are still being watched.
  const bool gaveUp = !ended && extent.m_streamless.AnyGaveUp();
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  if (gaveUp) return VFW_E_INVALID_FILE_FORMAT;
  // A negative start means no sound buffer with a valid stamp arrived.
  if (!ended || extent.m_start < 0 || extent.m_end < extent.m_start) return VFW_E_TIMEOUT;
  *start = extent.m_start;
  *end = extent.m_end;
  return S_OK;
}

bool SoundExtent::RunToEnd(GstElement* pipeline, std::chrono::milliseconds bound) {
  if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) return false;
  GstBus* bus = gst_element_get_bus(pipeline);
  const auto deadline = std::chrono::steady_clock::now() + bound;
  GstMessage* message = nullptr;
  // Looked at in short turns: between them, whether the file's reader has given up.
  while (!message && std::chrono::steady_clock::now() < deadline && !m_streamless.AnyGaveUp()) {
    // Returns null when nothing arrives within kLook, and the loop checks the deadline and the
    // readers again.
    message = gst_bus_timed_pop_filtered(bus, kLook, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  }
  gst_object_unref(bus);
  // An error message ends the wait but does not count as reaching the end.
  bool ended = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
  if (message) gst_message_unref(message);
  return ended;
}

void SoundExtent::OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer data) {
  if (IsDemuxer(element)) static_cast<SoundExtent*>(data)->m_streamless.Notice(element);
}

void SoundExtent::OnPadAdded(GstElement*, GstPad* pad, gpointer data) {
  auto* self = static_cast<SoundExtent*>(data);
  GstCaps* caps = gst_pad_get_current_caps(pad);
  bool sound = caps && !gst_caps_is_empty(caps) &&
               g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), "audio/x-raw");
  if (caps) gst_caps_unref(caps);
  GstPad* sinkPad = gst_element_get_static_pad(self->m_sink, "sink");
  // The first sound track, as the extraction takes it; anything else is thrown away.
  if (sound && !self->m_linked && gst_pad_link(pad, sinkPad) == GST_PAD_LINK_OK) {
    self->m_linked = true;
    // No destroy notify: the SoundExtent outlives the pipeline.
    gst_pad_add_probe(pad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                      &SoundExtent::OnData, self, nullptr);
  } else {
    // A dropped buffer reports success to its pusher, so an unlinked track does not stop the
    // reader with not-linked.
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, [](GstPad*, GstPadProbeInfo*, gpointer) { return GST_PAD_PROBE_DROP; },
                      nullptr, nullptr);
  }
  gst_object_unref(sinkPad);
}

GstPadProbeReturn SoundExtent::OnData(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
  auto* self = static_cast<SoundExtent*>(data);
  if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
      const GstSegment* segment = nullptr;
      gst_event_parse_segment(event, &segment);
      // Segments in other formats are ignored and the last time segment stays in use.
      if (segment->format == GST_FORMAT_TIME) gst_segment_copy_into(segment, &self->m_segment);
    }
    return GST_PAD_PROBE_OK;
  }
  GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
  GstClockTime pts = GST_BUFFER_PTS(buffer);
  if (!GST_CLOCK_TIME_IS_VALID(pts)) return GST_PAD_PROBE_OK;
  // Stream time, so a stamp of 10.5 s in a segment starting at 10 s with time 10 s gives 10.5 s.
  guint64 begin = gst_segment_to_stream_time(&self->m_segment, GST_FORMAT_TIME, pts);
  if (!GST_CLOCK_TIME_IS_VALID(begin)) return GST_PAD_PROBE_OK;
  GstClockTime duration = GST_BUFFER_DURATION(buffer);
  gint64 finish = static_cast<gint64>(begin) + (GST_CLOCK_TIME_IS_VALID(duration) ? static_cast<gint64>(duration) : 0);
  // The first buffer with a usable stamp sets the start.
  if (self->m_start < 0) self->m_start = static_cast<gint64>(begin);
  // Some demuxers stamp raw sound with timestamps far too close together (PCM in QuickTime): the
  // samples themselves tell how long the sound runs, and the later of the two ends counts.
  GstAudioInfo audio;
  GstCaps* caps = gst_pad_get_current_caps(pad);
  if (caps && gst_audio_info_from_caps(&audio, caps) && GST_AUDIO_INFO_BPF(&audio) > 0 && GST_AUDIO_INFO_RATE(&audio) > 0) {
    // For example, 17640 bytes at 4 bytes a frame and 44100 Hz is 4410 samples, which adds 100 ms.
    guint64 samples = gst_buffer_get_size(buffer) / GST_AUDIO_INFO_BPF(&audio);
    self->m_samplesTime += static_cast<gint64>(gst_util_uint64_scale(samples, GST_SECOND, GST_AUDIO_INFO_RATE(&audio)));
  }
  if (caps) gst_caps_unref(caps);
  // If three 100 ms buffers are all stamped 0, finish stays at 100 ms but start plus samples
  // reaches 300 ms, and that is kept.
  self->m_end = std::max({self->m_end, finish, self->m_start + self->m_samplesTime});
  return GST_PAD_PROBE_OK;
}

}  // namespace dshow
