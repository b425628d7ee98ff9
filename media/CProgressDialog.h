// The extraction window: a progress bar with Extract Now and Cancel. Extract Now builds and runs the
// extraction on the window's own media graph; after it the window always closes, and its owner can ask
// whether the MP3 holds the whole range and where it was written.
#pragma once

#include "controls/CSkinButton.h"
#include "media/ExtractRequest.h"
#include "platform/afx/afxcmn.h"
#include "platform/afx/afxwin.h"

class CMediaGraph;

class CProgressDialog : public CDialog {
 public:
  explicit CProgressDialog(CWnd* pParent);
  ~CProgressDialog() override;

  BOOL DestroyWindow() override;

  ExtractRequest m_request;

  // TRUE once an extraction wrote the whole range; cancelled or failed runs leave it FALSE.
  BOOL IsCompleted() const { return m_bCompleted; }
  // The MP3 file of the completed extraction; empty otherwise.
  LPCTSTR GetOutputPath() const { return m_strOutputPath; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;

  afx_msg void OnExtractNow();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  void InitSkinButton(CSkinButton& button, UINT nHotId, UINT nNormalId, UINT nCtrlId, CString strTip);

  CProgressCtrl m_progress;
  CBrush m_brBackground;
  CMediaGraph* m_pGraph;
  BOOL m_bCompleted;
  CString m_strOutputPath;
  CSkinButton m_btnExtractNow;
  CSkinButton m_btnCancel;
};
