// A sound output for preview tests that tells what the player would play first: once installed, the
// player's automatic sound output chooses it before any device. It plays nothing, keeps time with the
// clock as a device does, and remembers the stream time of the first sound it held when it last
// prerolled (after the file was opened or a seek), which is the sound heard first on Run.
#pragma once

#include <gst/base/gstbasesink.h>
#include <gst/gst.h>

#include <algorithm>
#include <atomic>

namespace soundtest {

class RecordingAudioSink {
 public:
  // From now on, in this process, every player's automatic sound output is one of these.
  static void Install() {
    gst_init(nullptr, nullptr);
    static const bool registered =
        gst_element_register(nullptr, "velmorarecordingaudiosink", GST_RANK_PRIMARY + 100, Type()) == TRUE;
    (void)registered;
  }

  // Stream time in ns of the first sound held at the last preroll; -1 before one.
  static gint64 FirstSoundAtPreroll() { return Latest().load(); }
  // Forgets it, so that a step that causes no preroll is seen as such.
  static void Forget() { Latest() = -1; }

 private:
  static std::atomic<gint64>& Latest() {
    static std::atomic<gint64> latest{-1};
    return latest;
  }

  static GType Type() {
    static const GType type = g_type_register_static_simple(
        GST_TYPE_BASE_SINK, "VelmoraRecordingAudioSink", sizeof(GstBaseSinkClass), &RecordingAudioSink::ClassInit,
        sizeof(GstBaseSink), nullptr, static_cast<GTypeFlags>(0));
    return type;
  }

  static void ClassInit(gpointer klass, gpointer) {
    static GstStaticPadTemplate sinkTemplate =
        GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS("audio/x-raw"));
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_set_static_metadata(element, "Recording sound output", "Sink/Audio",
                                          "Remembers the first sound it holds after each preroll", "Velmora tests");
    gst_element_class_add_static_pad_template(element, &sinkTemplate);
    GST_BASE_SINK_CLASS(klass)->preroll = &RecordingAudioSink::Preroll;
  }

  static GstFlowReturn Preroll(GstBaseSink* sink, GstBuffer* buffer) {
    // A buffer may begin before the segment; what lies before it is not played.
    GstClockTime start = GST_BUFFER_PTS(buffer);
    if (GST_CLOCK_TIME_IS_VALID(start)) {
      start = std::max<GstClockTime>(start, sink->segment.start);
      Latest() = static_cast<gint64>(gst_segment_to_stream_time(&sink->segment, GST_FORMAT_TIME, start));
    }
    return GST_FLOW_OK;
  }
};

}  // namespace soundtest
