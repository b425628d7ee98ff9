#include "platform/dshow/RangeClipper.h"

#include <gst/audio/audio.h>

#include <algorithm>

namespace dshow {

namespace {

// A jump in the sound's timestamps smaller than this is taken for a decoder's rounding, not a gap.
constexpr GstClockTime kGapTolerance = 40 * GST_MSECOND;
// Silence goes out in pieces of this length, so that a long stretch needs no huge buffer.
constexpr GstClockTime kSilencePiece = 100 * GST_MSECOND;

bool AudioInfoOf(GstPad* pad, GstAudioInfo* audio) {
  GstCaps* caps = gst_pad_get_current_caps(pad);
  bool known = caps && gst_audio_info_from_caps(audio, caps);
  if (caps) gst_caps_unref(caps);
  return known;
}

GstClockTime FramesToTime(guint64 frames, int rate) { return gst_util_uint64_scale_int(frames, GST_SECOND, rate); }

guint64 TimeToFrames(GstClockTime time, int rate) { return gst_util_uint64_scale_int_round(time, rate, GST_SECOND); }

GstBuffer* MakeSilence(const GstAudioInfo& audio, GstClockTime pts, guint64 frames) {
  gsize size = frames * static_cast<gsize>(GST_AUDIO_INFO_BPF(&audio));
  GstBuffer* buffer = gst_buffer_new_allocate(nullptr, size, nullptr);
  GstMapInfo map;
  if (gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
    gst_audio_format_info_fill_silence(audio.finfo, map.data, map.size);
    gst_buffer_unmap(buffer, &map);
  }
  // Planar sound describes its planes in a meta, as the decoder's own buffers do.
  if (GST_AUDIO_INFO_LAYOUT(&audio) == GST_AUDIO_LAYOUT_NON_INTERLEAVED) {
    gst_buffer_add_audio_meta(buffer, &audio, frames, nullptr);
  }
  GST_BUFFER_PTS(buffer) = pts;
  GST_BUFFER_DURATION(buffer) = FramesToTime(frames, GST_AUDIO_INFO_RATE(&audio));
  return buffer;
}

}  // namespace

void RangeClipper::Attach(GstPad* pad) {
  gst_pad_add_probe(pad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                                                      GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                    &RangeClipper::OnProbe, this, nullptr);
}

void RangeClipper::SetRange(gint64 start, gint64 stop) {
  std::lock_guard lock(m_mutex);
  m_hasRange = true;
  m_start = std::max<gint64>(start, 0);
  m_stop = stop;
  m_ended = false;
  m_heardSound = false;
  m_next = -1;
  m_handedOn = 0;
  m_continuing = false;
  m_fillsEnd = true;
}

void RangeClipper::ContinueTo(gint64 stop) {
  std::lock_guard lock(m_mutex);
  m_hasRange = true;
  m_start = 0;
  m_stop = stop;
  m_ended = false;
  m_continuing = true;
  m_fillsEnd = false;
}

bool RangeClipper::Range(gint64* start, gint64* stop) {
  std::lock_guard lock(m_mutex);
  *start = m_start;
  *stop = m_stop;
  return m_hasRange;
}

gint64 RangeClipper::FirstStreamTime() {
  std::lock_guard lock(m_mutex);
  return m_firstStreamTime;
}

bool RangeClipper::HeardSound() {
  std::lock_guard lock(m_mutex);
  return m_heardSound;
}

void RangeClipper::NoteFirst(GstClockTime pts) {
  if (m_firstStreamTime >= 0 || !m_hasSegment || !GST_CLOCK_TIME_IS_VALID(pts)) return;
  guint64 streamTime = gst_segment_to_stream_time(&m_segment, GST_FORMAT_TIME, pts);
  if (!GST_CLOCK_TIME_IS_VALID(streamTime)) return;
  // A track that starts after the picture (an empty edit before it) still has its time line start
  // where its first segment does.
  m_firstStreamTime = std::min(static_cast<gint64>(streamTime), m_firstSegmentTime >= 0 ? m_firstSegmentTime : G_MAXINT64);
}

GstPadProbeReturn RangeClipper::OnProbe(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
  auto* self = static_cast<RangeClipper*>(data);
  if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) return self->OnBuffer(pad, info);
  GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
  switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_EOS:
      self->OnEndOfStream(pad);
      break;
    case GST_EVENT_SEGMENT: {
      const GstSegment* segment = nullptr;
      gst_event_parse_segment(event, &segment);
      self->OnSegment(pad, *segment);
      break;
    }
    case GST_EVENT_FLUSH_STOP:
    case GST_EVENT_STREAM_START: {
      // A seek or a restart from the beginning starts the range afresh. The run that prerolled the
      // graph may still pass the stop after the range was set, just before the restart stops it.
      std::lock_guard lock(self->m_mutex);
      self->m_ended = false;
      self->m_next = -1;
      self->m_handedOn = 0;
      self->m_segmentSinceStart = false;
      break;
    }
    default:
      break;
  }
  return GST_PAD_PROBE_OK;
}

void RangeClipper::OnSegment(GstPad* pad, const GstSegment& segment) {
  gint64 until = -1;
  {
    std::lock_guard lock(m_mutex);
    if (segment.format == GST_FORMAT_TIME) {
      auto begins = static_cast<gint64>(segment.time);
      if (m_firstSegmentTime < 0) m_firstSegmentTime = begins;
      // A segment that follows another without a seek (an empty edit before the sound) leaves the
      // time between them without sound: silence goes there in the old segment, unless the range
      // ends before the sound begins.
      if (m_hasRange && m_segmentSinceStart && !m_ended && (m_stop < 0 || begins < m_stop)) {
        if (m_next < 0) m_next = m_start;
        until = m_stop >= 0 ? std::min(begins, m_stop) : begins;
      }
    }
  }
  if (until >= 0) FillUntil(pad, until);
  std::lock_guard lock(m_mutex);
  gst_segment_copy_into(&segment, &m_segment);
  m_hasSegment = segment.format == GST_FORMAT_TIME;
  m_segmentSinceStart = m_hasSegment;
}

bool RangeClipper::ClipSegment(GstSegment* clip) const {
  if (!m_hasRange || !m_hasSegment) return false;
  gst_segment_copy_into(&m_segment, clip);
  // The unclipped translation: a mark outside the segment (a stop at or past a demuxer's own end, as
  // a range to the end of the video gives) still maps to where it lies, not to "nowhere".
  guint64 start = 0;
  if (gst_segment_position_from_stream_time_full(&m_segment, GST_FORMAT_TIME, static_cast<guint64>(m_start), &start) ==
      1) {
    clip->start = std::max<guint64>(clip->start, start);
  }
  if (m_stop >= 0) {
    guint64 stop = 0;
    int sign =
        gst_segment_position_from_stream_time_full(&m_segment, GST_FORMAT_TIME, static_cast<guint64>(m_stop), &stop);
    // A stop before the segment's own start leaves nothing to keep.
    clip->stop = sign == 1 ? stop : clip->start;
    if (GST_CLOCK_TIME_IS_VALID(m_segment.stop)) clip->stop = std::min<guint64>(clip->stop, m_segment.stop);
    // A segment that begins after the range's end (a seek past the sound's end) keeps nothing.
    clip->stop = std::max<guint64>(clip->stop, clip->start);
  }
  return true;
}

void RangeClipper::FillUntil(GstPad* pad, gint64 until) {
  GstAudioInfo audio;
  gint64 from;
  GstSegment segment;
  {
    std::lock_guard lock(m_mutex);
    from = m_next;
    m_next = std::max(m_next, until);
    gst_segment_copy_into(&m_segment, &segment);
  }
  if (from < 0 || until <= from || !AudioInfoOf(pad, &audio)) return;
  // Unclipped: silence after a track's end lies past the segment's stop.
  guint64 position = 0;
  if (gst_segment_position_from_stream_time_full(&segment, GST_FORMAT_TIME, static_cast<guint64>(from), &position) != 1) {
    return;
  }
  const int rate = GST_AUDIO_INFO_RATE(&audio);
  guint64 frames = TimeToFrames(static_cast<GstClockTime>(until - from), rate);
  const guint64 piece = std::max<guint64>(1, TimeToFrames(kSilencePiece, rate));
  auto pts = static_cast<GstClockTime>(position);
  // Straight to the peer: at the end of the stream this pad already refuses buffers, and the
  // silence must not pass this probe again.
  GstPad* peer = gst_pad_get_peer(pad);
  if (!peer) return;
  // A demuxer ends the sound's segment where the track ends (qtdemux does): the encoder would cut
  // the silence after it away. The segment is stretched to hold it first.
  const GstClockTime fillEnd = pts + static_cast<GstClockTime>(until - from);
  if (GST_CLOCK_TIME_IS_VALID(segment.stop) && fillEnd > segment.stop) {
    segment.stop = fillEnd;
    gst_pad_send_event(peer, gst_event_new_segment(&segment));
  }
  while (frames > 0) {
    guint64 count = std::min(frames, piece);
    if (gst_pad_chain(peer, MakeSilence(audio, pts, count)) != GST_FLOW_OK) break;
    pts += FramesToTime(count, rate);
    frames -= count;
    std::lock_guard lock(m_mutex);
    m_handedOn += static_cast<gint64>(FramesToTime(count, rate));
  }
  gst_object_unref(peer);
}

bool RangeClipper::SourceLength(GstPad* pad, gint64* duration) {
  gint64 own = -1;
  if (!gst_pad_query_duration(pad, GST_FORMAT_TIME, &own)) own = -1;
  gint64 longest = -1;
  if (!m_lengths || !m_lengths->Longest(&longest)) longest = -1;
  *duration = std::max(own, longest);
  return *duration > 0;
}

void RangeClipper::OnEndOfStream(GstPad* pad) {
  // Silence never reaches past the source's end, whatever the range asks for.
  gint64 duration = -1;
  if (!SourceLength(pad, &duration)) return;
  gint64 until = -1;
  {
    std::lock_guard lock(m_mutex);
    // The track ended before the range did: silence up to the range's end. A range that holds
    // none of the track's sound stays empty, so that the engine can say where the sound is.
    if (!m_hasRange || !m_fillsEnd || !m_hasSegment || m_stop < 0 || m_ended || !m_heardSound || m_next < 0) return;
    m_ended = true;
    // Counted by what was handed on, not from m_next: a decoder that trims a frame and stamps the
    // rest as if nothing were missing (opusdec on a trimmed MPEG-TS packet) leaves a jump too small
    // to fill, and the result would fall short of the range by it.
    const gint64 end = std::min(m_stop, duration + std::max<gint64>(m_firstStreamTime, 0));
    const gint64 shortfall = end - m_start - m_handedOn;
    if (shortfall <= 0) return;
    until = m_next + shortfall;
  }
  FillUntil(pad, until);
}

GstPadProbeReturn RangeClipper::OnBuffer(GstPad* pad, GstPadProbeInfo* info) {
  // The range's last piece, handed on by this probe itself below.
  if (GST_PAD_PROBE_INFO_BUFFER(info) == m_lastPiece) return GST_PAD_PROBE_OK;
  GstSegment clip;
  bool reachedStop = false;
  {
    std::lock_guard lock(m_mutex);
    if (m_ended) return GST_PAD_PROBE_DROP;
    GstClockTime pts = GST_BUFFER_PTS(GST_PAD_PROBE_INFO_BUFFER(info));
    NoteFirst(pts);
    if (!ClipSegment(&clip)) return GST_PAD_PROBE_OK;
    reachedStop = GST_CLOCK_TIME_IS_VALID(clip.stop) && GST_CLOCK_TIME_IS_VALID(pts) && pts >= clip.stop;
    if (reachedStop) m_ended = true;
  }
  if (reachedStop) {
    // Everything after the stop is unwanted: end the stream downstream rather than decode on.
    gst_pad_push_event(pad, gst_event_new_eos());
    return GST_PAD_PROBE_DROP;
  }
  GstAudioInfo audio;
  if (!AudioInfoOf(pad, &audio)) return GST_PAD_PROBE_OK;

  GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
  GstBuffer* kept = gst_audio_buffer_clip(gst_buffer_ref(buffer), &clip, GST_AUDIO_INFO_RATE(&audio),
                                          GST_AUDIO_INFO_BPF(&audio));
  if (!kept) return GST_PAD_PROBE_DROP;
  gst_buffer_unref(buffer);
  GST_PAD_PROBE_INFO_DATA(info) = kept;
  if (!KeepInStep(pad, kept, audio)) return GST_PAD_PROBE_OK;
  {
    std::lock_guard lock(m_mutex);
    m_ended = true;
  }
  // The range is complete: the last piece goes on and the stream ends right after it. Waiting for a
  // later buffer is no good: the decoder drops what lies past the demuxer's stop without a word, and
  // a demuxer that ignores that stop (rmdemux) would read on to the end of the file first.
  m_lastPiece = kept;
  gst_pad_push(pad, gst_buffer_ref(kept));
  m_lastPiece = nullptr;
  gst_pad_push_event(pad, gst_event_new_eos());
  return GST_PAD_PROBE_DROP;
}

bool RangeClipper::KeepInStep(GstPad* pad, GstBuffer* kept, const GstAudioInfo& audio) {
  GstClockTime pts = GST_BUFFER_PTS(kept);
  if (!GST_CLOCK_TIME_IS_VALID(pts)) return false;
  gint64 fillUntil = -1;
  gint64 streamTime;
  {
    std::lock_guard lock(m_mutex);
    guint64 time = gst_segment_to_stream_time(&m_segment, GST_FORMAT_TIME, pts);
    if (!GST_CLOCK_TIME_IS_VALID(time)) return false;
    streamTime = static_cast<gint64>(time);
    m_heardSound = true;
    // The range's first sound: silence from the range's start if the track begins later.
    gint64 tolerance = m_next >= 0 ? static_cast<gint64>(kGapTolerance) : 0;
    if (m_next < 0) m_next = m_continuing ? streamTime : m_start;
    m_continuing = false;
    if (streamTime > m_next + tolerance) fillUntil = streamTime;
  }
  if (fillUntil >= 0) FillUntil(pad, fillUntil);
  std::lock_guard lock(m_mutex);
  // Counted by samples: a demuxer that stamps every piece alike must not make the sound look short.
  GstAudioMeta* meta = gst_buffer_get_audio_meta(kept);
  guint64 frames = meta ? meta->samples : gst_buffer_get_size(kept) / static_cast<guint64>(GST_AUDIO_INFO_BPF(&audio));
  const auto length = static_cast<gint64>(FramesToTime(frames, GST_AUDIO_INFO_RATE(&audio)));
  m_next = std::max(m_next, streamTime) + length;
  m_handedOn += length;
  return m_stop >= 0 && m_next >= m_stop;
}

}  // namespace dshow
