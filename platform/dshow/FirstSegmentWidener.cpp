/*
 * Holds back the first forward time segment an mpegpsdemux source pad sends and pushes it once the
 * pad's first buffer (or EOS) arrives, moved back to that buffer's timestamp when the buffer comes
 * earlier. WatchProgramStreams follows added elements to each mpegpsdemux, whose pad-added calls
 * Attach. Attach gives each pad one probe with its own PadState. A flush-stop first ends the work
 * with nothing pushed. After that, the probe removes itself.
 */
#include "platform/dshow/FirstSegmentWidener.h"

#include "platform/dshow/GstRuntime.h"

namespace dshow {

void FirstSegmentWidener::Attach(GstPad* pad) {
  gst_pad_add_probe(pad,
                    static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                                                 GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                    &FirstSegmentWidener::OnProbe, new PadState,
                    [](gpointer state) {
                      auto* padState = static_cast<PadState*>(state);
                      if (padState->held) gst_event_unref(padState->held);
                      delete padState;
                    });
}

void FirstSegmentWidener::WatchProgramStreams(GstElement* bin) {
  g_signal_connect(bin, "deep-element-added", G_CALLBACK(&FirstSegmentWidener::OnElementAdded), nullptr);
}

void FirstSegmentWidener::OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer) {
  if (!IsMadeBy(element, "mpegpsdemux")) return;
  g_signal_connect(element, "pad-added", G_CALLBACK(&FirstSegmentWidener::OnPadAdded), nullptr);
}

void FirstSegmentWidener::OnPadAdded(GstElement*, GstPad* pad, gpointer) { Attach(pad); }

GstPadProbeReturn FirstSegmentWidener::OnProbe(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
  auto* state = static_cast<PadState*>(data);
  if (state->done) return GST_PAD_PROBE_REMOVE;
  if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
    // Release pushes the segment before this buffer passes, so the buffer always follows it.
    Release(pad, state, GST_BUFFER_PTS(GST_PAD_PROBE_INFO_BUFFER(info)));
    return GST_PAD_PROBE_OK;
  }
  GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
  switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_SEGMENT: {
      const GstSegment* segment = nullptr;
      gst_event_parse_segment(event, &segment);
      // Other segments pass on unheld.
      if (segment->format != GST_FORMAT_TIME || segment->rate < 0) break;
      // A later segment replaces the held one, so only the newest goes out.
      if (state->held) gst_event_unref(state->held);
      state->held = gst_event_ref(event);
      return GST_PAD_PROBE_DROP;
    }
    case GST_EVENT_FLUSH_STOP:
      // A seek came first: its own segment begins where it asked.
      if (state->held) gst_event_unref(state->held);
      state->held = nullptr;
      state->done = true;
      break;
    case GST_EVENT_EOS:
      // With no packet seen, the segment goes out unchanged, still ahead of the EOS.
      Release(pad, state, GST_CLOCK_TIME_NONE);
      break;
    default:
      break;
  }
  return GST_PAD_PROBE_OK;
}

void FirstSegmentWidener::Release(GstPad* pad, PadState* state, GstClockTime pts) {
  state->done = true;
  GstEvent* held = state->held;
  state->held = nullptr;
  if (!held) return;
  const GstSegment* original = nullptr;
  gst_event_parse_segment(held, &original);
  GstSegment segment;
  gst_segment_copy_into(original, &segment);
  gst_event_unref(held);
  // Example: start 0.44 s, time 0.44 s, pts 0.04 s gives start 0.04 s, time 0.04 s. The time check
  // keeps the unsigned time from going below zero.
  if (GST_CLOCK_TIME_IS_VALID(pts) && pts < segment.start && segment.time >= segment.start - pts) {
    // Earlier by the same amount on both time lines: every packet keeps its stream time.
    segment.time -= segment.start - pts;
    segment.start = pts;
    segment.position = pts;
  }
  gst_pad_push_event(pad, gst_event_new_segment(&segment));
}

}  // namespace dshow
