// Finds a file's sound tracks with GStreamer's discoverer: what soundtracks.h reports, plus the
// stream id by which the extraction source recognises each track in its pipeline.
#pragma once

#include <string>
#include <vector>

#include "platform/dshow/soundtracks.h"

namespace dshow {

struct DiscoveredTrack {
  SOUNDTRACKINFO info;
  std::string streamId;
};

// uri: a file URI. Results as ListSoundTracks.
HRESULT DiscoverSoundTracks(const std::string& uri, std::vector<DiscoveredTrack>* tracks);

}  // namespace dshow
