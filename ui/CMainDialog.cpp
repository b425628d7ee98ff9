// The main window's layout, skin, initial state and life.
#include "ui/CMainDialog.h"

#include <cstdio>
#include <string>

#include "app/CAboutDialog.h"
#include "media/CMediaGraph.h"
#include "platform/shell/DesktopAssociations.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CMainDialog, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_OPEN_FILE, &CMainDialog::OnOpenVideoFile)
ON_WM_TIMER()
ON_WM_HSCROLL()
ON_BN_CLICKED(IDC_MARK_START, &CMainDialog::OnMarkStart)
ON_BN_CLICKED(IDC_MARK_END, &CMainDialog::OnMarkEnd)
ON_BN_CLICKED(IDC_PLAY, &CMainDialog::OnPlay)
ON_BN_CLICKED(IDC_PAUSE, &CMainDialog::OnPause)
ON_BN_CLICKED(IDC_FAST_BACKWARD, &CMainDialog::OnFastBackward)
ON_BN_CLICKED(IDC_FAST_FORWARD, &CMainDialog::OnFastForward)
ON_BN_CLICKED(IDC_SEEK_BEGIN, &CMainDialog::OnSeekBegin)
ON_BN_CLICKED(IDC_SEEK_END, &CMainDialog::OnSeekEnd)
ON_MESSAGE(WM_GRAPHNOTIFY, &CMainDialog::OnGraphNotify)
ON_BN_CLICKED(IDC_SAVE_DIR, &CMainDialog::OnBrowseSaveDir)
ON_BN_CLICKED(IDC_EXTRACT, &CMainDialog::OnExtract)
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
ON_BN_CLICKED(IDC_HELP_BUTTON, &CMainDialog::OnHelpButton)
ON_BN_CLICKED(IDC_HOMEPAGE, &CMainDialog::OnHomePage)
ON_MESSAGE(WM_EXTRACTIONNOTICE, &CMainDialog::OnExtractionNotice)
ON_COMMAND(IDOK, &CMainDialog::OnOkCommand)
ON_MESSAGE(WM_OPENSTARTFILE, &CMainDialog::OnOpenStartFile)
ON_WM_DROPFILES()
ON_BN_CLICKED(IDC_MONO, &CMainDialog::OnChannelsChosen)
ON_BN_CLICKED(IDC_STEREO, &CMainDialog::OnChannelsChosen)
ON_CBN_SELCHANGE(IDC_BIT_RATE, &CMainDialog::OnRateChosen)
ON_CBN_SELCHANGE(IDC_SAMPLE_RATE, &CMainDialog::OnRateChosen)
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CMainDialog::CMainDialog(CWnd* pParent)
    : CDialog(IDD_MAIN_DIALOG, pParent),
      m_hIcon(AfxGetApp()->LoadIcon(IDR_MAINFRAME)),
      m_pGraph(nullptr),
      m_nTimerId(0),
      m_nOpenerTimerId(0),
      m_szSourcePath{},
      m_szSaveDir{},
      m_llDurationMs(0),
      m_nStartOtherFiles(0),
      m_bSpaceTaken(FALSE) {}

CMainDialog::~CMainDialog() = default;

void CMainDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SAMPLE_RATE, m_cbSampleRate);
  DDX_Control(pDX, IDC_BIT_RATE, m_cbBitRate);
  DDX_Control(pDX, IDC_SOURCE_EDIT, m_editSource);
  DDX_Control(pDX, IDC_SAVE_DIR_EDIT, m_editSaveDir);
  DDX_Control(pDX, IDC_POSITION_SLIDER, m_slider);
  DDX_Control(pDX, IDC_VIDEO_PICTURE, m_picVideo);
}

BOOL CMainDialog::OnInitDialog() {
  // CDialog::OnInitDialog runs DoDataExchange, which attaches the combo boxes, edits, slider and
  // picture to their members; every use of those members further down depends on this call coming
  // first.
  CDialog::OnInitDialog();
  AddAboutMenuItem();

  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
  // A 3-pixel frame and a 19-pixel caption leave exactly the 716 x 392 background as client area.
  SetWindowPos(&wndNoTopMost, 0, 0, 722, 417, SWP_NOMOVE);
  m_picVideo.ModifyStyle(0, WS_CLIPCHILDREN);

  m_llDurationMs = 0;
  m_pGraph = nullptr;
  m_nTimerId = 0;

  // The save folder is restored before the defaults below, in its own step.
  RestoreSaveFolder();

  CBitmap bmpBackground;
  bmpBackground.LoadBitmap(IDB_MAIN_BACKGROUND);
  // This brush is what OnCtlColor returns for the dialog's own background, so the skin is painted
  // through it; DestroyWindow releases it.
  m_brBackground.CreatePatternBrush(&bmpBackground);
  bmpBackground.DeleteObject();

  // A range of one button: MP3 is the only output format, and it is always checked.
  CheckRadioButton(IDC_FORMAT_MP3, IDC_FORMAT_MP3, IDC_FORMAT_MP3);
  CheckRadioButton(IDC_MONO, IDC_STEREO, IDC_STEREO);
  // The indices count the combo's items in their text order, not their numeric order, so changing
  // the resource's item list shifts what 1 and 4 select.
  m_cbBitRate.SetCurSel(1);     // "128" in text order
  m_cbSampleRate.SetCurSel(4);  // "44.1" in text order
  // This runs after the defaults above are set, so those defaults are the state it starts from.
  RestoreRememberedChoices();

  InitSkinButtons();
  // The transport stays disabled until a video is opened, since it has no graph to act on before
  // then.
  EnableTransportButtons(FALSE);
  // A video dropped on the window opens as if chosen with Open video File.
  DragAcceptFiles(TRUE);
  // Posting rather than calling lets OnInitDialog return and the window appear first; SetStartFile
  // must have been called before the dialog is created, or m_strStartFile is still empty here.
  if (!m_strStartFile.IsEmpty()) PostMessage(WM_OPENSTARTFILE, 0, 0);
  return TRUE;
}

// Only takes effect when called before OnInitDialog, which is where WM_OPENSTARTFILE gets posted.
void CMainDialog::SetStartFile(LPCTSTR pszPath, int nOtherFiles) {
  m_strStartFile = pszPath;
  m_nStartOtherFiles = nOtherFiles;
}

LRESULT CMainDialog::OnOpenStartFile(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  CString strPath = m_strStartFile;
  // The name is copied and emptied first, so a repeated WM_OPENSTARTFILE finds nothing and returns
  // without opening the file a second time.
  m_strStartFile.Empty();
  if (strPath.IsEmpty()) return 0;
  // Opening takes a moment (the media framework starts); the window is shown whole meanwhile.
  UpdateWindow();
  OpenVideoFile(strPath, m_nStartOtherFiles);
  return 0;
}

void CMainDialog::AddAboutMenuItem() {
  CMenu* pSysMenu = GetSystemMenu(FALSE);
  if (pSysMenu == nullptr) return;
  CString strAboutMenu;
  strAboutMenu.LoadString(IDS_ABOUTBOX);
  // When the string resource is missing, no separator is added either, so the menu is not left
  // with a bare separator.
  if (strAboutMenu.IsEmpty()) return;
  pSysMenu->AppendMenu(MF_SEPARATOR, 0, nullptr);
  pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
}

// The control ID goes to SetUpSkin before the two bitmaps, unlike this method's own parameter
// order; every button also gets the same hand cursor.
void CMainDialog::InitSkinButton(CSkinButton& button, UINT nHotId, UINT nNormalId, UINT nCtrlId, CString strTip) {
  button.SetUpSkin(this, nCtrlId, nHotId, nNormalId, IDC_HAND_CURSOR, strTip);
}

void CMainDialog::InitSkinButtons() {
  InitSkinButton(m_btnMarkStart, IDB_MARK_START_HOT, IDB_MARK_START_NORMAL, IDC_MARK_START, "Mark Start Breakpoint");
  InitSkinButton(m_btnMarkEnd, IDB_MARK_END_HOT, IDB_MARK_END_NORMAL, IDC_MARK_END, "Mark End Breakpoint");
  InitSkinButton(m_btnPlay, IDB_PLAY_HOT, IDB_PLAY_NORMAL, IDC_PLAY, "Play");
  InitSkinButton(m_btnPause, IDB_PAUSE_HOT, IDB_PAUSE_NORMAL, IDC_PAUSE, "Pause");
  InitSkinButton(m_btnBackward, IDB_FAST_BACKWARD_HOT, IDB_FAST_BACKWARD_NORMAL, IDC_FAST_BACKWARD, "Fast backward");
  InitSkinButton(m_btnForward, IDB_FAST_FORWARD_HOT, IDB_FAST_FORWARD_NORMAL, IDC_FAST_FORWARD, "Fast foreward");
  InitSkinButton(m_btnSeekBegin, IDB_SEEK_BEGIN_HOT, IDB_SEEK_BEGIN_NORMAL, IDC_SEEK_BEGIN, "Seek to Begin");
  InitSkinButton(m_btnSeekEnd, IDB_SEEK_END_HOT, IDB_SEEK_END_NORMAL, IDC_SEEK_END, "Seek to End");
  InitSkinButton(m_btnExtract, IDB_EXTRACT_HOT, IDB_EXTRACT_NORMAL, IDC_EXTRACT, "Extract Now");
  InitSkinButton(m_btnHelp, IDB_HELP_HOT, IDB_HELP_NORMAL, IDC_HELP_BUTTON, "Help");
  InitSkinButton(m_btnHomePage, IDB_HOMEPAGE_HOT, IDB_HOMEPAGE_NORMAL, IDC_HOMEPAGE, "HomePage");
  InitSkinButton(m_btnOpenFile, IDB_OPEN_FILE_HOT, IDB_OPEN_FILE_NORMAL, IDC_OPEN_FILE, "Open video File");
  InitSkinButton(m_btnSaveDir, IDB_SAVE_DIR_HOT, IDB_SAVE_DIR_NORMAL, IDC_SAVE_DIR, "Save directory");
}

void CMainDialog::EnableTransportButtons(BOOL bEnable) {
  // This relies on IDC_PLAY through IDC_SEEK_END being contiguous, and every ID in that span must
  // name a control here, because GetDlgItem's result is used unchecked.
  for (UINT nId = IDC_PLAY; nId <= IDC_SEEK_END; ++nId) GetDlgItem(nId)->EnableWindow(bEnable);
}

void CMainDialog::OnSysCommand(UINT nID, LPARAM lParam) {
  // The system keeps the low four bits of a system command for itself, so they are masked off
  // before the comparison.
  if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDialog dlgAbout;
    dlgAbout.DoModal();
  } else {
    CDialog::OnSysCommand(nID, lParam);
  }
}

// Only the minimized window is painted here: the icon is centred in the client area; for example,
// a width of 40 with a 32-pixel icon gives x = (40 - 32 + 1) / 2 = 4.
void CMainDialog::OnPaint() {
  if (!IsIconic()) {
    CDialog::OnPaint();
    return;
  }
  CPaintDC dc(this);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  int cxIcon = GetSystemMetrics(SM_CXICON);
  int cyIcon = GetSystemMetrics(SM_CYICON);
  CRect rect;
  GetClientRect(&rect);
  int x = (rect.Width() - cxIcon + 1) / 2;
  int y = (rect.Height() - cyIcon + 1) / 2;
  dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CMainDialog::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

HBRUSH CMainDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH hbr = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  // Created on the first call and shared by every later one, so no brush is made per message.
  static HBRUSH s_hbrWhite = ::CreateSolidBrush(RGB(255, 255, 255));
  // The output-format options are drawn straight onto the skin.
  switch (pWnd->GetDlgCtrlID()) {
    case IDC_FORMAT_MP3:
    case IDC_MONO:
    case IDC_STEREO:
    case IDC_CHANNELS_LABEL:
    case IDC_BIT_RATE_LABEL:
    case IDC_SAMPLE_RATE_LABEL:
      pDC->SetBkMode(TRANSPARENT);
      // A transparent background with a null brush lets the skin bitmap show behind the text of
      // these controls.
      return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    default:
      break;
  }
  // The dialog itself gets the skin pattern, and other static controls get white text backgrounds.
  if (nCtlColor == CTLCOLOR_DLG) return static_cast<HBRUSH>(m_brBackground.GetSafeHandle());
  if (nCtlColor == CTLCOLOR_STATIC) {
    pDC->SetBkColor(RGB(255, 255, 255));
    return s_hbrWhite;
  }
  return hbr;
}

BOOL CMainDialog::OnEraseBkgnd(CDC* pDC) {
  // The picture area is never erased, so neither the picture nor the video flickers.
  CRect rcPicture;
  m_picVideo.GetWindowRect(&rcPicture);
  ScreenToClient(&rcPicture);
  pDC->ExcludeClipRect(&rcPicture);
  return CDialog::OnEraseBkgnd(pDC);
}

// IDOK is routed here rather than to CDialog's default handler, so Enter never closes the main
// window.
void CMainDialog::OnOkCommand() {}

void CMainDialog::OnDropFiles(HDROP hDropInfo) {
  // With 0xFFFFFFFF as the index, DragQueryFile returns the number of dropped files; a length
  // query then returns characters without the terminator, hence the +1 below.
  UINT nFiles = DragQueryFile(hDropInfo, 0xFFFFFFFF, nullptr, 0);
  UINT cchPath = nFiles > 0 ? DragQueryFile(hDropInfo, 0, nullptr, 0) : 0;
  CString strPath;
  if (nFiles > 0) {
    std::string path(cchPath + 1, '\0');
    DragQueryFile(hDropInfo, 0, path.data(), cchPath + 1);
    strPath = path.c_str();
  }
  // The drop is released before the slow open; dropping 3 files opens the first and reports 2 as
  // not opened.
  DragFinish(hDropInfo);
  if (nFiles > 0) OpenVideoFile(strPath, static_cast<int>(nFiles) - 1);
}

BOOL CMainDialog::DestroyWindow() {
  // The graph is deleted while the window still exists, so it goes before the base class destroys
  // the window.
  delete m_pGraph;
  m_pGraph = nullptr;
  m_brBackground.DeleteObject();
  return CDialog::DestroyWindow();
}
