// The main window's sound tracks: a right click on the picture offers them, as players do, and
// Extract Now takes the one chosen (asking once when a video has several and none was chosen).
#include "media/CMediaGraph.h"
#include "res/resource.h"
#include "ui/CMainDialog.h"
#include "ui/CSoundTrackDialog.h"
#include "ui/SoundTrackText.h"

void CMainDialog::OnContextMenu(CWnd*, CPoint point) {
  // The picture, or the video window on it, passes its right clicks on to the dialog. From the
  // keyboard (Shift+F10, the menu key) there is no point: the menu opens in the middle of the picture.
  CRect rcPicture;
  m_picVideo.GetWindowRect(&rcPicture);
  bool bFromKeyboard = point.x == -1 && point.y == -1;
  if (bFromKeyboard) point = rcPicture.CenterPoint();
  if (m_pGraph == nullptr || !rcPicture.PtInRect(point)) return;
  ShowSoundTrackMenu(point);
}

void CMainDialog::ShowSoundTrackMenu(CPoint point) {
  BeginWaitCursor();
  const std::vector<SOUNDTRACKINFO>& tracks = m_soundTracks.Tracks();
  int nCurrent = tracks.empty() ? 0 : CurrentSoundTrack();
  EndWaitCursor();

  CMenu menu;
  menu.CreatePopupMenu();
  if (tracks.empty()) menu.AppendMenu(MF_STRING | MF_GRAYED, IDM_NO_SOUND_TRACK, "No sound track");
  UINT nLast = IDM_SOUND_TRACK_FIRST;
  for (const SOUNDTRACKINFO& track : tracks) {
    UINT nId = IDM_SOUND_TRACK_FIRST + static_cast<UINT>(track.nNumber) - 1;
    if (nId > IDM_SOUND_TRACK_LAST) break;
    menu.AppendMenu(MF_STRING, nId, SoundTrackMenuText(track).c_str());
    nLast = nId;
  }
  if (nCurrent > 0) {
    menu.CheckMenuRadioItem(IDM_SOUND_TRACK_FIRST, nLast, IDM_SOUND_TRACK_FIRST + static_cast<UINT>(nCurrent) - 1,
                            MF_BYCOMMAND);
  }
  UINT nChosen = static_cast<UINT>(
      menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this));
  if (nChosen >= IDM_SOUND_TRACK_FIRST && nChosen <= nLast) {
    ChooseSoundTrack(static_cast<int>(nChosen - IDM_SOUND_TRACK_FIRST) + 1);
  }
}

int CMainDialog::CurrentSoundTrack() {
  if (m_soundTracks.Chosen() > 0) return m_soundTracks.Chosen();
  int nPlaying = m_pGraph != nullptr ? m_pGraph->GetPlayingSoundTrack() : 0;
  return nPlaying > 0 ? nPlaying : 1;
}

void CMainDialog::ChooseSoundTrack(int nNumber) {
  m_soundTracks.Choose(nNumber);
  if (m_pGraph != nullptr) m_pGraph->SelectSoundTrack(nNumber);
}

BOOL CMainDialog::TakeSoundTrackForExtraction(int* pnTrack) {
  *pnTrack = 0;
  BeginWaitCursor();
  bool bSeveral = m_soundTracks.HasSeveral();
  EndWaitCursor();
  if (!bSeveral) return TRUE;  // one track or none: the extraction takes what there is, as always
  if (m_soundTracks.Chosen() == 0) {
    CSoundTrackDialog dlgTrack(m_soundTracks.Tracks(), CurrentSoundTrack(), this);
    if (dlgTrack.DoModal() != IDOK) return FALSE;
    ChooseSoundTrack(dlgTrack.GetChosenTrack());
  }
  *pnTrack = m_soundTracks.Chosen();
  return TRUE;
}
