// Asks which sound track an extraction takes, for a video with several the user has not chosen
// among. Extract Now goes on with the selected track; Cancel gives up the extraction.
#pragma once

#include <vector>

#include "controls/CSkinButton.h"
#include "platform/afx/afxwin.h"
#include "platform/dshow/soundtracks.h"

class CSoundTrackDialog : public CDialog {
 public:
  // `nDefault`: the number selected at first (the track the preview plays).
  CSoundTrackDialog(const std::vector<SOUNDTRACKINFO>& tracks, int nDefault, CWnd* pParent);

  // The number of the track chosen, once the dialog ended with IDOK.
  int GetChosenTrack() const { return m_nChosen; }

  BOOL DestroyWindow() override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnTrackDoubleClicked();
  DECLARE_MESSAGE_MAP()

 private:
  void FillTrackList();

  std::vector<SOUNDTRACKINFO> m_tracks;
  int m_nChosen;
  CBrush m_brBackground;
  CBrush m_brWhite;
  CSkinButton m_btnExtract;
  CSkinButton m_btnCancel;
};
