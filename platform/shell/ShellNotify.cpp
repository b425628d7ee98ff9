/*
 * Copies a NOTICEDATAA into the desktop notifier's notice and hands it to the shared notifier,
 * failing only when title or text is null; a null action label becomes an empty one.
 */
#include "platform/shell/DesktopNotifier.h"
#include "platform/shell/shellapi.h"

BOOL Shell_NotifyNoticeA(const NOTICEDATAA* notice) {
  if (notice == nullptr || notice->pszInfoTitle == nullptr || notice->pszInfo == nullptr) return FALSE;
  shell::DesktopNotifier::Notice shown;
  shown.title = notice->pszInfoTitle;
  shown.text = notice->pszInfo;
  shown.actionLabel = notice->pszAction != nullptr ? notice->pszAction : "";
  shown.hwnd = notice->hWnd;
  shown.callbackMessage = notice->uCallbackMessage;
  shown.id = notice->uID;
  shell::DesktopNotifier::Instance().Show(std::move(shown));
  return TRUE;
}
