#include "platform/dshow/WmaDecoder.h"

#include <gst/audio/audio.h>
#include <gst/audio/gstaudiodecoder.h>
#include <gst/gst.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/dshow/LibavCodecLibrary.h"

namespace dshow {

namespace {

// The decoding state, made when the stream's format is known.
struct WmaStream {
  const LibavCodecLibrary* av = nullptr;
  AVCodecContext* context = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  // Packets with the zero padding libavcodec may read past their end, and the sound of one packet:
  // kept from packet to packet so that their room is reused.
  std::vector<uint8_t> padded;
  std::vector<float> sound;
  int channels = 0;
};

struct WmaFloatDec {
  GstAudioDecoder parent;
  WmaStream* stream;
};

struct WmaFloatDecClass {
  GstAudioDecoderClass parent_class;
};

GType wma_float_dec_get_type();
G_DEFINE_TYPE(WmaFloatDec, wma_float_dec, GST_TYPE_AUDIO_DECODER)

WmaFloatDec* Self(gpointer object) { return reinterpret_cast<WmaFloatDec*>(object); }

GstStaticPadTemplate sink_template = GST_STATIC_PAD_TEMPLATE(
    "sink", GST_PAD_SINK, GST_PAD_ALWAYS,
    GST_STATIC_CAPS("audio/x-wma, wmaversion=(int)[ 1, 2 ], rate=(int)[ 1, MAX ], channels=(int)[ 1, 2 ], "
                    "block_align=(int)[ 1, MAX ]"));

GstStaticPadTemplate src_template =
    GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS,
                            GST_STATIC_CAPS("audio/x-raw, format=(string)" GST_AUDIO_NE(F32) ", layout=(string)interleaved, "
                                            "rate=(int)[ 1, MAX ], channels=(int)[ 1, 2 ]"));

void CloseStream(WmaStream* stream) {
  if (!stream->av) return;
  stream->av->free_context(&stream->context);
  stream->av->packet_free(&stream->packet);
  stream->av->frame_free(&stream->frame);
}

// Loads libavcodec as the element is first readied: where it is missing the element fails there,
// and decodebin tries the next decoder for the stream.
gboolean Open(GstAudioDecoder* decoder) {
  WmaStream* stream = Self(decoder)->stream;
  stream->av = LibavCodecLibrary::Get();
  return stream->av != nullptr;
}

gboolean Stop(GstAudioDecoder* decoder) {
  CloseStream(Self(decoder)->stream);
  return TRUE;
}

// The codec's private header (the encoder's options) comes as codec_data.
bool SetCodecData(const LibavCodecLibrary& av, const GstStructure* format, AVCodecContext* context) {
  const GValue* value = gst_structure_get_value(format, "codec_data");
  if (!value || !GST_VALUE_HOLDS_BUFFER(value)) return true;
  GstBuffer* data = gst_value_get_buffer(value);
  GstMapInfo map;
  if (!gst_buffer_map(data, &map, GST_MAP_READ)) return false;
  context->extradata = static_cast<uint8_t*>(av.mallocz(map.size + AV_INPUT_BUFFER_PADDING_SIZE));
  if (context->extradata) {
    std::memcpy(context->extradata, map.data, map.size);
    context->extradata_size = static_cast<int>(map.size);
  }
  gst_buffer_unmap(data, &map);
  return context->extradata != nullptr;
}

bool OpenCodec(WmaStream* stream, const GstStructure* format) {
  const LibavCodecLibrary& av = *stream->av;
  int version = 0, rate = 0, channels = 0, blockAlign = 0, bitrate = 0, depth = 0;
  if (!gst_structure_get_int(format, "wmaversion", &version) || !gst_structure_get_int(format, "rate", &rate) ||
      !gst_structure_get_int(format, "channels", &channels) ||
      !gst_structure_get_int(format, "block_align", &blockAlign)) {
    return false;
  }
  gst_structure_get_int(format, "bitrate", &bitrate);
  gst_structure_get_int(format, "depth", &depth);
  const AVCodec* codec = av.find_decoder_by_name(version == 1 ? "wmav1" : "wmav2");
  if (!codec) return false;
  stream->context = av.alloc_context3(codec);
  stream->packet = av.packet_alloc();
  stream->frame = av.frame_alloc();
  if (!stream->context || !stream->packet || !stream->frame) return false;
  AVCodecContext* context = stream->context;
  // The decoder's first frame, its warm-up, is kept: libavcodec would drop it as the codec's delay,
  // and the stream's timestamps (which the libav plugin's element and the other tools follow)
  // count it as sound.
  context->flags2 |= AV_CODEC_FLAG2_SKIP_MANUAL;
  context->err_recognition = AV_EF_CRCCHECK;
  context->sample_rate = rate;
  av.channel_layout_default(&context->ch_layout, channels);
  context->block_align = blockAlign;
  context->bit_rate = bitrate;
  context->bits_per_coded_sample = depth;
  if (!SetCodecData(av, format, context)) return false;
  stream->channels = channels;
  return av.open2(context, codec, nullptr) == 0;
}

gboolean SetFormat(GstAudioDecoder* decoder, GstCaps* caps) {
  WmaStream* stream = Self(decoder)->stream;
  CloseStream(stream);
  if (!OpenCodec(stream, gst_caps_get_structure(caps, 0))) {
    CloseStream(stream);
    return FALSE;
  }
  GstAudioInfo info;
  gst_audio_info_init(&info);
  gst_audio_info_set_format(&info, GST_AUDIO_FORMAT_F32, stream->context->sample_rate, stream->channels, nullptr);
  return gst_audio_decoder_set_output_format(decoder, &info);
}

// Appends a decoded frame as interleaved floats. WMA 1 and 2 decode to planar floats; packed ones
// are taken too, anything else is refused.
bool AppendFrame(const AVFrame& frame, int channels, std::vector<float>* out) {
  const size_t samples = static_cast<size_t>(frame.nb_samples);
  const size_t count = samples * static_cast<size_t>(channels);
  if (frame.format == AV_SAMPLE_FMT_FLT) {
    const auto* from = reinterpret_cast<const float*>(frame.extended_data[0]);
    out->insert(out->end(), from, from + count);
    return true;
  }
  if (frame.format != AV_SAMPLE_FMT_FLTP) return false;
  const size_t base = out->size();
  out->resize(base + count);
  float* to = out->data() + base;
  for (int c = 0; c < channels; ++c) {
    const auto* from = reinterpret_cast<const float*>(frame.extended_data[c]);
    for (size_t i = 0; i < samples; ++i) to[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = from[i];
  }
  return true;
}

// Decodes one packet into all the sound it gives; false when the decoder refused the packet. A
// frame it could not decode ends what the packet gives.
bool DecodePacket(WmaStream* stream, const uint8_t* data, size_t size, std::vector<float>* out) {
  const LibavCodecLibrary& av = *stream->av;
  stream->padded.assign(data, data + size);
  stream->padded.resize(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  stream->packet->data = stream->padded.data();
  stream->packet->size = static_cast<int>(size);
  if (av.send_packet(stream->context, stream->packet) < 0) return false;
  while (av.receive_frame(stream->context, stream->frame) == 0) {
    if (!AppendFrame(*stream->frame, stream->channels, out)) break;
  }
  return true;
}

// A packet that gives no sound stays pending, so that the next sound is stamped with its time, as
// the libav plugin's element stamps it. A packet the decoder refuses resets it and is dropped.
GstFlowReturn HandleFrame(GstAudioDecoder* decoder, GstBuffer* buffer) {
  WmaStream* stream = Self(decoder)->stream;
  if (!stream->context) return GST_FLOW_NOT_NEGOTIATED;
  // WMA holds nothing back: draining only makes the decoder ready for what follows.
  if (!buffer) {
    stream->av->flush_buffers(stream->context);
    return GST_FLOW_OK;
  }
  GstMapInfo map;
  if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return GST_FLOW_ERROR;
  std::vector<float>& sound = stream->sound;
  sound.clear();
  const bool accepted = map.size == 0 || DecodePacket(stream, map.data, map.size, &sound);
  gst_buffer_unmap(buffer, &map);
  if (!accepted) {
    GST_WARNING_OBJECT(decoder, "the decoder refused a packet");
    stream->av->flush_buffers(stream->context);
    return gst_audio_decoder_finish_frame(decoder, nullptr, 1);
  }
  if (sound.empty()) return GST_FLOW_OK;
  const gsize bytes = sound.size() * sizeof(float);
  GstBuffer* out = gst_audio_decoder_allocate_output_buffer(decoder, bytes);
  gst_buffer_fill(out, 0, sound.data(), bytes);
  return gst_audio_decoder_finish_frame(decoder, out, 1);
}

void Flush(GstAudioDecoder* decoder, gboolean) {
  WmaStream* stream = Self(decoder)->stream;
  if (stream->context) stream->av->flush_buffers(stream->context);
}

void Finalize(GObject* object) {
  WmaStream* stream = Self(object)->stream;
  CloseStream(stream);
  delete stream;
  G_OBJECT_CLASS(wma_float_dec_parent_class)->finalize(object);
}

void wma_float_dec_class_init(WmaFloatDecClass* klass) {
  GObjectClass* object_class = G_OBJECT_CLASS(klass);
  object_class->finalize = Finalize;
  GstElementClass* element_class = GST_ELEMENT_CLASS(klass);
  gst_element_class_add_static_pad_template(element_class, &sink_template);
  gst_element_class_add_static_pad_template(element_class, &src_template);
  gst_element_class_set_static_metadata(element_class, "WMA decoder", "Codec/Decoder/Audio",
                                        "Decodes Windows Media Audio 1 and 2 on libavcodec", "Velmora");
  GstAudioDecoderClass* decoder_class = GST_AUDIO_DECODER_CLASS(klass);
  decoder_class->open = Open;
  decoder_class->stop = Stop;
  decoder_class->set_format = SetFormat;
  decoder_class->handle_frame = HandleFrame;
  decoder_class->flush = Flush;
}

void wma_float_dec_init(WmaFloatDec* self) {
  self->stream = new WmaStream();
  GstAudioDecoder* decoder = GST_AUDIO_DECODER(self);
  gst_audio_decoder_set_drainable(decoder, TRUE);
  gst_audio_decoder_set_needs_format(decoder, TRUE);
  gst_audio_decoder_set_use_default_pad_acceptcaps(decoder, TRUE);
  GST_PAD_SET_ACCEPT_TEMPLATE(GST_AUDIO_DECODER_SINK_PAD(decoder));
}

gboolean RegisterElements(GstPlugin* plugin) {
  // Above the libav plugin's WMA decoders (marginal) and any other rank an installed one may have.
  return gst_element_register(plugin, kWmaDecoderFactory, GST_RANK_PRIMARY + 1, wma_float_dec_get_type());
}

}  // namespace

bool RegisterWmaDecoder() {
  static std::once_flag once;
  static bool registered = false;
  std::call_once(once, [] {
    registered = gst_plugin_register_static(GST_VERSION_MAJOR, GST_VERSION_MINOR, "wmafloat",
                                            "WMA decoding on libavcodec, linked into the program", RegisterElements,
                                            PRODUCT_VERSION, "LGPL", "platform/dshow", "platform/dshow", "local");
  });
  return registered;
}

}  // namespace dshow
