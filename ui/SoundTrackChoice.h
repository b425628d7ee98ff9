// The sound tracks of the opened video and which one the user chose for it. The tracks are listed
// when first needed (the track menu, Extract Now), since reading them takes a moment.
#pragma once

#include <string>
#include <vector>

#include "platform/dshow/soundtracks.h"

class CSoundTrackChoice {
 public:
  // Another file: its tracks are not known yet and none is chosen.
  void Reset(const char* pszPath);

  const std::vector<SOUNDTRACKINFO>& Tracks();
  bool HasSeveral() { return Tracks().size() > 1; }

  // The number the user chose for this file; 0 while the user has not chosen.
  int Chosen() const { return m_nChosen; }
  void Choose(int nNumber) { m_nChosen = nNumber; }

 private:
  std::string m_strPath;
  bool m_bListed = false;
  std::vector<SOUNDTRACKINFO> m_tracks;
  int m_nChosen = 0;
};
