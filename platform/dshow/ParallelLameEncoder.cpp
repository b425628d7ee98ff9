#include "platform/dshow/ParallelLameEncoder.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/dshow/BatchScheduling.h"
#include "platform/dshow/Mp3FrameLayout.h"
#include "platform/dshow/Mp3Join.h"

namespace dshow {

namespace {

constexpr int kMostWorkers = 4;
// Samples per channel handed to LAME at once, so that stopping waits for little.
constexpr size_t kFramesPerStep = 1 << 16;

std::atomic<int> g_workersPerEncoder{0};

int UsableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace

struct ParallelLameEncoder::Piece {
  long index = 0;
  long long start = 0;  // the first sample, per channel, in the whole sound
  long long end = 0;    // and the sample after the last its session was given
  long lastIndex = 0;   // the last piece whose part it holds: its own, or more after a failed join
  bool encodedHere = false;  // the stream's start, encoded on the calling thread
  // Until the piece has taken over from its predecessor: a failed join continues that one with them.
  // The stream's start keeps none: it is encoded as its samples arrive. Reserved in full before a
  // worker reads it, so that it never moves while samples are added.
  std::vector<float> samples;
  // Under the mutex: how many of `samples` the worker may read, whether that is all of them, and
  // whether the piece is no longer wanted.
  size_t given = 0;
  bool complete = false;
  bool abandoned = false;
  // Set by the worker; `done` under the mutex. The session stays open (not flushed), so that the
  // stream can go on from where the piece ends.
  std::unique_ptr<LameSession> session;
  Mp3Encoding encoding;
  std::vector<unsigned char> lameInfo;  // the stream's start only: LAME's Info frame so far
  bool ok = false;
  bool done = false;
};

ParallelLameEncoder::ParallelLameEncoder() : ParallelLameEncoder(Layout{}) {}

ParallelLameEncoder::ParallelLameEncoder(const Layout& layout) : m_layout(layout) {
  if (m_layout.workers <= 0) m_layout.workers = g_workersPerEncoder.load();
  if (m_layout.workers <= 0) m_layout.workers = std::clamp(UsableCores(), 1, kMostWorkers);
}

void ParallelLameEncoder::SetWorkersPerEncoder(int workers) { g_workersPerEncoder.store(workers); }

ParallelLameEncoder::~ParallelLameEncoder() { Close(); }

bool ParallelLameEncoder::Open(int rate, int channels, const LameSession::Settings& settings) {
  Close();
  if (!m_direct.Open(rate, channels, settings)) return false;
  // The workers open sessions of their own; this one only showed that LAME takes the format.
  if (Parallel()) m_direct.Close();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = false;
  }
  m_rate = rate;
  m_channels = channels;
  m_settings = settings;
  m_frameSamples = SamplesPerMp3Frame(rate);
  return true;
}

void ParallelLameEncoder::Close() {
  StopWorkers();
  m_direct.Close();
  m_rate = 0;
  m_channels = 0;
  m_samplesIn = 0;
  m_filling.clear();
  m_spareBuffers.clear();
  m_nextIndex = 0;
  m_submitted.clear();
  m_previous.reset();
  m_keptFrom = 0;
  m_outputBegun = false;
  m_infoBytesLeft = 0;
  m_lameInfo.clear();
  m_info = LameInfoFrame();
  m_joins = 0;
  m_continued = 0;
}

long long ParallelLameEncoder::PieceStart(long index) const {
  if (index == 0) return 0;
  return static_cast<long long>(index * m_layout.pieceFrames - m_layout.leadFrames) * m_frameSamples;
}

long long ParallelLameEncoder::PieceEnd(long index) const {
  return static_cast<long long>((index + 1) * m_layout.pieceFrames + m_layout.trailFrames) * m_frameSamples;
}

void ParallelLameEncoder::StartWorkers() {
  if (!m_workers.empty()) return;
  for (int i = 0; i < m_layout.workers; ++i) m_workers.emplace_back([this] { WorkerLoop(); });
}

void ParallelLameEncoder::StopWorkers() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
    m_queue.clear();
  }
  m_workToDo.notify_all();
  for (std::thread& worker : m_workers) worker.join();
  m_workers.clear();
}

void ParallelLameEncoder::WorkerLoop() {
  // Encoding is throughput work: it should not preempt the threads that feed it.
  ScheduleThisThreadAsBatch();
  for (;;) {
    std::shared_ptr<Piece> piece;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_workToDo.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
      if (m_stopping) return;
      piece = m_queue.front();
      m_queue.pop_front();
    }
    EncodePiece(piece.get());
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      piece->done = true;
    }
    m_workDone.notify_all();
  }
}

// Only the stream's start carries the Info frame.
bool ParallelLameEncoder::OpenSession(Piece* piece) const {
  piece->session = std::make_unique<LameSession>();
  return piece->session->Open(m_rate, m_channels, m_settings, piece->index == 0);
}

// Encodes the piece's samples as they arrive, so that a piece's worker starts with its first
// samples rather than its last.
void ParallelLameEncoder::EncodePiece(Piece* piece) {
  if (!OpenSession(piece)) return;
  const float* samples = nullptr;
  size_t encoded = 0;
  for (;;) {
    size_t given = 0;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_workToDo.wait(lock, [&] { return m_stopping || piece->abandoned || piece->complete || piece->given > encoded; });
      if (m_stopping || piece->abandoned) return;
      if (piece->given == encoded) break;  // complete
      samples = piece->samples.data();
      given = piece->given;
    }
    const size_t channels = static_cast<size_t>(m_channels);
    if (!EncodeSteps(piece, samples + encoded, (given - encoded) / channels)) return;
    encoded = given;
  }
  FindFrames(piece);
  piece->ok = true;
}

bool ParallelLameEncoder::EncodeSteps(Piece* piece, const float* samples, size_t frames) {
  const size_t channels = static_cast<size_t>(m_channels);
  for (size_t at = 0; at < frames; at += kFramesPerStep) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_stopping) return false;
    }
    const size_t step = std::min(kFramesPerStep, frames - at);
    if (!piece->session->Encode(samples + at * channels, step, &piece->encoding.bytes)) return false;
  }
  return true;
}

// Feeds the piece's session and finds the whole frames of what it gave so far.
bool ParallelLameEncoder::EncodeMore(Piece* piece, const float* samples, size_t frames) {
  if (!EncodeSteps(piece, samples, frames)) return false;
  FindFrames(piece);
  return true;
}

void ParallelLameEncoder::FindFrames(Piece* piece) const {
  Mp3Encoding& encoding = piece->encoding;
  encoding.frames = ScanMp3Frames(encoding.bytes.data(), encoding.bytes.size());
  // LAME tells whether its first frame is the empty Info frame once it has made a frame of sound.
  if (piece->index == 0) piece->lameInfo = piece->session->InfoFrame();
  if (!piece->lameInfo.empty() && !encoding.frames.empty()) encoding.frames.erase(encoding.frames.begin());
  encoding.firstFrame = static_cast<long>(piece->start / m_frameSamples);
}

bool ParallelLameEncoder::StartPiece(std::vector<unsigned char>* out) {
  auto piece = std::make_shared<Piece>();
  piece->index = m_nextIndex++;
  piece->start = m_samplesIn;
  piece->end = m_samplesIn;
  piece->lastIndex = piece->index;
  if (piece->index == 0) {
    // The stream's start is encoded here as it arrives, so that the file holds sound from the first
    // second on, even when the source comes slowly; the workers take the pieces after it.
    piece->encodedHere = true;
    if (!OpenSession(piece.get())) return false;
    m_filling.push_back(std::move(piece));
    return true;
  }
  // Waiting for a worker first lets the piece take the samples of one that was joined meanwhile.
  if (!WaitForWorker(out)) return false;
  // Its full size at once: growing by doubling would hold up to twice that for a while. Buffers are
  // used again rather than freed: blocks of megabytes freed and taken again in turn by several
  // threads leave the allocator holding far more than is in use.
  if (!m_spareBuffers.empty()) {
    piece->samples = std::move(m_spareBuffers.back());
    m_spareBuffers.pop_back();
  }
  piece->samples.reserve(static_cast<size_t>(PieceEnd(piece->index) - piece->start) * static_cast<size_t>(m_channels));
  Submit(piece);
  m_filling.push_back(std::move(piece));
  return true;
}

bool ParallelLameEncoder::Encode(const float* samples, size_t frames, std::vector<unsigned char>* out) {
  if (!IsOpen()) return false;
  if (!Parallel()) return m_direct.Encode(samples, frames, out);
  const size_t channels = static_cast<size_t>(m_channels);
  while (frames > 0) {
    if (m_filling.empty() && !StartPiece(out)) return false;
    const Piece& front = *m_filling.front();
    // The next piece begins inside this one's part, so the overlap goes to both.
    const long long nextStart = PieceStart(front.index + 1);
    if (m_filling.size() == 1 && m_samplesIn == nextStart && !StartPiece(out)) return false;
    long long step = std::min(static_cast<long long>(frames), PieceEnd(front.index) - m_samplesIn);
    if (m_filling.size() == 1) step = std::min(step, nextStart - m_samplesIn);
    for (const std::shared_ptr<Piece>& piece : m_filling) {
      if (!Take(piece.get(), samples, static_cast<size_t>(step))) return false;
    }
    m_samplesIn += step;
    samples += static_cast<size_t>(step) * channels;
    frames -= static_cast<size_t>(step);
    if (m_samplesIn == PieceEnd(front.index) && !Complete(out)) return false;
  }
  if (!CollectFinished(false, out)) return false;
  EmitSettled(out);
  return true;
}

// A piece encoded here takes the samples at once; the others keep them for their worker.
bool ParallelLameEncoder::Take(Piece* piece, const float* samples, size_t frames) {
  piece->end += static_cast<long long>(frames);
  if (piece->encodedHere) return EncodeMore(piece, samples, frames);
  const size_t count = frames * static_cast<size_t>(m_channels);
  if (piece->samples.size() + count > piece->samples.capacity()) return false;  // would move under the worker
  piece->samples.insert(piece->samples.end(), samples, samples + count);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    piece->given = piece->samples.size();
  }
  m_workToDo.notify_all();
  return true;
}

// The first piece being filled has all its samples.
bool ParallelLameEncoder::Complete(std::vector<unsigned char>* out) {
  std::shared_ptr<Piece> piece(std::move(m_filling.front()));
  m_filling.pop_front();
  if (!piece->encodedHere) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      piece->complete = true;
    }
    m_workToDo.notify_all();
    return true;
  }
  piece->ok = true;
  return Join(std::move(piece), out);
}

// A piece goes to the workers as it starts, once fewer than one per worker are out: the samples held
// are then those of the pieces being encoded. The oldest of those has all its samples.
bool ParallelLameEncoder::WaitForWorker(std::vector<unsigned char>* out) {
  while (m_submitted.size() >= static_cast<size_t>(m_layout.workers)) {
    if (!CollectFinished(true, out)) return false;
  }
  return true;
}

void ParallelLameEncoder::Submit(const std::shared_ptr<Piece>& piece) {
  StartWorkers();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(piece);
  }
  m_submitted.push_back(piece);
  m_workToDo.notify_all();
}

// Joins the encoded pieces at the front, in order; with `wait`, waits for the first one.
bool ParallelLameEncoder::CollectFinished(bool wait, std::vector<unsigned char>* out) {
  while (!m_submitted.empty()) {
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      if (!m_submitted.front()->done && !wait) return true;
      m_workDone.wait(lock, [this] { return m_submitted.front()->done; });
    }
    std::shared_ptr<Piece> next = std::move(m_submitted.front());
    m_submitted.pop_front();
    if (!Join(std::move(next), out)) return false;
    wait = false;
  }
  return true;
}

bool ParallelLameEncoder::Join(std::shared_ptr<Piece> next, std::vector<unsigned char>* out) {
  if (!next->ok) return false;
  if (!m_previous) {
    m_previous = std::move(next);
    Recycle(&m_previous->samples);
    EmitSettled(out);
    return true;
  }
  const long boundary = next->index * m_layout.pieceFrames;
  const std::optional<long> join =
      FindJoinFrame(m_previous->encoding, m_keptFrom, next->encoding,
                    boundary - m_layout.leadFrames + m_layout.settleFrames,
                    boundary + m_layout.trailFrames - m_layout.settleFrames);
  if (!join) return ContinuePrevious(*next);
  BeginOutput(*m_previous);
  const size_t base = out->size();
  AppendUpToJoin(m_previous->encoding, m_keptFrom, next->encoding, *join, out);
  Count(out->data() + base, out->size() - base);
  m_keptFrom = next->encoding.Frame(*join)->offset;
  KeepInfoFrame();
  m_previous = std::move(next);
  Recycle(&m_previous->samples);
  ++m_joins;
  EmitSettled(out);
  return true;
}

// No frame allowed the join: the previous piece's LAME goes on through the next piece's samples, as
// one LAME would have, and the next piece's encoding is dropped.
bool ParallelLameEncoder::ContinuePrevious(Piece& next) {
  Piece& previous = *m_previous;
  const size_t channels = static_cast<size_t>(m_channels);
  const size_t known = static_cast<size_t>(previous.end - next.start) * channels;
  const size_t frames = (next.samples.size() - known) / channels;
  if (!EncodeMore(&previous, next.samples.data() + known, frames)) return false;
  previous.end = next.end;
  previous.lastIndex = next.index;
  Recycle(&next.samples);
  ++m_continued;
  return true;
}

// Puts out the bytes of the piece that took over last (or of the stream's start, while it is still
// being encoded) that no join to come can change.
void ParallelLameEncoder::EmitSettled(std::vector<unsigned char>* out) {
  const Piece* piece = m_previous.get();
  if (!piece && !m_filling.empty() && m_filling.front()->encodedHere) piece = m_filling.front().get();
  if (!piece || piece->encoding.frames.empty()) return;
  const long firstJoin = (piece->lastIndex + 1) * m_layout.pieceFrames - m_layout.leadFrames + m_layout.settleFrames;
  const size_t settled = SettledBytes(piece->encoding, firstJoin);
  if (settled <= m_keptFrom) return;
  BeginOutput(*piece);
  const std::vector<unsigned char>& bytes = piece->encoding.bytes;
  const size_t base = out->size();
  out->insert(out->end(), bytes.begin() + static_cast<std::ptrdiff_t>(m_keptFrom),
              bytes.begin() + static_cast<std::ptrdiff_t>(settled));
  Count(out->data() + base, out->size() - base);
  m_keptFrom = settled;
}

// LAME's Info frame from the stream's start as it stands when that LAME stops: its header follows
// the last frame LAME made.
void ParallelLameEncoder::KeepInfoFrame() {
  if (m_previous->index == 0 && !m_previous->lameInfo.empty()) m_lameInfo = m_previous->lameInfo;
}

// The last piece started, begun in the trail of the one before when the stream ended: its worker
// stops and nothing waits for it.
void ParallelLameEncoder::Abandon() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_filling.back()->abandoned = true;
  }
  m_workToDo.notify_all();
  m_submitted.pop_back();
  m_filling.pop_back();
}

void ParallelLameEncoder::Recycle(std::vector<float>* samples) {
  samples->clear();
  m_spareBuffers.push_back(std::move(*samples));
  *samples = {};
}

// The stream's start goes out with the first bytes: from then on its Info frame is known.
void ParallelLameEncoder::BeginOutput(const Piece& piece) {
  if (piece.index != 0 || m_outputBegun) return;
  m_outputBegun = true;
  m_lameInfo = piece.lameInfo;
  m_infoBytesLeft = m_lameInfo.size();
}

void ParallelLameEncoder::Count(const unsigned char* data, size_t size) {
  const size_t info = std::min(m_infoBytesLeft, size);
  m_infoBytesLeft -= info;
  m_info.AddSound(data + info, size - info);
}

bool ParallelLameEncoder::Finish(std::vector<unsigned char>* out) {
  if (!IsOpen()) return false;
  if (!Parallel()) return m_direct.Finish(out);
  if (m_filling.empty() && m_submitted.empty() && !m_previous && !StartPiece(out)) return false;
  // The first piece being filled runs to the end; one that began in its trail is not needed.
  if (m_filling.size() > 1) Abandon();
  if (!m_filling.empty() && !Complete(out)) return false;
  while (!m_submitted.empty()) {
    if (!CollectFinished(true, out)) return false;
  }
  Piece& last = *m_previous;
  if (!last.session->Finish(&last.encoding.bytes)) return false;
  FindFrames(&last);
  BeginOutput(last);
  KeepInfoFrame();
  const std::vector<unsigned char>& bytes = last.encoding.bytes;
  const size_t base = out->size();
  out->insert(out->end(), bytes.begin() + static_cast<std::ptrdiff_t>(m_keptFrom), bytes.end());
  Count(out->data() + base, out->size() - base);
  m_previous.reset();
  return true;
}

std::vector<unsigned char> ParallelLameEncoder::InfoFrame() const {
  if (!Parallel()) return m_direct.InfoFrame();
  if (m_lameInfo.empty()) return {};
  return m_info.Complete(m_lameInfo, m_samplesIn);
}

}  // namespace dshow
