// The few libavcodec functions the program's own decoders call, loaded the first time one is
// needed rather than linked: libavcodec and the libraries it pulls in take some 16 MB of resident
// memory, which a run that never decodes such a stream should not pay. The headers give the
// structures; the library opened is the one of the same major version, so they match.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace dshow {

struct LibavCodecLibrary {
  const AVCodec* (*find_decoder_by_name)(const char* name);
  AVCodecContext* (*alloc_context3)(const AVCodec* codec);
  void (*free_context)(AVCodecContext** context);
  int (*open2)(AVCodecContext* context, const AVCodec* codec, AVDictionary** options);
  int (*send_packet)(AVCodecContext* context, const AVPacket* packet);
  int (*receive_frame)(AVCodecContext* context, AVFrame* frame);
  void (*flush_buffers)(AVCodecContext* context);
  AVPacket* (*packet_alloc)();
  void (*packet_free)(AVPacket** packet);
  AVFrame* (*frame_alloc)();
  void (*frame_free)(AVFrame** frame);
  void* (*mallocz)(size_t size);
  void (*channel_layout_default)(AVChannelLayout* layout, int channels);

  // Opens the library once per process; null when it is not installed or lacks a function.
  static const LibavCodecLibrary* Get();
};

}  // namespace dshow
