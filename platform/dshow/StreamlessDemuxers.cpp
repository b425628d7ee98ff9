#include "platform/dshow/StreamlessDemuxers.h"

#include "platform/dshow/GstRuntime.h"

namespace dshow {

StreamlessDemuxers::~StreamlessDemuxers() {
  for (GstElement* demuxer : m_demuxers) gst_object_unref(demuxer);
}

void StreamlessDemuxers::Notice(GstElement* demuxer) {
  std::lock_guard lock(m_mutex);
  m_demuxers.push_back(GST_ELEMENT(gst_object_ref(demuxer)));
}

bool StreamlessDemuxers::AnyGaveUp() {
  std::lock_guard lock(m_mutex);
  for (GstElement* demuxer : m_demuxers) {
    if (GaveUp(demuxer)) return true;
  }
  return false;
}

bool StreamlessDemuxers::AnyGaveUpIn(GstBin* bin) {
  bool gaveUp = false;
  GstIterator* elements = gst_bin_iterate_recurse(bin);
  GValue item = G_VALUE_INIT;
  while (!gaveUp && gst_iterator_next(elements, &item) == GST_ITERATOR_OK) {
    auto* element = GST_ELEMENT(g_value_get_object(&item));
    gaveUp = IsDemuxer(element) && GaveUp(element);
    g_value_reset(&item);
  }
  g_value_unset(&item);
  gst_iterator_free(elements);
  return gaveUp;
}

bool StreamlessDemuxers::HasNoStream(GstElement* demuxer) {
  GST_OBJECT_LOCK(demuxer);
  bool hasStreams = false;
  for (GList* pad = demuxer->srcpads; pad && !hasStreams; pad = pad->next) hasStreams = gst_pad_has_current_caps(GST_PAD(pad->data));
  GST_OBJECT_UNLOCK(demuxer);
  return !hasStreams;
}

bool StreamlessDemuxers::GaveUp(GstElement* demuxer) {
  GST_OBJECT_LOCK(demuxer);
  GstPad* sink = demuxer->sinkpads ? GST_PAD(gst_object_ref(demuxer->sinkpads->data)) : nullptr;
  GST_OBJECT_UNLOCK(demuxer);
  if (!sink) return false;
  // Only a demuxer that drives its own reading has a task here; a paused one has stopped for good
  // until someone seeks, and nobody will: there is no stream to seek in.
  const bool stopped = gst_pad_get_task_state(sink) == GST_TASK_PAUSED;
  gst_object_unref(sink);
  return stopped && HasNoStream(demuxer);
}

}  // namespace dshow
