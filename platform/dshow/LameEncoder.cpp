#include "platform/dshow/LameEncoder.h"

#include <gst/audio/audio.h>
#include <gst/gst.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/dshow/GstRuntime.h"
#include "platform/dshow/LameSession.h"
#include "platform/dshow/ParallelLameEncoder.h"
#include "platform/dshow/Mp3Tags.h"

namespace dshow {

namespace {

enum Property : guint { kPropBitrate = 1, kPropQuality, kPropJointStereo, kPropAverage };

// The streaming thread's state; the element's settings are read from it under the object lock.
struct EncoderStream {
  ParallelLameEncoder session;
  LameSession::Settings settings;
  bool segmentSent = false;
  // Sound has gone in since the last start or flush...
  bool fed = false;
  // ...and the tag has gone out, with the first MP3 bytes: a file being written holds sound as soon
  // as it holds anything, whenever the run is stopped.
  bool started = false;
  // Where LAME's first frame lies in the output: just after the tag.
  guint64 infoOffset = 0;
  // Bytes pushed since the last start; the offset of the next buffer.
  guint64 written = 0;
  GstTagList* sourceTags = nullptr;
  std::vector<unsigned char> bytes;
};

struct LameFloatEnc {
  GstElement parent;
  GstPad* sinkpad;
  GstPad* srcpad;
  LameSession::Settings* settings;  // under the object lock
  EncoderStream* stream;            // streaming thread (and state changes once it has stopped)
};

struct LameFloatEncClass {
  GstElementClass parent_class;
};

GType lame_float_enc_get_type();
G_DEFINE_TYPE_WITH_CODE(LameFloatEnc, lame_float_enc, GST_TYPE_ELEMENT, G_IMPLEMENT_INTERFACE(GST_TYPE_TAG_SETTER, nullptr))

LameFloatEnc* Self(gpointer object) { return reinterpret_cast<LameFloatEnc*>(object); }

GstStaticPadTemplate sink_template =
    GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS,
                            GST_STATIC_CAPS("audio/x-raw, format=(string)" GST_AUDIO_NE(F32) ", layout=(string)interleaved, "
                                            "rate=(int){ 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000 }, "
                                            "channels=(int)[ 1, 2 ]"));

GstStaticPadTemplate src_template = GST_STATIC_PAD_TEMPLATE(
    "src", GST_PAD_SRC, GST_PAD_ALWAYS,
    GST_STATIC_CAPS("audio/mpeg, mpegversion=(int)1, layer=(int)3, "
                    "rate=(int){ 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000 }, channels=(int)[ 1, 2 ]"));

LameSession::Settings CurrentSettings(LameFloatEnc* self) {
  GST_OBJECT_LOCK(self);
  LameSession::Settings settings = *self->settings;
  GST_OBJECT_UNLOCK(self);
  return settings;
}

// Back to the state before any data: a new LAME run for the same format, and a new header.
void Restart(LameFloatEnc* self) {
  EncoderStream& s = *self->stream;
  const int rate = s.session.Rate();
  const int channels = s.session.Channels();
  s.session.Close();
  if (rate > 0) s.session.Open(rate, channels, s.settings);
  s.segmentSent = false;
  s.started = false;
  s.infoOffset = 0;
  s.written = 0;
  s.fed = false;
}

void Reset(LameFloatEnc* self) {
  EncoderStream& s = *self->stream;
  s.session.Close();
  Restart(self);
  if (s.sourceTags) gst_tag_list_unref(s.sourceTags);
  s.sourceTags = nullptr;
}

// The file sink writes each buffer at the position of the byte segment before it.
void SendByteSegment(LameFloatEnc* self, guint64 start) {
  GstSegment segment;
  gst_segment_init(&segment, GST_FORMAT_BYTES);
  segment.start = start;
  segment.position = start;
  gst_pad_push_event(self->srcpad, gst_event_new_segment(&segment));
}

void EnsureSegment(LameFloatEnc* self) {
  if (self->stream->segmentSent) return;
  SendByteSegment(self, 0);
  self->stream->segmentSent = true;
}

GstFlowReturn PushAt(LameFloatEnc* self, guint64 offset, const unsigned char* data, size_t size) {
  if (size == 0) return GST_FLOW_OK;
  GstBuffer* buffer = gst_buffer_new_memdup(data, size);
  GST_BUFFER_OFFSET(buffer) = offset;
  GST_BUFFER_OFFSET_END(buffer) = offset + size;
  return gst_pad_push(self->srcpad, buffer);
}

GstFlowReturn PushTag(LameFloatEnc* self) {
  EncoderStream& s = *self->stream;
  GstTagList* tags = ChooseMp3Tags(s.sourceTags, gst_tag_setter_get_tag_list(GST_TAG_SETTER(self)),
                                   EncoderSoftwareName());
  GstBuffer* tag = RenderId3v2Tag(tags);
  gst_tag_list_unref(tags);
  if (!tag) return GST_FLOW_OK;
  const gsize size = gst_buffer_get_size(tag);
  GST_BUFFER_OFFSET(tag) = 0;
  GST_BUFFER_OFFSET_END(tag) = size;
  s.written = size;
  s.infoOffset = size;
  return gst_pad_push(self->srcpad, tag);
}

// The stream's first data: the segment, then the tag; LAME's empty Info frame follows in its output.
GstFlowReturn Start(LameFloatEnc* self) {
  EnsureSegment(self);
  self->stream->started = true;
  return PushTag(self);
}

GstFlowReturn PushBytes(LameFloatEnc* self) {
  EncoderStream& s = *self->stream;
  if (s.bytes.empty()) return GST_FLOW_OK;
  if (!s.started) {
    GstFlowReturn started = Start(self);
    if (started != GST_FLOW_OK) return started;
  }
  GstFlowReturn ret = PushAt(self, s.written, s.bytes.data(), s.bytes.size());
  s.written += s.bytes.size();
  s.bytes.clear();
  return ret;
}

// The encodings come some seconds of sound at a time, and until the first the sink would wait to
// preroll, holding up the pipeline's start: an empty buffer lets it preroll without a byte written.
GstFlowReturn AnnounceStream(LameFloatEnc* self) {
  EnsureSegment(self);
  GstBuffer* empty = gst_buffer_new();
  GST_BUFFER_OFFSET(empty) = 0;
  GST_BUFFER_OFFSET_END(empty) = 0;
  return gst_pad_push(self->srcpad, empty);
}

// Puts the final Info frame over LAME's empty one, which lies just after the tag.
void RewriteInfoFrame(LameFloatEnc* self) {
  EncoderStream& s = *self->stream;
  std::vector<unsigned char> info = s.session.InfoFrame();
  if (info.empty()) return;
  SendByteSegment(self, s.infoOffset);
  if (PushAt(self, s.infoOffset, info.data(), info.size()) != GST_FLOW_OK) {
    GST_ELEMENT_WARNING(self, RESOURCE, SEEK, (nullptr), ("the MP3's Info frame could not be rewritten"));
  }
}

void FinishStream(LameFloatEnc* self) {
  EncoderStream& s = *self->stream;
  // Nothing went in: no file content at all, so an empty range stays recognisable.
  if (!s.session.IsOpen() || !s.fed) return;
  if (!s.session.Finish(&s.bytes)) {
    GST_ELEMENT_WARNING(self, STREAM, ENCODE, (nullptr), ("LAME failed to encode the last frames"));
  }
  if (PushBytes(self) == GST_FLOW_OK) RewriteInfoFrame(self);
}

gboolean SetFormat(LameFloatEnc* self, GstCaps* caps) {
  EncoderStream& s = *self->stream;
  GstAudioInfo info;
  if (!gst_audio_info_from_caps(&info, caps)) return FALSE;
  const int rate = GST_AUDIO_INFO_RATE(&info);
  const int channels = GST_AUDIO_INFO_CHANNELS(&info);
  if (s.session.IsOpen() && s.session.Rate() == rate && s.session.Channels() == channels) return TRUE;
  // LAME cannot change its format in the middle of a stream.
  if (s.fed) return FALSE;
  s.settings = CurrentSettings(self);
  if (!s.session.Open(rate, channels, s.settings)) {
    GST_ELEMENT_ERROR(self, LIBRARY, SETTINGS, (nullptr), ("LAME refused %d Hz, %d channels", rate, channels));
    return FALSE;
  }
  GstCaps* out = gst_caps_new_simple("audio/mpeg", "mpegversion", G_TYPE_INT, 1, "layer", G_TYPE_INT, 3, "rate",
                                     G_TYPE_INT, rate, "channels", G_TYPE_INT, channels, nullptr);
  gboolean set = gst_pad_set_caps(self->srcpad, out);
  gst_caps_unref(out);
  return set;
}

void KeepTags(LameFloatEnc* self, GstEvent* event) {
  EncoderStream& s = *self->stream;
  GstTagList* tags = nullptr;
  gst_event_parse_tag(event, &tags);
  if (!s.sourceTags) {
    s.sourceTags = gst_tag_list_copy(tags);
  } else {
    gst_tag_list_insert(s.sourceTags, tags, GST_TAG_MERGE_REPLACE);
  }
}

gboolean SinkEvent(GstPad* pad, GstObject* parent, GstEvent* event) {
  LameFloatEnc* self = Self(parent);
  switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_CAPS: {
      GstCaps* caps = nullptr;
      gst_event_parse_caps(event, &caps);
      gboolean ok = SetFormat(self, caps);
      gst_event_unref(event);
      return ok;
    }
    case GST_EVENT_SEGMENT:
      // Time segments mean nothing to a file: the byte segments are the encoder's own.
      gst_event_unref(event);
      return TRUE;
    case GST_EVENT_TAG:
      // They go into the ID3 tag; a tag that arrives after the first data is too late for it.
      KeepTags(self, event);
      gst_event_unref(event);
      return TRUE;
    case GST_EVENT_GAP:
      // The sink may preroll on a gap; it needs the segment first (and the caps before that).
      if (gst_pad_has_current_caps(self->srcpad)) EnsureSegment(self);
      break;
    case GST_EVENT_FLUSH_STOP:
      Restart(self);
      break;
    case GST_EVENT_EOS:
      FinishStream(self);
      break;
    default:
      break;
  }
  return gst_pad_event_default(pad, parent, event);
}

GstFlowReturn Chain(GstPad*, GstObject* parent, GstBuffer* buffer) {
  LameFloatEnc* self = Self(parent);
  EncoderStream& s = *self->stream;
  if (!s.session.IsOpen()) {
    gst_buffer_unref(buffer);
    return GST_FLOW_NOT_NEGOTIATED;
  }
  GstFlowReturn ret = s.fed ? GST_FLOW_OK : AnnounceStream(self);
  s.fed = true;
  GstMapInfo map;
  if (ret == GST_FLOW_OK && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
    const size_t frames = map.size / (sizeof(float) * static_cast<size_t>(s.session.Channels()));
    if (!s.session.Encode(reinterpret_cast<const float*>(map.data), frames, &s.bytes)) {
      GST_ELEMENT_ERROR(self, STREAM, ENCODE, (nullptr), ("LAME failed to encode"));
      ret = GST_FLOW_ERROR;
    }
    gst_buffer_unmap(buffer, &map);
  }
  gst_buffer_unref(buffer);
  return ret == GST_FLOW_OK ? PushBytes(self) : ret;
}

GstStateChangeReturn ChangeState(GstElement* element, GstStateChange transition) {
  GstStateChangeReturn ret = GST_ELEMENT_CLASS(lame_float_enc_parent_class)->change_state(element, transition);
  // The streaming thread has stopped once the pads are deactivated.
  if (transition == GST_STATE_CHANGE_PAUSED_TO_READY) Reset(Self(element));
  return ret;
}

void SetProperty(GObject* object, guint id, const GValue* value, GParamSpec* spec) {
  LameFloatEnc* self = Self(object);
  GST_OBJECT_LOCK(self);
  switch (id) {
    case kPropBitrate:
      self->settings->kbps = static_cast<int>(g_value_get_uint(value));
      break;
    case kPropQuality:
      self->settings->quality = g_value_get_int(value);
      break;
    case kPropJointStereo:
      self->settings->jointStereo = g_value_get_boolean(value);
      break;
    case kPropAverage:
      self->settings->average = g_value_get_boolean(value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, spec);
      break;
  }
  GST_OBJECT_UNLOCK(self);
}

void GetProperty(GObject* object, guint id, GValue* value, GParamSpec* spec) {
  LameFloatEnc* self = Self(object);
  GST_OBJECT_LOCK(self);
  switch (id) {
    case kPropBitrate:
      g_value_set_uint(value, static_cast<guint>(self->settings->kbps));
      break;
    case kPropQuality:
      g_value_set_int(value, self->settings->quality);
      break;
    case kPropJointStereo:
      g_value_set_boolean(value, self->settings->jointStereo);
      break;
    case kPropAverage:
      g_value_set_boolean(value, self->settings->average);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, spec);
      break;
  }
  GST_OBJECT_UNLOCK(self);
}

void Finalize(GObject* object) {
  LameFloatEnc* self = Self(object);
  Reset(self);
  delete self->stream;
  delete self->settings;
  G_OBJECT_CLASS(lame_float_enc_parent_class)->finalize(object);
}

void lame_float_enc_class_init(LameFloatEncClass* klass) {
  GObjectClass* object_class = G_OBJECT_CLASS(klass);
  GstElementClass* element_class = GST_ELEMENT_CLASS(klass);
  object_class->set_property = SetProperty;
  object_class->get_property = GetProperty;
  object_class->finalize = Finalize;
  constexpr auto kFlags = static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  const LameSession::Settings defaults;
  g_object_class_install_property(object_class, kPropBitrate,
                                  g_param_spec_uint("bitrate", "Bit rate", "kbit/s", 8, 320,
                                                    static_cast<guint>(defaults.kbps), kFlags));
  g_object_class_install_property(object_class, kPropQuality,
                                  g_param_spec_int("quality", "Quality", "LAME's algorithm quality, 0 best, 9 fastest",
                                                   0, 9, defaults.quality, kFlags));
  g_object_class_install_property(object_class, kPropJointStereo,
                                  g_param_spec_boolean("joint-stereo", "Joint stereo", "Joint instead of plain stereo",
                                                       defaults.jointStereo, kFlags));
  g_object_class_install_property(object_class, kPropAverage,
                                  g_param_spec_boolean("average", "Average bit rate",
                                                       "Average instead of constant bit rate", defaults.average, kFlags));
  element_class->change_state = ChangeState;
  gst_element_class_add_static_pad_template(element_class, &sink_template);
  gst_element_class_add_static_pad_template(element_class, &src_template);
  gst_element_class_set_static_metadata(element_class, "MP3 encoder (LAME, float input)", "Codec/Encoder/Audio",
                                        "Encodes float sound to MP3 with an ID3v2 tag and a LAME Info frame",
                                        "platform/dshow");
}

void lame_float_enc_init(LameFloatEnc* self) {
  self->settings = new LameSession::Settings;
  self->stream = new EncoderStream;
  self->sinkpad = gst_pad_new_from_static_template(&sink_template, "sink");
  gst_pad_set_chain_function(self->sinkpad, Chain);
  gst_pad_set_event_function(self->sinkpad, SinkEvent);
  gst_element_add_pad(GST_ELEMENT(self), self->sinkpad);
  self->srcpad = gst_pad_new_from_static_template(&src_template, "src");
  gst_pad_use_fixed_caps(self->srcpad);
  gst_element_add_pad(GST_ELEMENT(self), self->srcpad);
}

gboolean RegisterElements(GstPlugin* plugin) {
  return gst_element_register(plugin, kLameEncoderFactory, GST_RANK_NONE, lame_float_enc_get_type());
}

}  // namespace

bool RegisterLameEncoder() {
  static std::once_flag once;
  static bool registered = false;
  std::call_once(once, [] {
    registered = EnsureGStreamer() && gst_plugin_register_static(GST_VERSION_MAJOR, GST_VERSION_MINOR, "lamefloat",
                                            "MP3 encoding on libmp3lame, linked into the program", RegisterElements,
                                            PRODUCT_VERSION, "LGPL", "platform/dshow", "platform/dshow", "local");
  });
  return registered;
}

}  // namespace dshow
