#include "platform/dshow/PacketDropper.h"

namespace dshow {

void PacketDropper::Attach(GstPad* pad) {
  // The pad's state lives exactly as long as its probe.
  gst_pad_add_probe(pad,
                    static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                                                 GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                    &PacketDropper::OnProbe, new PadState{this},
                    [](gpointer state) { delete static_cast<PadState*>(state); });
}

GstPadProbeReturn PacketDropper::OnProbe(GstPad*, GstPadProbeInfo* info, gpointer data) {
  auto* state = static_cast<PadState*>(data);
  if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) return state->owner->OnBuffer(*state, info);
  GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
  if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
    const GstSegment* segment = nullptr;
    gst_event_parse_segment(event, &segment);
    gst_segment_copy_into(segment, &state->segment);
    state->hasSegment = segment->format == GST_FORMAT_TIME;
  } else if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) {
    state->dropped = false;
    state->owner->m_pastRange = false;
  }
  return GST_PAD_PROBE_OK;
}

PacketDropper::Place PacketDropper::PlaceOf(const PadState& state, GstClockTime timestamp) {
  if (!m_open || !state.hasSegment || !GST_CLOCK_TIME_IS_VALID(timestamp)) return Place::Inside;
  gint64 start = 0;
  gint64 stop = -1;
  if (!m_clipper.Range(&start, &stop)) return Place::Inside;
  // After a seek the demuxer starts at a keyframe before the segment and runs past its stop: the
  // plain conversion knows no stream time out there, which is just where packets are to be dropped.
  guint64 streamTime = 0;
  int sign = gst_segment_to_stream_time_full(&state.segment, GST_FORMAT_TIME, timestamp, &streamTime);
  if (sign == 0) return Place::Inside;
  gint64 time = sign > 0 ? static_cast<gint64>(streamTime) : -static_cast<gint64>(streamTime);
  if (time < start - kMargin) return Place::Before;
  return stop >= 0 && time > stop + kMargin ? Place::After : Place::Inside;
}

GstPadProbeReturn PacketDropper::OnBuffer(PadState& state, GstPadProbeInfo* info) {
  GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
  Place place = PlaceOf(state, GST_BUFFER_DTS_OR_PTS(buffer));
  if (place != Place::Inside) state.dropped = true;
  if (place == Place::Before) return GST_PAD_PROBE_DROP;
  if (place == Place::After) {
    m_pastRange = true;
    return AnswerEndOfStream(info);
  }
  if (state.dropped) {
    // The decoder must resynchronise instead of joining this packet to the last one it saw.
    state.dropped = false;
    buffer = gst_buffer_make_writable(buffer);
    GST_BUFFER_FLAG_SET(buffer, GST_BUFFER_FLAG_DISCONT);
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
  }
  return GST_PAD_PROBE_OK;
}

GstPadProbeReturn AnswerEndOfStream(GstPadProbeInfo* info) {
  gst_mini_object_unref(GST_MINI_OBJECT_CAST(GST_PAD_PROBE_INFO_DATA(info)));
  GST_PAD_PROBE_INFO_DATA(info) = nullptr;
  GST_PAD_PROBE_INFO_FLOW_RETURN(info) = GST_FLOW_EOS;
  return GST_PAD_PROBE_HANDLED;
}

}  // namespace dshow
