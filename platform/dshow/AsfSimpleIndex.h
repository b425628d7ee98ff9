// Whether an ASF file's simple index would send asfdemux to the wrong place. asfdemux seeks by the
// index alone when a file has one. asfmux writes an index with hundreds of entries more than the file
// has seconds, nearly all of them naming one packet in the middle: every seek lands there, past the
// range, and nothing is decoded. Such a file has to be read from its start instead.
#pragma once

#include <string>

namespace dshow {

class AsfSimpleIndex {
 public:
  // False for any file that is no ASF file or has no simple index.
  static bool Misleads(const std::string& path);
};

}  // namespace dshow
