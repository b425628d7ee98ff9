// Cuts decoded sound to a range by its timestamps, to the sample, and ends the stream at the range's
// end. It guards every extraction: it does the whole cut where the demuxer refuses seeks and trims
// what an accurate seek leaves around the range elsewhere. Where the track has no sound for part of
// the range (it starts late, ends early or has a gap), silence takes that part, so that the result
// lasts as long as the range and stays in step with the picture.
#pragma once

#include <gst/audio/audio.h>
#include <gst/gst.h>

#include <mutex>

#include "platform/dshow/StreamLengths.h"

namespace dshow {

class RangeClipper {
 public:
  RangeClipper() = default;
  RangeClipper(const RangeClipper&) = delete;
  RangeClipper& operator=(const RangeClipper&) = delete;

  // Watches the decoded sound pad; the pipeline must be shut down before this object goes.
  void Attach(GstPad* pad);
  // Where the source's length is learnt besides the sound's own pad; it must outlive the pipeline.
  void UseLengths(StreamLengths* lengths) { m_lengths = lengths; }
  // Stream times in ns; stop -1 means to the end.
  void SetRange(gint64 start, gint64 stop);
  // For a stream that cannot seek (a pipe): the sound that has passed stays, what comes next follows
  // it without a gap, and the stream ends at `stop` (stream time, -1 for its own end) or its own end,
  // with no silence after it: a stream's header may claim any length.
  void ContinueTo(gint64 stop);
  // The range set last; false before any.
  bool Range(gint64* start, gint64* stop);
  // Stream time where the sound's time line starts: its first segment's start or its first
  // sound, whichever is earlier; -1 before any sound has passed.
  gint64 FirstStreamTime();
  // Whether any of the track's own sound (not silence put in its place) fell inside the range since
  // it was set.
  bool HeardSound();

 private:
  static GstPadProbeReturn OnProbe(GstPad* pad, GstPadProbeInfo* info, gpointer self);
  GstPadProbeReturn OnBuffer(GstPad* pad, GstPadProbeInfo* info);
  // The range in the buffer timestamps of the current segment.
  bool ClipSegment(GstSegment* clip) const;
  void NoteFirst(GstClockTime pts);
  void OnEndOfStream(GstPad* pad);
  // Fills a gap before a kept buffer with silence and notes where the next sample is due; true when
  // the kept buffer reaches the range's end.
  bool KeepInStep(GstPad* pad, GstBuffer* kept, const GstAudioInfo& audio);
  void OnSegment(GstPad* pad, const GstSegment& segment);
  // Pushes silence from m_next up to `until` (stream time) ahead of what comes next.
  void FillUntil(GstPad* pad, gint64 until);
  // The source's length in ns as the sound's pad and the other streams tell it; false if unknown.
  bool SourceLength(GstPad* pad, gint64* duration);

  StreamLengths* m_lengths = nullptr;
  std::mutex m_mutex;
  bool m_hasRange = false;
  gint64 m_start = 0;
  gint64 m_stop = -1;
  GstSegment m_segment{};
  bool m_hasSegment = false;
  bool m_ended = false;
  gint64 m_firstStreamTime = -1;
  bool m_heardSound = false;
  // Stream time at which the next sample is due once the range has begun; -1 before.
  gint64 m_next = -1;
  // How long the sound and silence handed on since the range began last, counted by samples: small
  // jumps in the timestamps move m_next on without silence, so it may run ahead of this.
  gint64 m_handedOn = 0;
  // The next sample is due where the next buffer says: nothing was flushed before the range began.
  bool m_continuing = false;
  // Silence follows a track that ends before the range does.
  bool m_fillsEnd = true;
  // Whether a segment has passed since the last flush or stream start: silence may only follow one.
  bool m_segmentSinceStart = false;
  // Stream time where the first segment began, -1 before one.
  gint64 m_firstSegmentTime = -1;
  // Touched by the streaming thread only.
  GstBuffer* m_lastPiece = nullptr;
};

}  // namespace dshow
