// The main window's side of an extraction: the range marks and the Extract Now request.
#include <cstring>
#include <string>

#include "media/CProgressDialog.h"
#include "platform/shell/shellapi.h"
#include "res/resource.h"
#include "ui/CMainDialog.h"
#include "ui/RateText.h"

void CMainDialog::OnMarkStart() {
  // The old band stays drawn until the first band update of the new marking repaints the slider.
  m_slider.SendMessage(TBM_CLEARSEL, FALSE, 0);
  int nPos = static_cast<int>(m_slider.SendMessage(TBM_GETPOS, 0, 0));
  m_slider.SetMarkStart(nPos);
}

void CMainDialog::OnMarkEnd() { m_slider.EndMarking(); }

void CMainDialog::OnExtract() {
  // Slider positions are milliseconds, and the band's ends go unchanged into the request's start
  // and end times.
  int nStart = static_cast<int>(m_slider.SendMessage(TBM_GETSELSTART, 0, 0));
  int nEnd = static_cast<int>(m_slider.SendMessage(TBM_GETSELEND, 0, 0));
  // The trackbar reports no band as 0..0 or -1..-1; a band whose end is not yet marked is refused
  // as well.
  bool bNoBand = (nStart == 0 && nEnd == 0) || (nStart == -1 && nEnd == -1);
  if (bNoBand || m_slider.IsMarking()) {
    AfxMessageBox("Not Mark point");
    return;
  }
  if (m_pGraph == nullptr) {
    AfxMessageBox("Not Video File");
    return;
  }

  int nTrack = 0;
  // nTrack stays 0, which means the first track that decodes, unless the choice picks one; a
  // cancel ends the extraction here.
  if (!TakeSoundTrackForExtraction(&nTrack)) return;

  CProgressDialog dlgProgress(nullptr);
  ExtractRequest& request = dlgProgress.m_request;
  request.llStartMs = nStart;
  request.llEndMs = nEnd;
  CString strSampleRate;
  CString strBitRate;
  m_cbSampleRate.GetWindowText(strSampleRate);
  m_cbBitRate.GetWindowText(strBitRate);
  request.nSampleRate = SampleRateFromText(strSampleRate);
  request.nByteRate = ByteRateFromText(strBitRate);
  request.bStereo = IsDlgButtonChecked(IDC_STEREO) == BST_CHECKED ? 1 : 0;
  std::memcpy(request.szSourcePath, m_szSourcePath, sizeof(request.szSourcePath));
  std::memcpy(request.szSaveDir, m_szSaveDir, sizeof(request.szSaveDir));
  request.nTrack = nTrack;
  dlgProgress.DoModal();
  // The notice is shown only for a finished extraction, not for one that was cancelled or failed.
  if (dlgProgress.IsCompleted()) ShowCompletionNotice(dlgProgress.GetOutputPath());
}

void CMainDialog::ShowCompletionNotice(const CString& strOutputPath) {
  // The number in front of the name is chosen at the time of writing: the user learns it here.
  std::string strPath(strOutputPath);
  // When there is no '/', npos + 1 wraps to 0, so the folder is empty and the name is the whole
  // path; "/home/u/001 a.mp3" splits into "/home/u/" and "001 a.mp3".
  size_t nSlash = strPath.rfind('/');
  CString strFolder = strPath.substr(0, nSlash + 1).c_str();
  CString strName = strPath.substr(nSlash + 1).c_str();
  m_noticeFolders.push_back(strFolder);
  CString strText;
  strText.Format("%s\nsaved in %s", static_cast<LPCTSTR>(strName), static_cast<LPCTSTR>(strFolder));
  NOTICEDATA notice{};
  notice.cbSize = sizeof(notice);
  notice.hWnd = m_hWnd;
  // The ID is the count after the push, so the nth notice is number n and its folder sits at index
  // n - 1, as OnExtractionNotice expects.
  notice.uID = static_cast<UINT>(m_noticeFolders.size());
  notice.uCallbackMessage = WM_EXTRACTIONNOTICE;
  notice.pszInfoTitle = "Sound extracted";
  notice.pszInfo = strText;
  notice.pszAction = "Open Folder";
  Shell_NotifyNotice(&notice);
}

LRESULT CMainDialog::OnExtractionNotice(WPARAM wParam, LPARAM lParam) {
  // Only a click on the notice is acted on, and only for IDs 1 through the number of notices shown
  // so far.
  if (lParam != NIN_BALLOONUSERCLICK || wParam == 0 || wParam > m_noticeFolders.size()) return 0;
  OpenWithDesktop("The folder", m_noticeFolders[wParam - 1], FALSE);
  return 0;
}
