// The length of an MPEG program stream (VOB, MPG) read from its packets' timestamps: from the
// earliest near its start to the end of its last picture, or to its last sound if that comes later
// (the sound's last frame is not counted: it would take parsing the sound itself). mpegpsdemux takes
// the last timestamp from the last pack header's first packet only; a muxer that writes pack headers
// seldom (mpegpsmux: every few tenths of a second) leaves the sound after it out of the length.
#pragma once

#include <gst/gst.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace dshow {

class ProgramStreamLength {
 public:
  // ns; false when the file is no program stream or holds no timestamps to tell it by.
  static bool OfFile(const std::string& path, gint64* length);
  // The same from the file's first and last bytes (the same bytes for a short file).
  static bool FromBytes(const uint8_t* head, size_t headSize, const uint8_t* tail, size_t tailSize, gint64* length);
};

}  // namespace dshow
