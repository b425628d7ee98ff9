// MP3 encoding on several cores. LAME works frame after frame on one thread, and on whole clips it
// alone takes longer than decoding, so the sound is cut into pieces that overlap by a few dozen
// frames, each piece is encoded by a LAME of its own on a worker thread, and the encodings are
// joined in order where the stream allows it (see Mp3Join.h). Where no frame in an overlap allows a
// join, the LAME of the piece before goes on through the next piece's samples instead. The stream's
// first piece is encoded on the calling thread as it arrives, and bytes go out as soon as no join
// can change them, so output starts at once even from a slow source. The output is one MP3 stream,
// with LAME's Info frame first when it writes one, and decodes to exactly the samples that went in.
//
// On a single core the pieces would only cost more: there one LAME session encodes everything as
// it arrives.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/dshow/LameInfoFrame.h"
#include "platform/dshow/LameSession.h"

namespace dshow {

class ParallelLameEncoder {
 public:
  // How the sound is cut, in frames of the stream; the workers are the threads that encode.
  // Chosen from measurement. A new LAME spends its first frames filling its reservoir and the next
  // ones draining it; on dense sound it reaches the state of the LAME before it only some 25 frames
  // in (before that no frame allows a join), so a piece starts 32 frames early. Pieces of 256 frames
  // (6.7 s at 44.1 kHz) keep that overlap to 16 % more processor time. A worker takes its piece's
  // samples as they arrive, and a piece starts only when a worker is free, so the samples of one
  // piece per worker are held (two workers, stereo: 5.5 MB). Lead and trail together must be
  // shorter than a piece.
  struct Layout {
    long pieceFrames = 256;
    // A piece starts this many frames before its own part to let LAME settle...
    long leadFrames = 32;
    // ...and its predecessor runs on this many past it. Joins are tried from `settleFrames` into the
    // lead to `settleFrames` before the end of the trail, where the predecessor still had sound after
    // the frame to look ahead at.
    long trailFrames = 8;
    long settleFrames = 3;
    // 0: as SetWorkersPerEncoder says, else one per core the process may use, at most four.
    int workers = 0;
  };

  // For encoders made from now on whose layout leaves the workers open: a program that runs several
  // encodings at once shares the cores among them, since pieces only cost more once every core is
  // busy. 0 gives one per core again.
  static void SetWorkersPerEncoder(int workers);

  ParallelLameEncoder();
  explicit ParallelLameEncoder(const Layout& layout);
  ~ParallelLameEncoder();
  ParallelLameEncoder(const ParallelLameEncoder&) = delete;
  ParallelLameEncoder& operator=(const ParallelLameEncoder&) = delete;

  // As LameSession's: false when LAME refuses the format.
  bool Open(int rate, int channels, const LameSession::Settings& settings);
  // Stops the workers; what they were encoding is dropped.
  void Close();
  bool IsOpen() const { return m_rate > 0; }
  int Rate() const { return m_rate; }
  int Channels() const { return m_channels; }

  // Takes interleaved samples and appends the MP3 bytes that are final: with several workers, those
  // no join to come can change. Waits while the workers are as far behind as the layout allows.
  bool Encode(const float* samples, size_t frames, std::vector<unsigned char>* out);
  // Appends the rest of the stream.
  bool Finish(std::vector<unsigned char>* out);
  // After Finish: the final Info frame, the same size as the one the stream began with; empty when
  // the stream began with none.
  std::vector<unsigned char> InfoFrame() const;

  // How many pieces were joined to the stream, and how many were encoded again by the LAME of the
  // piece before because no frame allowed a join.
  long Joins() const { return m_joins; }
  long Continued() const { return m_continued; }

 private:
  struct Piece;

  bool Parallel() const { return m_layout.workers > 1; }
  long long PieceStart(long index) const;
  long long PieceEnd(long index) const;
  void StartWorkers();
  void StopWorkers();
  void WorkerLoop();
  bool OpenSession(Piece* piece) const;
  void EncodePiece(Piece* piece);
  bool StartPiece(std::vector<unsigned char>* out);
  bool Take(Piece* piece, const float* samples, size_t frames);
  bool Complete(std::vector<unsigned char>* out);
  void EmitSettled(std::vector<unsigned char>* out);
  bool WaitForWorker(std::vector<unsigned char>* out);
  void Submit(const std::shared_ptr<Piece>& piece);
  void Abandon();
  bool CollectFinished(bool wait, std::vector<unsigned char>* out);
  bool EncodeSteps(Piece* piece, const float* samples, size_t frames);
  bool EncodeMore(Piece* piece, const float* samples, size_t frames);
  void FindFrames(Piece* piece) const;
  bool Join(std::shared_ptr<Piece> next, std::vector<unsigned char>* out);
  bool ContinuePrevious(Piece& next);
  void Recycle(std::vector<float>* samples);
  void BeginOutput(const Piece& piece);
  void KeepInfoFrame();
  // Counts bytes that went out for the Info frame.
  void Count(const unsigned char* data, size_t size);

  Layout m_layout;
  LameSession::Settings m_settings;
  int m_rate = 0;
  int m_channels = 0;
  int m_frameSamples = 0;
  LameSession m_direct;  // the single-core path

  long long m_samplesIn = 0;
  std::deque<std::shared_ptr<Piece>> m_filling;    // taking samples; after the first, also submitted
  std::vector<std::vector<float>> m_spareBuffers;
  long m_nextIndex = 0;
  std::deque<std::shared_ptr<Piece>> m_submitted;  // in order; encoding or encoded
  std::shared_ptr<Piece> m_previous;               // encoded, waiting for its successor
  size_t m_keptFrom = 0;                           // its bytes before this are out
  bool m_outputBegun = false;
  size_t m_infoBytesLeft = 0;                      // of LAME's empty Info frame, not counted as sound
  std::vector<unsigned char> m_lameInfo;
  LameInfoFrame m_info;
  long m_joins = 0;
  long m_continued = 0;

  std::mutex m_mutex;
  std::condition_variable m_workToDo;
  std::condition_variable m_workDone;
  std::deque<std::shared_ptr<Piece>> m_queue;
  bool m_stopping = false;
  std::vector<std::thread> m_workers;
};

}  // namespace dshow
