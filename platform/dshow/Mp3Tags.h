// The ID3v2.4 tag in front of the MP3: which of the source's tags it carries, and its bytes, made by
// GStreamer's id3v2mux.
#pragma once

#include <gst/gst.h>

#include <string>

namespace dshow {

// What the encoder writes as its name (TSSE): the program's file name and its version.
std::string EncoderSoftwareName();

// Title, artist, album, date and comment of `source` (any may be null); `defaults` (the application's
// tags, such as a title made from the file name) fill what the source lacks; the encoder's name is
// always `software`. The caller owns the list.
GstTagList* ChooseMp3Tags(const GstTagList* source, const GstTagList* defaults, const std::string& software);

// The ID3v2.4 tag of `tags`; null when id3v2mux is not installed or renders nothing.
GstBuffer* RenderId3v2Tag(const GstTagList* tags);

}  // namespace dshow
