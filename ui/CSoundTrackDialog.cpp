/*
 * Lists the given tracks, selects the one numbered like the default, and ends with the selected
 * track's number when Extract Now or a double click confirms it. OnInitDialog makes the two
 * brushes that OnCtlColor hands out and DestroyWindow deletes, skins both buttons and fills the
 * list. OnOK turns the list's selected index back into a track number through m_tracks.
 */
#include "ui/CSoundTrackDialog.h"

#include "res/resource.h"
#include "ui/SoundTrackText.h"

BEGIN_MESSAGE_MAP(CSoundTrackDialog, CDialog)
ON_WM_CTLCOLOR()
ON_LBN_DBLCLK(IDC_SOUND_TRACK_LIST, &CSoundTrackDialog::OnTrackDoubleClicked)
END_MESSAGE_MAP()

CSoundTrackDialog::CSoundTrackDialog(const std::vector<SOUNDTRACKINFO>& tracks, int nDefault, CWnd* pParent)
    : CDialog(IDD_SOUND_TRACK, pParent), m_tracks(tracks), m_nChosen(nDefault) {}

BOOL CSoundTrackDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The main window's pattern behind, its texts on white.
  CBitmap bmpBackground;
  bmpBackground.LoadBitmap(IDB_MAIN_BACKGROUND);
  m_brBackground.CreatePatternBrush(&bmpBackground);
  bmpBackground.DeleteObject();
  m_brWhite.CreateSolidBrush(RGB(255, 255, 255));

  m_btnExtract.SetUpSkin(this, IDOK, IDB_EXTRACT_HOT, IDB_EXTRACT_NORMAL, IDC_HAND_CURSOR, "Extract Now");
  m_btnCancel.SetUpSkin(this, IDCANCEL, IDB_CANCEL_HOT, IDB_CANCEL_NORMAL, IDC_HAND_CURSOR, "Cancel");
  FillTrackList();
  // The list, first in the tab order, takes the focus: the arrow keys choose and Enter goes on.
  return TRUE;
}

void CSoundTrackDialog::FillTrackList() {
  int nSelected = 0;
  for (size_t i = 0; i < m_tracks.size(); ++i) {
    std::string strText = SoundTrackText(m_tracks[i]);
    SendDlgItemMessage(IDC_SOUND_TRACK_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strText.c_str()));
    // When no track carries the default number, the first item (index 0) stays selected; a default
    // of 3 among tracks 1, 2 and 3 selects index 2.
    if (m_tracks[i].nNumber == m_nChosen) nSelected = static_cast<int>(i);
  }
  SendDlgItemMessage(IDC_SOUND_TRACK_LIST, LB_SETCURSEL, static_cast<WPARAM>(nSelected), 0);
}

void CSoundTrackDialog::OnOK() {
  LRESULT nIndex = SendDlgItemMessage(IDC_SOUND_TRACK_LIST, LB_GETCURSEL, 0, 0);
  // With no selection the list answers LB_ERR (-1); returning before CDialog::OnOK keeps the
  // dialog open.
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_tracks.size()) return;  // nothing selected: stay
  m_nChosen = m_tracks[static_cast<size_t>(nIndex)].nNumber;
  CDialog::OnOK();
}

void CSoundTrackDialog::OnTrackDoubleClicked() { OnOK(); }

HBRUSH CSoundTrackDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH hbr = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  // The dialog's own background gets the pattern brush built from the main window's bitmap.
  if (nCtlColor == CTLCOLOR_DLG) return static_cast<HBRUSH>(m_brBackground.GetSafeHandle());
  if (nCtlColor == CTLCOLOR_STATIC) {
    // Static texts draw their letters on white and get the white brush behind them, so they stand
    // out from the pattern.
    pDC->SetBkColor(RGB(255, 255, 255));
    return static_cast<HBRUSH>(m_brWhite.GetSafeHandle());
  }
  return hbr;
}

BOOL CSoundTrackDialog::DestroyWindow() {
  // The brushes live as long as the window, since OnCtlColor hands out their handles while it is
  // shown.
  m_brBackground.DeleteObject();
  m_brWhite.DeleteObject();
  return CDialog::DestroyWindow();
}
