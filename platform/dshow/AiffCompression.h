// The sound format an AIFF-C file's header names. GStreamer's AIFF reader takes only uncompressed
// sound; for any other it fails as it does on a damaged header, so without this the user would be
// told the file is damaged when it is only in a form no installed reader takes.
#pragma once

#include <string>

namespace dshow {

class AiffCompression {
 public:
  // What is missing in words for the user, e.g. "a reader for A-law sound (alaw) in AIFF-C files", when `path` is an AIFF-C file
  // whose sound is compressed in a way the AIFF reader does not take; empty for any other file, and
  // for anything but a regular file (it is not read).
  static std::string UnreadableFormat(const std::string& path);
  // The same from the file's first bytes.
  static std::string UnreadableFormatOf(const std::string& header);
};

}  // namespace dshow
