// A source pad linked straight to a collecting sink pad, for testing probes on the source pad
// without a pipeline. Every stream's timestamps are offset by 100 s from its stream time, as after a
// demuxer's seek, so a probe that confuses the two fails.
#pragma once

#include <gst/gst.h>

#include <vector>

namespace padtest {

struct Received {
  GstClockTime pts;
  bool discont;
  gsize size;
  GstClockTime dts = GST_CLOCK_TIME_NONE;
};

class PadPair {
 public:
  static constexpr GstClockTime kOffset = 100 * GST_SECOND;

  PadPair() {
    gst_init(nullptr, nullptr);
    m_source = gst_pad_new("src", GST_PAD_SRC);
    m_sink = gst_pad_new("sink", GST_PAD_SINK);
    g_object_set_data(G_OBJECT(m_sink), "pair", this);
    gst_pad_set_chain_function(m_sink, &PadPair::Collect);
    gst_pad_set_event_function(m_sink, &PadPair::Event);
    gst_pad_link(m_source, m_sink);
    gst_pad_set_active(m_sink, TRUE);
    gst_pad_set_active(m_source, TRUE);
  }
  ~PadPair() {
    gst_pad_set_active(m_source, FALSE);
    gst_pad_set_active(m_sink, FALSE);
    gst_object_unref(m_source);
    gst_object_unref(m_sink);
  }
  PadPair(const PadPair&) = delete;
  PadPair& operator=(const PadPair&) = delete;

  GstPad* Source() const { return m_source; }

  // `caps` (taken) describes the buffers that follow; without, they carry no format.
  void StartStream(GstCaps* caps = nullptr) {
    gst_pad_push_event(m_source, gst_event_new_stream_start("sound"));
    if (caps) gst_pad_push_event(m_source, gst_event_new_caps(caps));
    if (caps) gst_caps_unref(caps);
    GstSegment segment;
    gst_segment_init(&segment, GST_FORMAT_TIME);
    segment.start = kOffset;
    segment.time = 0;
    gst_pad_push_event(m_source, gst_event_new_segment(&segment));
  }
  // As a demuxer starts after a seek to [from, to): its segment starts and stops there, and its
  // packets start at a keyframe before it and run on past it. `caps` as for StartStream.
  void StartSeekedStream(double from, double to, GstCaps* caps = nullptr) {
    gst_pad_push_event(m_source, gst_event_new_stream_start("sound"));
    if (caps) gst_pad_push_event(m_source, gst_event_new_caps(caps));
    if (caps) gst_caps_unref(caps);
    GstSegment segment;
    gst_segment_init(&segment, GST_FORMAT_TIME);
    segment.start = kOffset + static_cast<GstClockTime>(from * GST_SECOND);
    segment.time = static_cast<GstClockTime>(from * GST_SECOND);
    segment.stop = kOffset + static_cast<GstClockTime>(to * GST_SECOND);
    gst_pad_push_event(m_source, gst_event_new_segment(&segment));
  }
  // What the push returned to its sender.
  GstFlowReturn PushAtStreamTime(double seconds, gsize size = 0) {
    GstBuffer* buffer = size ? gst_buffer_new_allocate(nullptr, size, nullptr) : gst_buffer_new();
    if (size) gst_buffer_memset(buffer, 0, 0, size);
    GST_BUFFER_PTS(buffer) = kOffset + static_cast<GstClockTime>(seconds * GST_SECOND);
    return gst_pad_push(m_source, buffer);
  }
  std::vector<double> ReceivedSeconds() const {
    std::vector<double> seconds;
    for (const Received& r : received) seconds.push_back(static_cast<double>(r.pts - kOffset) / GST_SECOND);
    return seconds;
  }

  std::vector<Received> received;
  int endsOfStream = 0;

 private:
  static PadPair* Of(GstPad* pad) { return static_cast<PadPair*>(g_object_get_data(G_OBJECT(pad), "pair")); }
  static GstFlowReturn Collect(GstPad* pad, GstObject*, GstBuffer* buffer) {
    Of(pad)->received.push_back({GST_BUFFER_PTS(buffer), GST_BUFFER_FLAG_IS_SET(buffer, GST_BUFFER_FLAG_DISCONT) != 0,
                                 gst_buffer_get_size(buffer), GST_BUFFER_DTS(buffer)});
    gst_buffer_unref(buffer);
    return GST_FLOW_OK;
  }
  static gboolean Event(GstPad* pad, GstObject*, GstEvent* event) {
    if (GST_EVENT_TYPE(event) == GST_EVENT_EOS) ++Of(pad)->endsOfStream;
    gst_event_unref(event);
    return TRUE;
  }

  GstPad* m_source = nullptr;
  GstPad* m_sink = nullptr;
};

}  // namespace padtest
