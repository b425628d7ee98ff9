// The main window: preview of the chosen video, the marks of the range to extract, the output choices,
// and the commands that reach outside the program.
#pragma once

#include <string>
#include <vector>

#include "controls/CRangeSlider.h"
#include "controls/CSkinButton.h"
#include "ui/OpenerWatch.h"
#include "platform/afx/afxcmn.h"
#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxwin.h"
#include "ui/SoundTrackChoice.h"

class CMediaGraph;

// The private message the preview graph posts when it has queued events.
#define WM_GRAPHNOTIFY (WM_APP + 10)
// Posted to itself by the window once shown: open the file given on the command line.
#define WM_OPENSTARTFILE (WM_APP + 20)
// Posted by the desktop notice of a finished extraction when its action is pressed.
#define WM_EXTRACTIONNOTICE (WM_APP + 40)

class CMainDialog : public CDialog {
 public:
  explicit CMainDialog(CWnd* pParent);
  ~CMainDialog() override;

  BOOL DestroyWindow() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // A file to open as soon as the window is shown (the command line's); `nOtherFiles` more were given
  // and are not opened, which the user is told.
  void SetStartFile(LPCTSTR pszPath, int nOtherFiles);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  // Window layout, skin and life.
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnPaint();
  afx_msg HCURSOR OnQueryDragIcon();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnOkCommand();
  afx_msg void OnDropFiles(HDROP hDropInfo);

  // Preview transport and position display.
  afx_msg void OnOpenVideoFile();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnPlay();
  afx_msg void OnPause();
  afx_msg void OnFastBackward();
  afx_msg void OnFastForward();
  afx_msg void OnSeekBegin();
  afx_msg void OnSeekEnd();
  afx_msg LRESULT OnGraphNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOpenStartFile(WPARAM wParam, LPARAM lParam);

  // Range marks and extraction request.
  afx_msg void OnMarkStart();
  afx_msg void OnMarkEnd();
  afx_msg void OnExtract();
  afx_msg LRESULT OnExtractionNotice(WPARAM wParam, LPARAM lParam);

  // Sound tracks: the picture's menu.
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);

  // Save folder, help and home page.
  afx_msg void OnBrowseSaveDir();
  afx_msg void OnHelpButton();
  afx_msg void OnHomePage();

  // Remembered choices.
  afx_msg void OnChannelsChosen();
  afx_msg void OnRateChosen();

  DECLARE_MESSAGE_MAP()

 private:
  void AddAboutMenuItem();
  void InitSkinButton(CSkinButton& button, UINT nHotId, UINT nNormalId, UINT nCtrlId, CString strTip);
  void InitSkinButtons();
  void EnableTransportButtons(BOOL bEnable);
  void StartPositionTimer();
  void ReplaceGraph();
  void InitPositionDisplay();
  void TakeDuration(BOOL bRedraw);
  void UpdatePosition();
  void ShowSeekWithoutTimer();
  // The Open button's sequence after its dialog: graph, position display, marks cleared, play.
  void OpenVideoFile(const CString& strPath, int nOtherFiles);
  void RestoreRememberedChoices();
  void RestoreSaveFolder();
  // Hands a page or document to the desktop's opener and watches it; `bHomePage` falls back to the
  // browser registered for web pages.
  void OpenWithDesktop(LPCTSTR pszWhat, LPCTSTR pszWhere, BOOL bHomePage);
  BOOL OpenWithRegisteredBrowser(LPCTSTR pszAddress);
  void CheckOpeners();
  void OpenerFailed(LPCTSTR pszWhat, LPCTSTR pszWhere, BOOL bHomePage);
  // Tells the user that a page or document could not be opened, naming where it is.
  void ShowCannotOpen(LPCTSTR pszWhat, LPCTSTR pszWhere);
  // Tells the desktop that the MP3 is written, naming it and its folder, with a button to open the folder.
  void ShowCompletionNotice(const CString& strOutputPath);
  // A key of the main window's own; TRUE when it was taken.
  BOOL OnShortcutKey(UINT nVirtKey);
  void OnPlayPause();
  void ShowSoundTrackMenu(CPoint point);
  // The track the user chose, else the one the preview plays (1 when it cannot tell).
  int CurrentSoundTrack();
  // The preview switches to the track and Extract Now takes it.
  void ChooseSoundTrack(int nNumber);
  // The track an extraction takes (0: the first that decodes); of several never chosen among, the
  // user is asked once. FALSE when the user cancelled.
  BOOL TakeSoundTrackForExtraction(int* pnTrack);

  CComboBox m_cbSampleRate;
  CComboBox m_cbBitRate;
  CEdit m_editSource;
  CEdit m_editSaveDir;
  CRangeSlider m_slider;
  CStatic m_picVideo;
  HICON m_hIcon;
  CMediaGraph* m_pGraph;
  UINT m_nTimerId;
  UINT_PTR m_nOpenerTimerId;
  COpenerWatch m_openers;
  // The folder of each completion notice, by its number less one.
  std::vector<CString> m_noticeFolders;
  char m_szSourcePath[MAX_PATH];
  char m_szSaveDir[MAX_PATH];
  LONGLONG m_llDurationMs;
  // The position text of the last timer tick: a paused preview asks for the same text 100 times a second.
  int m_nPosTextMs = -1;
  std::string m_strPosText;
  CBrush m_brBackground;
  CString m_strStartFile;
  int m_nStartOtherFiles;
  BOOL m_bSpaceTaken;
  CSoundTrackChoice m_soundTracks;
  CSkinButton m_btnMarkStart;
  CSkinButton m_btnMarkEnd;
  CSkinButton m_btnPlay;
  CSkinButton m_btnPause;
  CSkinButton m_btnBackward;
  CSkinButton m_btnForward;
  CSkinButton m_btnSeekBegin;
  CSkinButton m_btnSeekEnd;
  CSkinButton m_btnExtract;
  CSkinButton m_btnHomePage;
  CSkinButton m_btnHelp;
  CSkinButton m_btnSaveDir;
  CSkinButton m_btnOpenFile;
};
