// The lengths of all the streams a demuxer gives out, the dropped pictures' among them. The sound's
// own pad answers for its track only (avidemux does so): a picture that goes on after the sound
// ends would be cut from the extraction's time line.
#pragma once

#include <gst/gst.h>

#include <mutex>
#include <vector>

namespace dshow {

class StreamLengths {
 public:
  StreamLengths() = default;
  ~StreamLengths();
  StreamLengths(const StreamLengths&) = delete;
  StreamLengths& operator=(const StreamLengths&) = delete;

  // A demuxer's source pad, of any kind of stream.
  void Watch(GstPad* pad);
  // A length read from the file itself, in ns, where the demuxer's own estimate falls short.
  void Know(gint64 length);
  // The longest length any watched stream reports or the file told, in ns; false when none is known.
  bool Longest(gint64* duration);
  void Clear();

 private:
  std::mutex m_mutex;
  std::vector<GstPad*> m_pads;
  gint64 m_known = -1;
};

}  // namespace dshow
