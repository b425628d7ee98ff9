#include "platform/dshow/SampleCountStamps.h"

#include <gst/audio/audio.h>

#include <utility>

namespace dshow {

struct SampleCountStamps::Count {
  GstClockTime start = 0;  // the segment's start
  guint64 frames = 0;      // sent since then
  // Whether every piece is stamped; else only if the pad's first two pieces stood still.
  bool always = true;
  bool judged = false;
  bool still = false;
  GstClockTime firstTime = GST_CLOCK_TIME_NONE;  // the first piece's own
  std::function<void(bool still)> onJudged;
};

void SampleCountStamps::Attach(GstElement* element) {
  GST_OBJECT_LOCK(element);
  for (GList* pad = element->srcpads; pad; pad = pad->next) Watch(GST_PAD(pad->data), new Count);
  GST_OBJECT_UNLOCK(element);
  g_signal_connect(element, "pad-added", G_CALLBACK(&SampleCountStamps::OnPadAdded), nullptr);
}

void SampleCountStamps::AttachWhereStill(GstPad* pad, std::function<void(bool still)> onJudged) {
  auto* count = new Count;
  count->always = false;
  count->onJudged = std::move(onJudged);
  Watch(pad, count);
}

void SampleCountStamps::OnPadAdded(GstElement*, GstPad* pad, gpointer) {
  if (GST_PAD_IS_SRC(pad)) Watch(pad, new Count);
}

void SampleCountStamps::Watch(GstPad* pad, Count* count) {
  auto type = static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM);
  gst_pad_add_probe(pad, type, &SampleCountStamps::OnData, count,
                    [](gpointer data) { delete static_cast<Count*>(data); });
}

bool SampleCountStamps::Restamps(Count& count, GstBuffer* buffer) {
  if (count.always || count.still) return true;
  if (count.judged) return false;
  const GstClockTime time = GST_BUFFER_PTS(buffer);
  if (count.frames == 0) {
    count.firstTime = time;
    return false;
  }
  count.judged = true;
  count.still = GST_CLOCK_TIME_IS_VALID(time) && time == count.firstTime;
  if (count.onJudged) count.onJudged(count.still);
  return count.still;
}

bool SampleCountStamps::FrameSize(GstPad* pad, gint* rate, gint* frameSize) {
  GstCaps* caps = gst_pad_get_current_caps(pad);
  if (!caps) return false;
  GstAudioInfo audio;
  const GstStructure* format = gst_caps_get_structure(caps, 0);
  gint channels = 0;
  if (gst_structure_has_name(format, "audio/x-mulaw") || gst_structure_has_name(format, "audio/x-alaw")) {
    // A byte a sample.
    gst_structure_get_int(format, "rate", rate);
    gst_structure_get_int(format, "channels", &channels);
    *frameSize = channels;
  } else if (gst_audio_info_from_caps(&audio, caps)) {
    *rate = audio.rate;
    *frameSize = audio.bpf;
  }
  gst_caps_unref(caps);
  return *rate > 0 && *frameSize > 0;
}

GstPadProbeReturn SampleCountStamps::OnData(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
  auto* count = static_cast<Count*>(data);
  if (info->type & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
      const GstSegment* segment = nullptr;
      gst_event_parse_segment(event, &segment);
      count->start = segment->format == GST_FORMAT_TIME ? segment->start : 0;
      count->frames = 0;
    }
    return GST_PAD_PROBE_OK;
  }
  gint rate = 0;
  gint frameSize = 0;
  // Coded sound (ADPCM) has no fixed frame size: its stamps are left alone.
  if (!FrameSize(pad, &rate, &frameSize)) return GST_PAD_PROBE_OK;
  GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
  const guint64 frames = gst_buffer_get_size(buffer) / static_cast<guint>(frameSize);
  if (Restamps(*count, buffer)) {
    buffer = gst_buffer_make_writable(buffer);
    // Raw sound is shown in the order it is sent: its decoding time is its showing time, and both
    // have to be right for whatever judges a piece by either.
    GST_BUFFER_PTS(buffer) = count->start + gst_util_uint64_scale_int(count->frames, GST_SECOND, rate);
    GST_BUFFER_DTS(buffer) = GST_BUFFER_PTS(buffer);
    GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale_int(frames, GST_SECOND, rate);
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
  }
  count->frames += frames;
  return GST_PAD_PROBE_OK;
}

}  // namespace dshow
