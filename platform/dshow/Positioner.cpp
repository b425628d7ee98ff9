#include "platform/dshow/Positioner.h"

#include <algorithm>

#include "platform/dshow/GstRuntime.h"
#include "platform/dshow/RawSoundDescriptions.h"
#include "platform/dshow/RealMediaSource.h"
#include "platform/dshow/SampleCountStamps.h"
#include "platform/dshow/WmaDecoder.h"

namespace dshow {

namespace {

// mpegpsdemux's accurate seeks land up to 1.2 s late; seeking this much earlier lands before.
constexpr gint64 kLeadIn = 2 * GST_SECOND;
// Sound decoders need the packets before a position to decode it: an MP3 frame may take its bits from
// the frames before it, and AAC, Vorbis and Opus overlap each frame with the last. A seek right to the
// range's start makes the decoder drop or fade its first frame there, and the range would open with
// a gap. The extraction seeks this much earlier; the clipper cuts the decoded sound to the sample.
constexpr gint64 kDecoderLeadIn = GST_SECOND / 2;
constexpr std::chrono::seconds kSettleTimeout{5};
// How often the background watch looks whether a RealMedia index has arrived.
constexpr std::chrono::milliseconds kIndexWatchInterval{50};

}  // namespace

void Positioner::Watch(GstElement* pipeline) {
  g_signal_connect(pipeline, "deep-element-added", G_CALLBACK(&Positioner::OnElementAdded), this);
}

void Positioner::OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer data) {
  auto* self = static_cast<Positioner*>(data);
  if (IsMadeBy(element, "mpegpsdemux")) self->m_method = Method::LeadIn;
  // auparse seeks to the byte of a sample as if the header were not there: it plays the header as
  // sound and ends a range short by its length. Its files are plain samples, cheap to read again.
  if (IsMadeBy(element, "auparse")) {
    self->m_method = Method::Restart;
    SampleCountStamps::Attach(element);
  }
  if (IsMadeBy(element, "qtdemux")) RawSoundDescriptions::Attach(element);
  if (IsMadeBy(element, "avdec_wmav1") || IsMadeBy(element, "avdec_wmav2") || IsMadeBy(element, kWmaDecoderFactory)) {
    self->m_decoderKeepsOverlap = true;
  }
  self->m_indexedRestart.Notice(element);
  if (self->m_skipper && RealMediaSource::IsSource(element)) self->StartWatchingIndex();
}

void Positioner::StartWatchingIndex() {
  std::lock_guard lock(m_watchMutex);
  if (m_watching || m_closing) return;
  m_watching = true;
  m_watcher = std::thread([this] { WatchIndex(); });
}

void Positioner::Close() {
  {
    std::lock_guard lock(m_watchMutex);
    m_closing = true;
  }
  m_watchWake.notify_all();
  if (m_watcher.joinable()) m_watcher.join();
  std::lock_guard lock(m_watchMutex);
  m_closing = false;
  m_watching = false;
}

void Positioner::WatchIndex() {
  std::unique_lock lock(m_watchMutex);
  while (!m_watchWake.wait_for(lock, kIndexWatchInterval, [&] { return m_closing; })) {
    lock.unlock();
    bool done = RestartOnArrivedIndex();
    lock.lock();
    if (done) return;
  }
}

bool Positioner::RestartOnArrivedIndex() {
  // A seek or a state change under way goes first; the watch looks again later.
  std::unique_lock lock(m_mutex, std::try_to_lock);
  if (!lock.owns_lock() || !m_pipeline.Prerolled()) return false;
  switch (m_indexedRestart.SourceIndex()) {
    case RealMediaSource::LateIndex::None:
      return true;
    case RealMediaSource::LateIndex::Pending:
      return false;
    case RealMediaSource::LateIndex::Arrived:
      break;
  }
  // At the end a restart would end the stream again, and the window would hear of it twice.
  gint64 position = -1;
  if (m_pipeline.AtEndOfStream() || !m_indexedRestart.Worthwhile() ||
      !gst_element_query_position(m_pipeline.Pipeline(), GST_FORMAT_TIME, &position) || position < 0) {
    return false;
  }
  m_restarting = true;
  uint64_t prerolls = 0;
  if (m_indexedRestart.Run(m_pipeline, position, DemuxerStop(m_stop, CurrentMethod()), m_wanted, &prerolls)) {
    m_method = Method::Accurate;
  } else {
    m_method = Method::Restart;
    prerolls = Restart(position, m_wanted);
  }
  m_pipeline.WaitForPrerollAfter(prerolls, kSettleTimeout);
  m_restarting = false;
  return true;
}

void Positioner::AwaitStampJudgement() {
  Stamps unwatched = Stamps::Unwatched;
  m_stamps.compare_exchange_strong(unwatched, Stamps::Awaited);
}

void Positioner::JudgeStamps(bool still) { m_stamps = still ? Stamps::Still : Stamps::Moving; }

Positioner::Method Positioner::CurrentMethod() const {
  const Stamps stamps = m_stamps;
  return stamps == Stamps::Awaited || stamps == Stamps::Still ? Method::Restart : m_method.load();
}

bool Positioner::ChangeState(GstState state) {
  std::lock_guard lock(m_mutex);
  m_wanted = state;
  return m_pipeline.SetState(state);
}

bool Positioner::Seek(gint64 start, gint64 stop, GstState resume, bool settle) {
  std::lock_guard lock(m_mutex);
  if (!m_pipeline.Pipeline() || !m_pipeline.Prerolled()) return false;
  if (start >= 0) start += m_origin;
  if (stop >= 0) stop += m_origin;
  if (stop >= 0) m_stop = stop;
  if (m_clipper && start >= 0) m_clipper->SetRange(start, stop);
  const Method method = CurrentMethod();
  gint64 demuxerStop = DemuxerStop(stop, method);
  if (start < 0) return SeekStop(demuxerStop);

  uint64_t prerolls = SettledPrerollCount();
  m_pipeline.ClearEndOfStream();
  bool done = false;
  if (method == Method::Accurate && m_clipper && m_decoderKeepsOverlap && start <= m_origin) {
    // Flushed at the start, the decoder would open the range with the overlap of the last frame it
    // decoded while prerolling. Later starts are sought with a lead-in, which decodes it away.
    prerolls = Restart(start, resume);
    done = true;
  } else if (method == Method::Accurate) {
    // Never before the time line's start: some demuxers (tsdemux) lose their way there.
    done = SeekFrom(m_clipper ? std::max<gint64>(m_origin, start - kDecoderLeadIn) : start, demuxerStop);
  } else if (method == Method::LeadIn) {
    if (m_skipper) m_skipper->Arm(start);
    done = SeekFrom(std::max<gint64>(0, start - kLeadIn), demuxerStop);
  }
  if (!done && m_indexedRestart.Worthwhile()) {
    // A RealMedia index was built since the demuxer started: restart it once with the index.
    done = m_indexedRestart.Run(m_pipeline, start, demuxerStop, resume, &prerolls);
    if (done) m_method = Method::Accurate;
  }
  if (!done) {
    // A demuxer that refused the seek refuses the next ones too; stamps still to be judged are not
    // known to mislead it yet.
    if (method != Method::Restart) m_method = Method::Restart;
    prerolls = Restart(start, resume);
  }
  if (settle) m_pipeline.WaitForPrerollAfter(prerolls, kSettleTimeout);
  return true;
}

uint64_t Positioner::SettledPrerollCount() {
  // A pause just asked for completes with a preroll of its own, which is not the seek's: it ends first.
  // Only a change towards PAUSED ends that way: a playing pipeline can stay "async" with nothing to
  // come, and waiting there held every seek for the whole timeout.
  uint64_t prerolls = m_pipeline.PrerollCount();
  GstState current = GST_STATE_VOID_PENDING;
  GstState pending = GST_STATE_VOID_PENDING;
  if (gst_element_get_state(m_pipeline.Pipeline(), &current, &pending, 0) == GST_STATE_CHANGE_ASYNC &&
      pending == GST_STATE_PAUSED) {
    m_pipeline.WaitForPrerollAfter(prerolls, kSettleTimeout);
  }
  return m_pipeline.PrerollCount();
}

gint64 Positioner::DemuxerStop(gint64 stop, Method method) const {
  if (stop < 0) return -1;
  // mpegpsdemux ends a range by the packets' system clock, which runs ~0.4 s ahead of their
  // timestamps, and clamps a stop to its own short duration estimate: it would end early. The
  // clipper (extraction) ends those ranges by timestamp instead, as it ends them for a demuxer
  // that cannot seek at all.
  if (method == Method::LeadIn || method == Method::Restart) return -1;
  gint64 duration = -1;
  if (m_pipeline.QueryDuration(&duration) && stop >= duration + m_origin) return -1;
  return stop;
}

bool Positioner::SeekStop(gint64 stop) {
  if (stop < 0) return true;
  m_pipeline.ForgetAnswers();
  return gst_element_seek(m_pipeline.Pipeline(), 1.0, GST_FORMAT_TIME, GST_SEEK_FLAG_NONE, GST_SEEK_TYPE_NONE, 0,
                          GST_SEEK_TYPE_SET, stop);
}

bool Positioner::SeekFrom(gint64 seekStart, gint64 stop) {
  auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
  m_pipeline.ForgetAnswers();
  return gst_element_seek(m_pipeline.Pipeline(), 1.0, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, seekStart,
                          stop >= 0 ? GST_SEEK_TYPE_SET : GST_SEEK_TYPE_NONE, stop >= 0 ? stop : 0);
}

uint64_t Positioner::Restart(gint64 start, GstState resume) {
  // The demuxer cannot seek: play again from the beginning and drop what comes before the target.
  if (m_skipper) m_skipper->Arm(start);
  m_pipeline.SetState(GST_STATE_READY);
  // READY cancelled any preroll still pending from before: the next one is the restarted pipeline's.
  uint64_t prerolls = m_pipeline.PrerollCount();
  m_pipeline.SetState(resume == GST_STATE_PLAYING ? GST_STATE_PLAYING : GST_STATE_PAUSED);
  return prerolls;
}

}  // namespace dshow
