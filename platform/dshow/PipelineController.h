// Owns one GStreamer pipeline and watches its bus without a main loop: a sync handler on the
// streaming threads turns messages into graph events and wakes the threads waiting for preroll.
#pragma once

#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/dshow/EventQueue.h"
#include "platform/dshow/MissingDecoder.h"

namespace dshow {

// How the pipeline's streaming threads are scheduled: a preview plays against the clock and keeps
// the normal policy; an extraction only wants throughput.
enum class StreamingThreads { kInteractive, kBatch };

class PipelineController {
 public:
  explicit PipelineController(EventQueue& events);
  ~PipelineController();
  PipelineController(const PipelineController&) = delete;
  PipelineController& operator=(const PipelineController&) = delete;

  // Takes ownership of a new (floating) pipeline; the previous one is shut down.
  void Adopt(GstElement* pipeline, StreamingThreads threads = StreamingThreads::kInteractive);
  GstElement* Pipeline() const { return m_pipeline; }
  // Brings the pipeline to NULL and drops it.
  void Shutdown();

  // Sets PAUSED and waits until the pipeline has prerolled, an error was posted, Fail() was called
  // or the timeout passed. The result is S_OK or the failure's HRESULT. `damaged`, when given, is
  // asked every 100 ms whether the file can never preroll; if so the wait ends with the damaged-file
  // failure.
  HRESULT Preroll(std::chrono::milliseconds timeout, const std::function<bool()>& damaged = nullptr);
  // Ends a wait in Preroll with this failure (for a builder that finds the stream unusable).
  void Fail(HRESULT hr);
  HRESULT Failure() const;

  bool SetState(GstState state);
  // Completed prerolls so far; with WaitForPrerollAfter a caller waits for the one a seek causes.
  uint64_t PrerollCount() const;
  bool WaitForPrerollAfter(uint64_t count, std::chrono::milliseconds timeout);
  bool Prerolled() const { return PrerollCount() > 0; }

  // A paused pipeline that has settled gives the same answers until something happens on it, and a
  // window asks many times a second while each query walks every sink: the answers are kept then.
  // While it plays quietly, the position goes on with the clock from the last answer for a short
  // while before the pipeline is asked again.
  bool QueryPosition(gint64* position) const;
  bool QueryDuration(gint64* duration) const;
  // Whoever seeks says so first.
  void ForgetAnswers() { ++m_happenings; }
  bool AtEndOfStream() const;
  void ClearEndOfStream();

  // Bus errors and the end of the stream become graph events only once the graph is built; errors
  // while building are the builder's result instead.
  void ReportEvents(bool report);

  // The first decoder the pipeline asked for and did not find (sound decoders first); false if none.
  bool MissingDecoderFound(MissingDecoder* missing) const;

  // Counts data as it leaves the source (every element of class Source plugged below `source`) and
  // as it reaches `sink`: a pipeline that moves neither has stalled.
  void WatchActivity(GstElement* source, GstElement* sink);
  // Time since data last moved, or since this call's first use after WatchActivity.
  std::chrono::steady_clock::duration TimeSinceActivity() const;
  // Starts the stall clock afresh (the pipeline was started or positioned).
  void NoteActivity();

 private:
  // An answer kept while the pipeline stays paused, or plays, and its bus stays quiet.
  struct SettledAnswer {
    bool valid = false;
    uint64_t stamp = 0;
    gint64 value = 0;
    bool playing = false;  // then `value` was true `at` and moves on with the clock
    std::chrono::steady_clock::time_point at{};
  };
  enum class Moves { Never, WhilePlaying };
  bool Query(gboolean (*query)(GstElement*, GstFormat, gint64*), SettledAnswer& kept, Moves moves,
             gint64* value) const;
  // PAUSED or PLAYING once the pipeline has reached it, else GST_STATE_VOID_PENDING.
  GstState SettledState() const;

  static GstBusSyncReply OnBusMessage(GstBus* bus, GstMessage* message, gpointer self);
  void HandleMessage(GstMessage* message);
  void HandleError(GstMessage* message);
  HRESULT ResultForError(const GError* error) const;
  // A failure that lacked a decoder is told apart from one that found no stream at all.
  HRESULT Explained(HRESULT hr) const;
  void NoteMissing(GstMessage* message);
  static void OnSourceAdded(GstBin* bin, GstBin* sub, GstElement* element, gpointer self);
  void ProbeActivity(GstPad* pad);

  EventQueue& m_events;
  GstElement* m_pipeline = nullptr;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  uint64_t m_prerolls = 0;
  HRESULT m_failure = S_OK;
  bool m_endOfStream = false;
  bool m_reportEvents = false;
  std::atomic<StreamingThreads> m_threads{StreamingThreads::kInteractive};
  // The duration the window last heard of: a restart that announces the same one again is no news.
  gint64 m_announcedDuration = -1;
  bool m_hasMissing = false;
  MissingDecoder m_missing;
  std::atomic<std::chrono::steady_clock::rep> m_lastActivity{0};
  // Bus messages and state requests so far: a seek, a state change or new data posts messages
  // synchronously, so an answer taken at the same count is still true.
  std::atomic<uint64_t> m_happenings{0};
  mutable SettledAnswer m_position;
  mutable SettledAnswer m_duration;
};

}  // namespace dshow
