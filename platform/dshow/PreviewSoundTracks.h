// The preview's choice among a file's sound tracks. playbin numbers its sound streams in the order
// their pads appeared, which need not be the container's; the tracks are matched by stream id, so
// track n here is track n of ListSoundTracks and of the extraction source.
#pragma once

#include <gst/gst.h>

#include <string>
#include <vector>

#include "platform/dshow/SoundTrackDiscovery.h"

namespace dshow {

class PreviewSoundTracks {
 public:
  // Forgets the tracks of the previous file; they are looked up on the first question.
  void Reset(const std::string& fileUri);

  HRESULT Count(DWORD* streams);
  // Index (0-based, container order) of the track playbin plays; -1 when none or unknown.
  LONG Playing(GstElement* playbin);
  const SOUNDTRACKINFO* Track(LONG index) const;
  // Switches playbin's sound to the track; E_INVALIDARG past the last.
  HRESULT Enable(GstElement* playbin, LONG index);

 private:
  HRESULT Discover();
  // playbin's stream number of the track, or -1 when playbin does not have it.
  gint StreamOf(GstElement* playbin, LONG index) const;

  std::string m_uri;
  bool m_bDiscovered = false;
  HRESULT m_hrDiscovery = S_OK;
  std::vector<DiscoveredTrack> m_tracks;
};

}  // namespace dshow
