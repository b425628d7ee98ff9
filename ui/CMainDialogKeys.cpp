// The main window's keys, taken before the dialog manager sees them: Space plays or pauses, I and O
// (or '[' and ']') mark the range, Ctrl+O opens, Ctrl+S chooses the save folder, Ctrl+E extracts.
// Everything else (the trackbar's arrows, Page, Home and End; Tab; Enter; Esc) keeps its dialog
// behaviour.
#include <strings.h>

#include "media/CMediaGraph.h"
#include "res/resource.h"
#include "ui/CMainDialog.h"

namespace {

const UINT kVkOpenBracket = 0xDB;   // VK_OEM_4: '[' on a US keyboard
const UINT kVkCloseBracket = 0xDD;  // VK_OEM_6: ']'

bool IsDown(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

bool IsClass(HWND hwnd, const char* pszClass) {
  char szClass[32] = {};
  return hwnd != nullptr && ::GetClassName(hwnd, szClass, sizeof(szClass)) > 0 && strcasecmp(szClass, pszClass) == 0;
}

// Keys a text box or an open drop-down list needs for itself.
bool FocusTakesTyping(HWND hwndFocus) {
  if (IsClass(hwndFocus, "Edit")) return true;
  return IsClass(hwndFocus, "ComboBox") && ::SendMessage(hwndFocus, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

}  // namespace

BOOL CMainDialog::PreTranslateMessage(MSG* pMsg) {
  bool bOurs = pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd);
  if (bOurs && pMsg->message == WM_KEYDOWN && OnShortcutKey(static_cast<UINT>(pMsg->wParam))) return TRUE;
  // The release of a Space that played or paused must not click the focused button either.
  if (bOurs && pMsg->message == WM_KEYUP && pMsg->wParam == VK_SPACE && m_bSpaceTaken) {
    m_bSpaceTaken = FALSE;
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

BOOL CMainDialog::OnShortcutKey(UINT nVirtKey) {
  if (IsDown(VK_MENU)) return FALSE;
  if (IsDown(VK_CONTROL)) {
    switch (nVirtKey) {
      case 'O': OnOpenVideoFile(); return TRUE;
      case 'S': OnBrowseSaveDir(); return TRUE;
      case 'E': OnExtract(); return TRUE;
      default: return FALSE;
    }
  }
  if (FocusTakesTyping(::GetFocus())) return FALSE;
  switch (nVirtKey) {
    case VK_SPACE:
      m_bSpaceTaken = TRUE;
      OnPlayPause();
      return TRUE;
    case 'I':
    case kVkOpenBracket: OnMarkStart(); return TRUE;
    case 'O':
    case kVkCloseBracket: OnMarkEnd(); return TRUE;
    default: return FALSE;
  }
}

void CMainDialog::OnPlayPause() {
  if (m_pGraph == nullptr || m_pGraph->m_pMediaControl == nullptr) return;
  OAFilterState state = State_Stopped;
  m_pGraph->m_pMediaControl->GetState(0, &state);
  if (state == State_Running) {
    OnPause();
  } else {
    OnPlay();
  }
}
