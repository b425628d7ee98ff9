/*
 * Runs the extraction window. OnInitDialog makes the window's own media graph and skins the
 * background and buttons. OnExtractNow creates, builds and runs that graph with the progress bar,
 * keeps the output path only on a whole-range result, and then always closes the window. Cancel,
 * reached from inside the run's message loop, only raises the graph's flag. The graph is freed in
 * DestroyWindow, which nulls the pointer so the destructor's delete finds nothing left.
 */
#include "media/CProgressDialog.h"

#include "media/CMediaGraph.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CProgressDialog, CDialog)
ON_BN_CLICKED(IDC_PROGRESS_EXTRACT, &CProgressDialog::OnExtractNow)
ON_WM_CTLCOLOR()
ON_BN_CLICKED(IDC_PROGRESS_CANCEL, &CProgressDialog::OnCancel)
END_MESSAGE_MAP()

CProgressDialog::CProgressDialog(CWnd* pParent) : CDialog(IDD_PROGRESS, pParent), m_request{}, m_pGraph(nullptr), m_bCompleted(FALSE) {}

CProgressDialog::~CProgressDialog() { delete m_pGraph; }

void CProgressDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROGRESS_BAR, m_progress);
}

BOOL CProgressDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // Made here rather than in the constructor; OnExtractNow and OnCancel use this one graph.
  m_pGraph = new CMediaGraph();

  CBitmap bmpBackground;
  bmpBackground.LoadBitmap(IDB_PROGRESS_BACKGROUND);
  m_brBackground.CreatePatternBrush(&bmpBackground);
  bmpBackground.DeleteObject();

  InitSkinButton(m_btnExtractNow, IDB_EXTRACT_HOT, IDB_EXTRACT_NORMAL, IDC_PROGRESS_EXTRACT, "Extract Now");
  InitSkinButton(m_btnCancel, IDB_CANCEL_HOT, IDB_CANCEL_NORMAL, IDC_PROGRESS_CANCEL, "Cancel");
  return TRUE;
}

void CProgressDialog::InitSkinButton(CSkinButton& button, UINT nHotId, UINT nNormalId, UINT nCtrlId,
                                     CString strTip) {
  button.SetUpSkin(this, nCtrlId, nHotId, nNormalId, IDC_HAND_CURSOR, strTip);
}

void CProgressDialog::OnExtractNow() {
  CWnd* pExtract = GetDlgItem(IDC_PROGRESS_EXTRACT);
  // The run loop dispatches messages, so without this a second click could start another
  // extraction inside the first.
  pExtract->EnableWindow(FALSE);
  BeginWaitCursor();
  m_pGraph->CreateGraph();
  BOOL bBuilt = m_pGraph->BuildExtractionGraph(m_request);
  EndWaitCursor();
  // Runs only after a successful build. The path is copied now because DestroyWindow frees the
  // graph that holds it.
  if (bBuilt && m_pGraph->RunExtraction(&m_progress)) {
    m_bCompleted = TRUE;
    m_strOutputPath = m_pGraph->m_szOutputPath;
  }
  pExtract->EnableWindow(TRUE);
  // Closes whatever the result; the owner reads IsCompleted and GetOutputPath.
  CDialog::OnOK();
}

void CProgressDialog::OnCancel() {
  // Reached re-entrantly from the extraction loop: it only raises the flag and ends the modal state;
  // the loop then finishes in order.
  if (m_pGraph != nullptr) m_pGraph->RequestCancel();
  CDialog::OnCancel();
}

HBRUSH CProgressDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH hbr = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  // Only the dialog's own background gets the bitmap brush; controls keep the default brush.
  if (nCtlColor == CTLCOLOR_DLG) return static_cast<HBRUSH>(m_brBackground.GetSafeHandle());
  return hbr;
}

BOOL CProgressDialog::DestroyWindow() {
  delete m_pGraph;
  m_pGraph = nullptr;
  m_brBackground.DeleteObject();
  return CDialog::DestroyWindow();
}
