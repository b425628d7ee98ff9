/*
 * Owns one pipeline and turns its bus messages into graph events through a sync handler that runs
 * on whichever thread posts, so every piece of shared state sits under m_mutex and waiters sleep
 * on m_changed. Adopt installs the handler, Preroll and WaitForPrerollAfter wait for the
 * ASYNC_DONE count to grow or for a failure, and Shutdown removes the handler once the pipeline is
 * at NULL. Position and duration answers are kept and stamped with m_happenings, which every bus
 * message and state request raises, so a kept answer lives only while nothing happens. Pad probes
 * record when data last moved, for stall detection.
 */
#include "platform/dshow/PipelineController.h"

#include <algorithm>
#include <cstring>

#include "platform/dshow/BatchScheduling.h"
#include "platform/dshow/GstRuntime.h"
#include "platform/dshow/StreamlessDemuxers.h"

namespace dshow {

PipelineController::PipelineController(EventQueue& events) : m_events(events) {}

// Shutdown returns at once when no pipeline was adopted.
PipelineController::~PipelineController() { Shutdown(); }

void PipelineController::Adopt(GstElement* pipeline, StreamingThreads threads) {
  // The old pipeline goes to NULL and loses its handler before the new one gets it, so no message
  // from the old pipeline is mixed into the new one's state.
  Shutdown();
  m_threads = threads;
  {
    std::lock_guard lock(m_mutex);
    m_failure = S_OK;
  }
  // Kept answers belong to the old pipeline; raising the stamp makes them stale.
  ForgetAnswers();
  // Sinks the floating reference, so the controller holds the only one it counts on; Shutdown's
  // unref gives it back.
  m_pipeline = GST_ELEMENT(gst_object_ref_sink(pipeline));
  GstBus* bus = gst_element_get_bus(m_pipeline);
  gst_bus_set_sync_handler(bus, &PipelineController::OnBusMessage, this, nullptr);
  gst_object_unref(bus);
}

void PipelineController::Shutdown() {
  if (!m_pipeline) return;
  // Cleared first, so the messages the pipeline posts while going to NULL become no graph events.
  ReportEvents(false);
  gst_element_set_state(m_pipeline, GST_STATE_NULL);
  GstBus* bus = gst_element_get_bus(m_pipeline);
  // The handler is removed only after NULL, when the streaming threads have stopped posting.
  gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
  gst_object_unref(bus);
  gst_object_unref(m_pipeline);
  m_pipeline = nullptr;
  ReturnFreedMediaMemory();
  std::lock_guard lock(m_mutex);
  // Preroll counts restart at zero for the next pipeline; m_failure is reset by Adopt instead.
  m_prerolls = 0;
  m_endOfStream = false;
  m_hasMissing = false;
}

GstBusSyncReply PipelineController::OnBusMessage(GstBus*, GstMessage* message, gpointer self) {
  // Every message makes kept answers stale, since a seek, state change or new data posts
  // synchronously.
  static_cast<PipelineController*>(self)->ForgetAnswers();
  static_cast<PipelineController*>(self)->HandleMessage(message);
  // Nothing reads the bus asynchronously: dropping keeps it from filling up.
  gst_message_unref(message);
  return GST_BUS_DROP;
}

void PipelineController::HandleMessage(GstMessage* message) {
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR:
      HandleError(message);
      break;
    case GST_MESSAGE_EOS: {
      bool report;
      {
        std::lock_guard lock(m_mutex);
        m_endOfStream = true;
        // The flag is read under the lock, but events are posted outside it, so the queue is never
        // entered while m_mutex is held.
        report = m_reportEvents;
      }
      // A stream that never told its duration has one now: where it ended.
      gint64 duration = 0;
      if (report && !QueryDuration(&duration)) m_events.Post(EC_LENGTH_CHANGED, 0, 0);
      if (report) m_events.Post(EC_COMPLETE, S_OK, 0);
      break;
    }
    case GST_MESSAGE_DURATION_CHANGED: {
      gint64 duration = -1;
      if (!QueryDuration(&duration)) duration = -1;
      bool report;
      {
        std::lock_guard lock(m_mutex);
        // While a demuxer restarts it knows no duration yet; that is no news either.
        report = m_reportEvents && duration >= 0 && duration != m_announcedDuration;
        if (duration >= 0) m_announcedDuration = duration;
      }
      if (report) m_events.Post(EC_LENGTH_CHANGED, 0, 0);
      break;
    }
    case GST_MESSAGE_ELEMENT:
      NoteMissing(message);
      break;
    case GST_MESSAGE_STREAM_STATUS: {
      // Only batch pipelines change how their streaming threads are scheduled.
      if (m_threads != StreamingThreads::kBatch) break;
      // Posted from the streaming thread itself as it starts and as it leaves.
      GstStreamStatusType type;
      gst_message_parse_stream_status(message, &type, nullptr);
      if (type == GST_STREAM_STATUS_TYPE_ENTER) ScheduleThisThreadAsBatch();
      if (type == GST_STREAM_STATUS_TYPE_LEAVE) ScheduleThisThreadAsUsual();
      break;
    }
    case GST_MESSAGE_ASYNC_DONE: {
      std::lock_guard lock(m_mutex);
      // One count per completed asynchronous state change, such as preroll or a flushing seek;
      // waiters compare with a count taken earlier.
      ++m_prerolls;
      m_changed.notify_all();
      break;
    }
    default:
      break;
  }
}

void PipelineController::HandleError(GstMessage* message) {
  GError* error = nullptr;
  gst_message_parse_error(message, &error, nullptr);
  HRESULT hr = ResultForError(error);
  g_clear_error(&error);
  // A reader that fails before it made a single stream failed on the file's header (an AIFF that
  // claims no channels or no sample rate): the file is damaged, not a video without sound.
  GstObject* origin = GST_MESSAGE_SRC(message);
  if (hr == VFW_E_CANNOT_RENDER && origin && GST_IS_ELEMENT(origin) && IsDemuxer(GST_ELEMENT(origin)) &&
      StreamlessDemuxers::HasNoStream(GST_ELEMENT(origin))) {
    hr = VFW_E_INVALID_FILE_FORMAT;
  }
  bool report;
  {
    std::lock_guard lock(m_mutex);
    // The first failure wins; later errors are usually its consequences.
    if (SUCCEEDED(m_failure)) m_failure = hr;
    report = m_reportEvents;
    // Wakes Preroll and WaitForPrerollAfter, which treat a failure as the end of their wait.
    m_changed.notify_all();
  }
  if (report) m_events.Post(EC_ERRORABORT, hr, 0);
}

void PipelineController::NoteMissing(GstMessage* message) {
  MissingDecoder missing;
  if (!MissingDecoder::FromMessage(message, &missing)) return;
  std::lock_guard lock(m_mutex);
  // A missing sound decoder explains a failed extraction; a picture decoder only when nothing else does.
  if (m_hasMissing && (m_missing.sound || !missing.sound)) return;
  m_missing = missing;
  m_hasMissing = true;
}

bool PipelineController::MissingDecoderFound(MissingDecoder* missing) const {
  std::lock_guard lock(m_mutex);
  if (m_hasMissing && missing) *missing = m_missing;
  return m_hasMissing;
}

HRESULT PipelineController::Explained(HRESULT hr) const {
  // Reads m_hasMissing and m_missing, so the caller must already hold m_mutex.
  if (hr != VFW_E_CANNOT_RENDER || !m_hasMissing) return hr;
  return m_missing.sound ? VFW_E_UNSUPPORTED_AUDIO : VFW_E_UNSUPPORTED_VIDEO;
}

HRESULT PipelineController::ResultForError(const GError* error) const {
  // Errors from domains not listed below become E_FAIL.
  if (!error) return E_FAIL;
  if (error->domain == GST_RESOURCE_ERROR) {
    switch (error->code) {
      case GST_RESOURCE_ERROR_NOT_FOUND:
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
      case GST_RESOURCE_ERROR_NOT_AUTHORIZED:
      case GST_RESOURCE_ERROR_OPEN_READ:
        return E_ACCESSDENIED;
      case GST_RESOURCE_ERROR_NO_SPACE_LEFT:
        return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
      case GST_RESOURCE_ERROR_WRITE:
        return HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
      default:
        return E_FAIL;
    }
  }
  if (error->domain == GST_STREAM_ERROR) {
    switch (error->code) {
      case GST_STREAM_ERROR_TYPE_NOT_FOUND:
        return VFW_E_UNKNOWN_FILE_TYPE;
      case GST_STREAM_ERROR_WRONG_TYPE:
        return VFW_E_UNSUPPORTED_STREAM;
      case GST_STREAM_ERROR_CODEC_NOT_FOUND:
      case GST_STREAM_ERROR_DECODE:
      case GST_STREAM_ERROR_DEMUX:
        return VFW_E_INVALID_FILE_FORMAT;
      default:
        return VFW_E_CANNOT_RENDER;
    }
  }
  if (error->domain == GST_CORE_ERROR && error->code == GST_CORE_ERROR_MISSING_PLUGIN) {
    // HandleError calls this before taking m_mutex, so locking here cannot deadlock.
    std::lock_guard lock(m_mutex);
    return Explained(VFW_E_CANNOT_RENDER);
  }
  return E_FAIL;
}

HRESULT PipelineController::Preroll(std::chrono::milliseconds timeout, const std::function<bool()>& damaged) {
  if (!m_pipeline) return E_UNEXPECTED;
  // Taken before the state change, so an ASYNC_DONE posted during set_state still ends the wait.
  uint64_t before = PrerollCount();
  if (gst_element_set_state(m_pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
    HRESULT failure = Failure();
    // An error posted during the failed change is more precise than the generic result.
    return FAILED(failure) ? failure : VFW_E_CANNOT_RENDER;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  constexpr std::chrono::milliseconds kLookEvery{100};
  std::unique_lock lock(m_mutex);
  for (;;) {
    std::chrono::steady_clock::duration left = deadline - std::chrono::steady_clock::now();
    // With `damaged` the wait is cut into 100 ms slices; a 5 s timeout asks it about 50 times.
    if (damaged) left = std::min<std::chrono::steady_clock::duration>(left, kLookEvery);
    bool settled = m_changed.wait_for(lock, left, [&] { return m_prerolls > before || FAILED(m_failure); });
    // Checked before `settled`, so a failure that arrives together with preroll is reported.
    if (FAILED(m_failure)) return Explained(m_failure);
    if (settled) return S_OK;
    if (!damaged || std::chrono::steady_clock::now() >= deadline) return VFW_E_TIMEOUT;
    // Unlocked so the bus handler is not blocked while `damaged` runs.
    lock.unlock();
    const bool hopeless = damaged();
    lock.lock();
    if (hopeless) return VFW_E_INVALID_FILE_FORMAT;
  }
}

void PipelineController::Fail(HRESULT hr) {
  std::lock_guard lock(m_mutex);
  if (SUCCEEDED(m_failure)) m_failure = hr;
  m_changed.notify_all();
}

HRESULT PipelineController::Failure() const {
  std::lock_guard lock(m_mutex);
  return Explained(m_failure);
}

bool PipelineController::SetState(GstState state) {
  // Raised before the change, so an answer taken while it is under way is not kept as settled.
  ForgetAnswers();
  return m_pipeline && gst_element_set_state(m_pipeline, state) != GST_STATE_CHANGE_FAILURE;
}

uint64_t PipelineController::PrerollCount() const {
  std::lock_guard lock(m_mutex);
  return m_prerolls;
}

bool PipelineController::WaitForPrerollAfter(uint64_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(m_mutex);
  // False on timeout and also when a failure ended the wait.
  return m_changed.wait_for(lock, timeout, [&] { return m_prerolls > count || FAILED(m_failure); }) &&
         SUCCEEDED(m_failure);
}

bool PipelineController::QueryPosition(gint64* position) const {
  return Query(gst_element_query_position, m_position, Moves::WhilePlaying, position);
}

bool PipelineController::QueryDuration(gint64* duration) const {
  // A negative duration means unknown and counts as no answer.
  return Query(gst_element_query_duration, m_duration, Moves::Never, duration) && *duration >= 0;
}

bool PipelineController::Query(gboolean (*query)(GstElement*, GstFormat, gint64*), SettledAnswer& kept, Moves moves,
                               gint64* value) const {
  // Long enough to spare the window's timer most queries, short enough that a position the clock
  // runs past (the stream ended, the data came late) is put right before anyone could notice.
  constexpr auto kPlayingAnswerLife = std::chrono::milliseconds(250);
  if (!m_pipeline) return false;
  // Read before querying; if a message arrives meanwhile, the stamps differ and the answer is not
  // kept.
  const uint64_t stamp = m_happenings.load();
  const auto now = std::chrono::steady_clock::now();
  {
    std::lock_guard lock(m_mutex);
    // A paused answer is reused for as long as nothing happens.
    if (kept.valid && kept.stamp == stamp && !kept.playing) {
      *value = kept.value;
      return true;
    }
    if (kept.valid && kept.stamp == stamp && now - kept.at < kPlayingAnswerLife) {
      *value = kept.value + std::chrono::duration_cast<std::chrono::nanoseconds>(now - kept.at).count();
      return true;
    }
  }
  if (!query(m_pipeline, GST_FORMAT_TIME, value)) return false;
  const GstState state = SettledState();
  // Durations pass Moves::Never, so while playing they are not kept at all.
  const bool playing = state == GST_STATE_PLAYING && moves == Moves::WhilePlaying;
  const bool settled = (state == GST_STATE_PAUSED || playing) && m_happenings.load() == stamp;
  std::lock_guard lock(m_mutex);
  kept = SettledAnswer{settled, stamp, *value, playing, now};
  return true;
}

GstState PipelineController::SettledState() const {
  GstState current = GST_STATE_VOID_PENDING;
  GstState pending = GST_STATE_VOID_PENDING;
  // A zero timeout never blocks; a change still pending gives VOID_PENDING, so nothing is kept.
  if (gst_element_get_state(m_pipeline, &current, &pending, 0) != GST_STATE_CHANGE_SUCCESS ||
      pending != GST_STATE_VOID_PENDING) {
    return GST_STATE_VOID_PENDING;
  }
  return current == GST_STATE_PAUSED || current == GST_STATE_PLAYING ? current : GST_STATE_VOID_PENDING;
}

bool PipelineController::AtEndOfStream() const {
  std::lock_guard lock(m_mutex);
  return m_endOfStream;
}

void PipelineController::ClearEndOfStream() {
  std::lock_guard lock(m_mutex);
  m_endOfStream = false;
}

void PipelineController::WatchActivity(GstElement* source, GstElement* sink) {
  // Sources added later inside the bin are probed as they appear.
  if (GST_IS_BIN(source)) g_signal_connect(source, "deep-element-added", G_CALLBACK(&PipelineController::OnSourceAdded), this);
  GstPad* pad = gst_element_get_static_pad(sink, "sink");
  if (pad) {
    ProbeActivity(pad);
    gst_object_unref(pad);
  }
  NoteActivity();
}

void PipelineController::OnSourceAdded(GstBin*, GstBin*, GstElement* element, gpointer self) {
  GstElementFactory* factory = gst_element_get_factory(element);
  const char* klass = factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
  // Only elements whose class metadata names Source are probed on their src pad.
  if (!klass || !std::strstr(klass, "Source")) return;
  GstPad* pad = gst_element_get_static_pad(element, "src");
  if (!pad) return;
  static_cast<PipelineController*>(self)->ProbeActivity(pad);
  gst_object_unref(pad);
}

void PipelineController::ProbeActivity(GstPad* pad) {
  // Buffers and buffer lists both count; the probe passes data on unchanged.
  gst_pad_add_probe(pad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                    [](GstPad*, GstPadProbeInfo*, gpointer self) {
                      static_cast<PipelineController*>(self)->NoteActivity();
                      return GST_PAD_PROBE_OK;
                    },
                    this, nullptr);
}

// Stored as raw clock ticks in an atomic, so streaming threads write it without the mutex.
void PipelineController::NoteActivity() { m_lastActivity = std::chrono::steady_clock::now().time_since_epoch().count(); }

std::chrono::steady_clock::duration PipelineController::TimeSinceActivity() const {
  std::chrono::steady_clock::duration last(m_lastActivity.load());
  return std::chrono::steady_clock::now().time_since_epoch() - last;
}

void PipelineController::ReportEvents(bool report) {
  std::lock_guard lock(m_mutex);
  m_reportEvents = report;
}

}  // namespace dshow
