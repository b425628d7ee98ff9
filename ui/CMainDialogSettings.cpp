// The main window's remembered choices: read once when the window starts, written when the user
// changes one. With nothing remembered the window starts exactly as it always has.
#include <cstdio>
#include <string>

#include "platform/afx/CFile.h"
#include "platform/shell/DesktopAssociations.h"
#include "res/resource.h"
#include "ui/CMainDialog.h"
#include "ui/RememberedSettings.h"

namespace {

bool IsUsableFolder(const CString& strFolder, size_t cbBuffer) {
  CFileStatus status;
  return !strFolder.IsEmpty() && strFolder[0] == '/' && strFolder[strFolder.GetLength() - 1] == '/' &&
         static_cast<size_t>(strFolder.GetLength()) < cbBuffer && CFile::GetStatus(strFolder, status) &&
         (status.m_attribute & CFile::directory) != 0;
}

}  // namespace

void CMainDialog::RestoreSaveFolder() {
  // A remembered folder that has gone falls back to the documents folder, as on a first start.
  CString strFolder = AfxGetApp()->GetProfileString(settings::kSection, settings::kSaveFolder);
  if (!IsUsableFolder(strFolder, sizeof(m_szSaveDir))) strFolder = shell::DocumentsDirectory().c_str();
  // One that does not fit the buffer is left empty rather than cut, so an extraction can never write
  // into a truncated path.
  if (static_cast<size_t>(strFolder.GetLength()) < sizeof(m_szSaveDir)) {
    std::snprintf(m_szSaveDir, sizeof(m_szSaveDir), "%s", static_cast<LPCTSTR>(strFolder));
  }
  m_editSaveDir.SetWindowText(m_szSaveDir);
}

void CMainDialog::RestoreRememberedChoices() {
  CWinApp* pApp = AfxGetApp();
  if (pApp->GetProfileInt(settings::kSection, settings::kChannels, 2) == 1) {
    CheckRadioButton(IDC_MONO, IDC_STEREO, IDC_MONO);
  }
  // A stored text that is not in the list (a damaged or older file) keeps the default.
  struct {
    CComboBox& combo;
    const char* entry;
  } lists[] = {{m_cbBitRate, settings::kBitRate}, {m_cbSampleRate, settings::kSampleRate}};
  for (auto& list : lists) {
    CString strText = pApp->GetProfileString(settings::kSection, list.entry);
    int nIndex = strText.IsEmpty() ? CB_ERR : list.combo.FindStringExact(-1, strText);
    if (nIndex != CB_ERR) list.combo.SetCurSel(nIndex);
  }
}

void CMainDialog::OnChannelsChosen() {
  int nChannels = IsDlgButtonChecked(IDC_MONO) == BST_CHECKED ? 1 : 2;
  AfxGetApp()->WriteProfileInt(settings::kSection, settings::kChannels, nChannels);
}

void CMainDialog::OnRateChosen() {
  CString strBitRate;
  CString strSampleRate;
  m_cbBitRate.GetWindowText(strBitRate);
  m_cbSampleRate.GetWindowText(strSampleRate);
  AfxGetApp()->WriteProfileString(settings::kSection, settings::kBitRate, strBitRate);
  AfxGetApp()->WriteProfileString(settings::kSection, settings::kSampleRate, strSampleRate);
}
