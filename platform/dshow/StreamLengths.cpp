#include "platform/dshow/StreamLengths.h"

#include <algorithm>

namespace dshow {

StreamLengths::~StreamLengths() { Clear(); }

void StreamLengths::Watch(GstPad* pad) {
  std::lock_guard lock(m_mutex);
  if (std::find(m_pads.begin(), m_pads.end(), pad) == m_pads.end()) m_pads.push_back(GST_PAD(gst_object_ref(pad)));
}

void StreamLengths::Know(gint64 length) {
  std::lock_guard lock(m_mutex);
  m_known = length;
}

bool StreamLengths::Longest(gint64* duration) {
  std::vector<GstPad*> pads;
  gint64 longest = -1;
  {
    std::lock_guard lock(m_mutex);
    for (GstPad* pad : m_pads) pads.push_back(GST_PAD(gst_object_ref(pad)));
    longest = m_known;
  }
  // Asked outside the lock: a demuxer answers from its own streaming thread's state, which may be
  // adding a pad here just then.
  for (GstPad* pad : pads) {
    gint64 length = -1;
    if (gst_pad_query_duration(pad, GST_FORMAT_TIME, &length)) longest = std::max(longest, length);
    gst_object_unref(pad);
  }
  if (longest <= 0) return false;
  *duration = longest;
  return true;
}

void StreamLengths::Clear() {
  std::lock_guard lock(m_mutex);
  for (GstPad* pad : m_pads) gst_object_unref(pad);
  m_pads.clear();
  m_known = -1;
}

}  // namespace dshow
