// Lets a preview whose RealMedia source started before the file's index was built seek natively once
// it is: the demuxer reads an index only when it starts, so the next seek restarts the pipeline and
// is handed to the new demuxer as soon as it runs. The skipper hides what plays in between, so the
// window sees only the frame at the target, as after any seek.
#pragma once

#include <gst/gst.h>

#include <mutex>

#include "platform/dshow/PipelineController.h"
#include "platform/dshow/SeekSkipper.h"

namespace dshow {

class IndexedRestart {
 public:
  IndexedRestart() = default;
  ~IndexedRestart();
  IndexedRestart(const IndexedRestart&) = delete;
  IndexedRestart& operator=(const IndexedRestart&) = delete;

  // For every element the pipeline adds (any thread): remembers the newest source and demuxer.
  void Notice(GstElement* element);
  // Whether a seek should restart the running source with its late index (see the .cpp).
  bool Worthwhile() const;
  // The running source started without an index that is ready now.
  bool HasLateIndex() const;
  // Restarts the pipeline and seeks to `start` (to `stop`, -1 for the end), stream times in ns,
  // leaving it in `resume`. True when the demuxer now seeks by the index; false when it did not
  // come up in time and the skipper alone takes the restarted pipeline to the target.
  bool Run(PipelineController& pipeline, SeekSkipper* skipper, gint64 start, gint64 stop, GstState resume);

 private:
  static constexpr bool kRestartUnderRunningPreview = false;

  GstElement* WaitForSeekableDemuxer() const;
  static void Replace(GstElement** slot, GstElement* element);

  mutable std::mutex m_mutex;
  GstElement* m_source = nullptr;
  GstElement* m_demuxer = nullptr;
};

}  // namespace dshow
