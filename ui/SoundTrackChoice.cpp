#include "ui/SoundTrackChoice.h"

void CSoundTrackChoice::Reset(const char* pszPath) {
  m_strPath = pszPath != nullptr ? pszPath : "";
  m_bListed = false;
  m_tracks.clear();
  m_nChosen = 0;
}

const std::vector<SOUNDTRACKINFO>& CSoundTrackChoice::Tracks() {
  if (!m_bListed && !m_strPath.empty()) {
    // A file whose tracks cannot be read offers none; its extraction then takes the first that
    // decodes, as before there was a choice.
    if (FAILED(ListSoundTracks(m_strPath.c_str(), &m_tracks))) m_tracks.clear();
    m_bListed = true;
  }
  return m_tracks;
}
