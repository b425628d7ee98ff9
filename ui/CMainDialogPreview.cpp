// The main window's preview: opening a file, the transport buttons, the position timer, the slider
// and the graph's events.
#include <cstdio>

#include "media/CMediaGraph.h"
#include "platform/afx/CFile.h"
#include "res/resource.h"
#include "ui/CMainDialog.h"
#include "ui/RememberedSettings.h"
#include "ui/TimeText.h"

namespace {

const UINT kPositionTimerId = 50;
const UINT kPositionTimerPeriodMs = 1;  // the window system raises it to its minimum period
const int kSliderPageSize = 10;
const LONGLONG kSkipMs = 3000;

const char kVideoFilter[] =
    "All Video Support(*.avi;*.mpeg;*.mpg;*.rm;*.rmvb;*.asf;*.wmv)|*.avi;*.mpeg;*.mpg;*.rm;*.rmvb;*.asf;*.wmv|"
    "Avi File(*.avi)|*.avi|"
    "Mpeg File(*.mpeg;*.mpg)|*.mpeg;*.mpg|"
    "RM File(*.rm)|*.rm|"
    "RMVB File(*.rmvb)|*.rmvb|"
    "ASF File(*.asf)|*.asf|"
    "WMV File(*.wmv)|*.wmv|";

const char kPathTooLongMessage[] =
    "The path of this video file is too long to be opened. Please move or rename the file.";

// The dialog ends without a file when the user cancels (no error) and when it fails: a failure is
// said, so a file the user chose is never dropped as if Cancel had been pressed.
void ReportOpenDialogFailure(DWORD dwError) {
  if (dwError == 0) return;
  if (dwError == FNERR_BUFFERTOOSMALL || dwError == FNERR_INVALIDFILENAME) {
    AfxMessageBox(kPathTooLongMessage);
  } else {
    AfxMessageBox("The open dialog could not be shown, so no file was opened.");
  }
}

// Positions are shown and handed to the slider as 32-bit milliseconds.
int ToMs32(REFERENCE_TIME rt) { return static_cast<int>(static_cast<LONGLONG>(rt / 10000)); }

}  // namespace

void CMainDialog::OnOpenVideoFile() {
  EnableTransportButtons(TRUE);
  CFileDialog dlgFile(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, kVideoFilter, this);
  // The folder shown last, while it still exists; otherwise the dialog's own start folder.
  CString strLastFolder = AfxGetApp()->GetProfileString(settings::kSection, settings::kOpenFolder);
  CFileStatus status;
  if (!strLastFolder.IsEmpty() && CFile::GetStatus(strLastFolder, status) && (status.m_attribute & CFile::directory)) {
    dlgFile.m_ofn.lpstrInitialDir = strLastFolder;
  }
  if (dlgFile.DoModal() != IDOK) {
    ReportOpenDialogFailure(CommDlgExtendedError());
    return;
  }

  CString strPath = dlgFile.GetPathName();
  int nSlash = strPath.ReverseFind('/');
  if (nSlash >= 0) AfxGetApp()->WriteProfileString(settings::kSection, settings::kOpenFolder, strPath.Left(nSlash + 1));
  OpenVideoFile(strPath, 0);
}

void CMainDialog::OpenVideoFile(const CString& strPath, int nOtherFiles) {
  // A path cut to fit the buffer would name another file; refuse it before anything changes.
  if (strPath.GetLength() >= static_cast<int>(sizeof(m_szSourcePath))) {
    AfxMessageBox(kPathTooLongMessage);
    return;
  }
  EnableTransportButtons(TRUE);
  BeginWaitCursor();
  std::snprintf(m_szSourcePath, sizeof(m_szSourcePath), "%s", static_cast<LPCTSTR>(strPath));
  m_editSource.SetWindowText(m_szSourcePath);
  m_soundTracks.Reset(m_szSourcePath);

  ReplaceGraph();
  m_pGraph->CreateGraph();
  m_pGraph->OpenMediaFile(m_szSourcePath);
  m_pGraph->SetEventWindow(GetSafeHwnd());
  m_pGraph->AttachVideoWindow(m_picVideo.GetSafeHwnd());

  InitPositionDisplay();
  m_slider.ClearMarks();
  m_pGraph->Play();
  EndWaitCursor();
  if (nOtherFiles > 0) {
    CString strNote;
    strNote.Format("Only one video can be open at a time: %s was opened, the other %d file%s not.",
                   static_cast<LPCTSTR>(strPath), nOtherFiles, nOtherFiles == 1 ? " was" : "s were");
    AfxMessageBox(strNote, MB_OK | MB_ICONINFORMATION);
  }
}

void CMainDialog::ReplaceGraph() {
  // The old graph goes before the new one is made, so two never play at once.
  delete m_pGraph;
  m_pGraph = new CMediaGraph();
  if (m_nTimerId != 0) {
    KillTimer(m_nTimerId);
    m_nTimerId = 0;
  }
}

void CMainDialog::StartPositionTimer() {
  m_nTimerId = static_cast<UINT>(SetTimer(kPositionTimerId, kPositionTimerPeriodMs, nullptr));
}

void CMainDialog::InitPositionDisplay() {
  if (m_nTimerId != 0) {
    KillTimer(m_nTimerId);
    m_nTimerId = 0;
  }
  StartPositionTimer();
  m_slider.SendMessage(TBM_SETRANGEMIN, FALSE, 0);
  TakeDuration(FALSE);
  m_slider.SendMessage(TBM_SETPAGESIZE, 0, kSliderPageSize);
}

// The duration text and the slider's range follow the graph's duration, also when the graph learns
// it only while playing (a stream whose headers tell none).
void CMainDialog::TakeDuration(BOOL bRedraw) {
  int nDurationMs = ToMs32(m_pGraph->GetDuration());
  m_llDurationMs = nDurationMs;
  SetDlgItemText(IDC_DURATION_TEXT, FormatTimeText(nDurationMs).c_str());
  m_slider.SendMessage(TBM_SETRANGEMAX, bRedraw, nDurationMs);
}

void CMainDialog::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == m_nTimerId) UpdatePosition();
  if (nIDEvent == m_nOpenerTimerId) CheckOpeners();
  CDialog::OnTimer(nIDEvent);
}

void CMainDialog::UpdatePosition() {
  if (m_pGraph == nullptr) return;
  int nPosMs = ToMs32(m_pGraph->GetCurrentPosition());
  m_slider.SendMessage(TBM_SETPOS, TRUE, nPosMs);
  if (nPosMs != m_nPosTextMs) {
    m_strPosText = FormatTimeText(nPosMs);
    m_nPosTextMs = nPosMs;
  }
  SetDlgItemText(IDC_POSITION_TEXT, m_strPosText.c_str());
  m_slider.TrackPosition(nPosMs);
}

void CMainDialog::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  bool bFromSlider = pScrollBar != nullptr && pScrollBar->GetSafeHwnd() == m_slider.GetSafeHwnd();
  if (m_pGraph != nullptr && m_pGraph->GetMediaSeeking() != nullptr && bFromSlider) {
    if (m_nTimerId == 0) StartPositionTimer();
    int nPosMs = static_cast<int>(m_slider.SendMessage(TBM_GETPOS, 0, 0));
    m_pGraph->SeekToMs(nPosMs);
  }
  // The base reflects the notification to the slider, whose band update follows the seek.
  CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

// The transport buttons are enabled by the first Open even when it is cancelled; without a graph
// they have nothing to act on.
void CMainDialog::OnPlay() {
  if (m_pGraph == nullptr) return;
  if (m_nTimerId == 0) StartPositionTimer();
  m_pGraph->Play();
}

void CMainDialog::OnPause() {
  if (m_pGraph != nullptr) m_pGraph->Pause();
}

void CMainDialog::OnFastBackward() {
  if (m_pGraph == nullptr) return;
  m_pGraph->SeekByMs(-kSkipMs);
  ShowSeekWithoutTimer();
}

void CMainDialog::OnFastForward() {
  if (m_pGraph == nullptr) return;
  m_pGraph->SeekByMs(kSkipMs);
  ShowSeekWithoutTimer();
}

void CMainDialog::OnSeekBegin() {
  if (m_pGraph == nullptr || m_pGraph->GetMediaSeeking() == nullptr) return;
  m_pGraph->SeekToMs(0);
  ShowSeekWithoutTimer();
}

void CMainDialog::OnSeekEnd() {
  if (m_pGraph == nullptr || m_pGraph->GetMediaSeeking() == nullptr) return;
  m_pGraph->SeekToMs(m_llDurationMs);
  ShowSeekWithoutTimer();
}

// Once the file has ended the timer is stopped; without this the slider and the position text would
// stay behind the picture, and the next Mark Start would take a position the picture does not show.
void CMainDialog::ShowSeekWithoutTimer() {
  if (m_nTimerId == 0) UpdatePosition();
}

LRESULT CMainDialog::OnGraphNotify(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  // A notification posted by a graph that has since been replaced finds no graph.
  IMediaEventEx* pEvent = m_pGraph != nullptr ? m_pGraph->GetMediaEvent() : nullptr;
  if (pEvent == nullptr) return 0;
  LONG lEventCode = 0;
  LONG_PTR lParam1 = 0;
  LONG_PTR lParam2 = 0;
  while (SUCCEEDED(pEvent->GetEvent(&lEventCode, &lParam1, &lParam2, 0))) {
    pEvent->FreeEventParams(lEventCode, lParam1, lParam2);
    if (lEventCode == EC_COMPLETE) {
      m_pGraph->Pause();
      KillTimer(m_nTimerId);
      m_nTimerId = 0;
    } else if (lEventCode == EC_LENGTH_CHANGED) {
      TakeDuration(TRUE);
    } else if (lEventCode == EC_USERABORT || lEventCode == EC_ERRORABORT) {
      m_pGraph->Stop();
      KillTimer(m_nTimerId);
      m_nTimerId = 0;
    }
  }
  return 0;
}
