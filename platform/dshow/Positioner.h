// Carries out seeks on a prerolled pipeline so that they land where asked on every format:
// accurate flushing seeks where the demuxer can, a seek to before the target followed by skipping
// where its accurate seeks land late (MPEG program streams), and a restart followed by skipping or
// clipping where it refuses seeks (RealMedia without an index) or its seeks land wrong.
#pragma once

#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/dshow/IndexedRestart.h"
#include "platform/dshow/PipelineController.h"
#include "platform/dshow/RangeClipper.h"
#include "platform/dshow/SeekSkipper.h"

namespace dshow {

class Positioner {
 public:
  explicit Positioner(PipelineController& pipeline) : m_pipeline(pipeline) {}
  ~Positioner() { Close(); }
  Positioner(const Positioner&) = delete;
  Positioner& operator=(const Positioner&) = delete;

  // Preview: sink pads skip to the target. Extraction: the decoded sound is clipped to the range.
  void UseSkipper(SeekSkipper* skipper) { m_skipper = skipper; }
  void UseClipper(RangeClipper* clipper) { m_clipper = clipper; }
  // Watches which demuxer the pipeline plugs; call before it prerolls. A preview (one with a skipper)
  // whose RealMedia source starts before the file's index is built restarts on the index as soon as
  // it arrives, in the background, keeping its position and run state, so that the next seek finds
  // a demuxer that can seek.
  void Watch(GstElement* pipeline);
  // Ends that background watch; call before the pipeline is shut down.
  void Close();
  // While the background restart runs, the pipeline's answers about position are not to be believed.
  bool Restarting() const { return m_restarting; }

  // Sets the state the pipeline is meant to be in (PAUSED or PLAYING); waits for a background restart.
  bool ChangeState(GstState state);

  // The demuxer's own seeks land in the wrong place on this source: every seek runs it again from the
  // start, and the skipper or the clipper drops what lies before the target. Any thread.
  void RunFromStartOnSeeks() { m_method = Method::Restart; }
  // The sound's stamps are watched (raw sound from qtdemux, which stamps some raw tracks all at one
  // time, and seeks in them to their end): until they are judged, a seek runs from the start, which
  // lands right either way. Any thread.
  void AwaitStampJudgement();
  // Stamps that stood still: every seek runs from the start. Any thread.
  void JudgeStamps(bool still);

  // Positions given to Seek count from this stream time (the first frame's).
  void SetOrigin(gint64 origin) { m_origin = origin; }

  // Times in ns; start or stop -1 leaves that end alone. `resume` is the state the pipeline is
  // meant to be in (for a restart). Waits for the new preroll when `settle` is set.
  bool Seek(gint64 start, gint64 stop, GstState resume, bool settle);

 private:
  enum class Method { Accurate, LeadIn, Restart };
  enum class Stamps { Unwatched, Awaited, Moving, Still };

  static void OnElementAdded(GstBin* bin, GstBin* sub, GstElement* element, gpointer self);
  void StartWatchingIndex();
  void WatchIndex();
  // True once nothing is left to watch for.
  bool RestartOnArrivedIndex();
  uint64_t SettledPrerollCount();
  // The method for the next seek, as the demuxer and the sound's stamps allow.
  Method CurrentMethod() const;
  gint64 DemuxerStop(gint64 stop, Method method) const;
  bool SeekStop(gint64 stop);
  bool SeekFrom(gint64 seekStart, gint64 stop);
  // Returns the preroll count from before the restarted pipeline prerolls.
  uint64_t Restart(gint64 start, GstState resume);

  PipelineController& m_pipeline;
  SeekSkipper* m_skipper = nullptr;
  RangeClipper* m_clipper = nullptr;
  std::atomic<Method> m_method{Method::Accurate};
  std::atomic<Stamps> m_stamps{Stamps::Unwatched};
  // The sound decoder keeps what it decoded across a flush (the WMA decoders their last frame's
  // overlap): a range from the start is read afresh instead of by a seek back there.
  std::atomic<bool> m_decoderKeepsOverlap{false};
  IndexedRestart m_indexedRestart;
  gint64 m_origin = 0;

  // Seeks, state changes and the background restart take turns.
  std::mutex m_mutex;
  GstState m_wanted = GST_STATE_PAUSED;
  gint64 m_stop = -1;  // stream time, -1 for the end
  std::atomic<bool> m_restarting{false};

  std::mutex m_watchMutex;
  std::condition_variable m_watchWake;
  bool m_watching = false;
  bool m_closing = false;
  std::thread m_watcher;
};

}  // namespace dshow
