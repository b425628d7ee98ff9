/*
 * Finds a file's sound tracks once per Reset and keeps both the tracks and the discovery's result,
 * so that every later question gives the same answer. A track index counts in container order.
 * StreamOf turns it into playbin's stream number by matching stream ids, and falls back to the
 * same index when no id matches. Playing maps playbin's current stream back to a track, and Enable
 * sets it.
 */
#include "platform/dshow/PreviewSoundTracks.h"

#include "platform/dshow/vfwmsgs.h"

namespace dshow {

namespace {

// Empty when playbin has no pad for that stream number or the pad carries no id, so it never
// matches a track.
std::string StreamIdOfPlaybinStream(GstElement* playbin, gint stream) {
  GstPad* pad = nullptr;
  g_signal_emit_by_name(playbin, "get-audio-pad", stream, &pad);
  if (!pad) return {};
  gchar* id = gst_pad_get_stream_id(pad);
  gst_object_unref(pad);
  std::string text = id ? id : "";
  g_free(id);
  return text;
}

gint PlaybinStreams(GstElement* playbin) {
  gint streams = 0;
  g_object_get(playbin, "n-audio", &streams, nullptr);
  return streams;
}

}  // namespace

void PreviewSoundTracks::Reset(const std::string& fileUri) {
  m_uri = fileUri;
  m_bDiscovered = false;
  m_hrDiscovery = S_OK;
  m_tracks.clear();
}

// A failed discovery is remembered and returned again without a retry until the next Reset.
HRESULT PreviewSoundTracks::Discover() {
  if (!m_bDiscovered) {
    m_hrDiscovery = DiscoverSoundTracks(m_uri, &m_tracks);
    m_bDiscovered = true;
  }
  return m_hrDiscovery;
}

HRESULT PreviewSoundTracks::Count(DWORD* streams) {
  if (!streams) return E_POINTER;
  // The count is written even when discovery failed: then it is however many tracks were found.
  HRESULT hr = Discover();
  *streams = static_cast<DWORD>(m_tracks.size());
  return hr;
}

const SOUNDTRACKINFO* PreviewSoundTracks::Track(LONG index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_tracks.size()) return nullptr;
  return &m_tracks[static_cast<size_t>(index)].info;
}

gint PreviewSoundTracks::StreamOf(GstElement* playbin, LONG index) const {
  // The index must lie within m_tracks; Enable and Playing check it first. An empty id skips the
  // loop straight to the fallback.
  const std::string& wanted = m_tracks[static_cast<size_t>(index)].streamId;
  gint streams = PlaybinStreams(playbin);
  for (gint stream = 0; stream < streams && !wanted.empty(); ++stream) {
    if (StreamIdOfPlaybinStream(playbin, stream) == wanted) return stream;
  }
  // Ids that do not match (a source of ours in front of the demuxer names its streams itself):
  // both count in the container's order as far as anything can tell.
  return index < streams ? static_cast<gint>(index) : -1;
}

LONG PreviewSoundTracks::Playing(GstElement* playbin) {
  if (!playbin || FAILED(Discover())) return -1;
  gint current = -1;
  g_object_get(playbin, "current-audio", &current, nullptr);
  if (current < 0) return -1;
  // The first track whose stream is the one playing wins.
  for (size_t index = 0; index < m_tracks.size(); ++index) {
    if (StreamOf(playbin, static_cast<LONG>(index)) == current) return static_cast<LONG>(index);
  }
  return -1;
}

HRESULT PreviewSoundTracks::Enable(GstElement* playbin, LONG index) {
  if (!playbin) return VFW_E_WRONG_STATE;
  HRESULT hr = Discover();
  if (FAILED(hr)) return hr;
  if (index < 0 || static_cast<size_t>(index) >= m_tracks.size()) return E_INVALIDARG;
  gint stream = StreamOf(playbin, index);
  // A track playbin left out (no decoder for it) cannot be heard.
  if (stream < 0) return VFW_E_UNSUPPORTED_AUDIO;
  g_object_set(playbin, "current-audio", stream, nullptr);
  return S_OK;
}

}  // namespace dshow
