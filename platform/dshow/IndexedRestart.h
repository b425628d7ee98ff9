// Lets a preview whose RealMedia source started before the file's index was built seek natively once
// it is: the demuxer reads an index only when it starts, so the next seek restarts the pipeline and
// hands the seek to the new demuxer. Until the seek has flushed it, the new demuxer's output is
// dropped, so nothing is decoded, shown or prerolled before the frame at the target.
#pragma once

#include <gst/gst.h>

#include <cstdint>
#include <mutex>

#include "platform/dshow/PipelineController.h"
#include "platform/dshow/RealMediaSource.h"

namespace dshow {

class IndexedRestart {
 public:
  IndexedRestart() = default;
  ~IndexedRestart();
  IndexedRestart(const IndexedRestart&) = delete;
  IndexedRestart& operator=(const IndexedRestart&) = delete;

  // For every element the pipeline adds (any thread): remembers the newest source and demuxer.
  void Notice(GstElement* element);
  // Whether the running source started without the index, and whether it has arrived since.
  RealMediaSource::LateIndex SourceIndex() const;
  // Whether a seek should restart the running source: it started without an index that is ready now.
  bool Worthwhile() const;
  // Restarts the pipeline and seeks its new demuxer to `start` (to `stop`, -1 for the end), stream
  // times in ns, leaving it in `resume`. `prerolls` receives the pipeline's preroll count from
  // before the restarted pipeline prerolls. False when the demuxer could not take the seek in time:
  // the pipeline then still has to be brought to the target some other way.
  bool Run(PipelineController& pipeline, gint64 start, gint64 stop, GstState resume, uint64_t* prerolls);

 private:
  static void Replace(GstElement** slot, GstElement* element);
  static void OnDemuxerPad(GstElement* demuxer, GstPad* pad, gpointer self);
  static GstPadProbeReturn OnDemuxerOutput(GstPad* pad, GstPadProbeInfo* info, gpointer self);
  void SetMuting(bool muting);
  GstElement* WaitForDemuxerReady() const;
  bool SeekDemuxer(gint64 start, gint64 stop);

  mutable std::mutex m_mutex;
  GstElement* m_source = nullptr;
  GstElement* m_demuxer = nullptr;
  // While a restart waits for its seek, the demuxer it creates is muted; it has parsed a packet
  // once one of them reached its output.
  bool m_muting = false;
  bool m_packetParsed = false;
};

}  // namespace dshow
