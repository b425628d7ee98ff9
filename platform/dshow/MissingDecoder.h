// What a pipeline lacked to decode a stream, from GStreamer's missing-plugin messages, in words for
// the user: the decoder's description and, where known, the Debian package that brings it.
#pragma once

#include <gst/gst.h>

#include <string>

namespace dshow {

struct MissingDecoder {
  bool sound = false;        // a sound decoder (else a picture or other decoder)
  std::string description;   // e.g. "Windows Media Audio 8 decoder"
  std::string package;       // e.g. "gstreamer1.0-libav"; empty when not known

  // Null when the message is not a missing-plugin message for a decoder.
  static bool FromMessage(GstMessage* message, MissingDecoder* out);
  // "Windows Media Audio 8 decoder (the package gstreamer1.0-libav brings it)".
  std::string Phrase() const;
};

}  // namespace dshow
