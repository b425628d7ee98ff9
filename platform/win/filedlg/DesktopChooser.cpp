/*
 * Asks the desktop portal's file chooser and turns its answer into a DesktopChoice.
 * AskDesktopChooser checks the VELMORA_PORTAL switch and the back end, names the owner's top-level
 * window in the request and calls Ask. Ask starts a PortalFileChooser on the GLib loop thread and
 * dispatches this thread's messages until it finishes; the completion callback only wakes that
 * loop. TakeChosen keeps the first URI if it is a local path. A default DesktopChoice means
 * Unavailable.
 */
#include "platform/win/filedlg/DesktopChooser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/shell/GLibLoopThread.h"
#include "platform/win/WindowSystem.h"

namespace win {

namespace {

using Outcome = shell::FileChooserAnswer::Outcome;

bool PortalWanted() {
  const char* setting = std::getenv("VELMORA_PORTAL");
  if (setting != nullptr && std::strcmp(setting, "0") == 0) return false;
  if (setting != nullptr && std::strcmp(setting, "1") == 0) return true;
  return std::strcmp(Sys().backend->name(), "headless") != 0;
}

// Returns false when the thread is to end (WM_QUIT, which is posted again for the outer loop).
bool WaitForAnswer(shell::PortalFileChooser& chooser) {
  MSG msg;
  while (!chooser.finished()) {
    BOOL got = GetMessage(&msg, nullptr, 0, 0);
    // GetMessage gives 0 for WM_QUIT and -1 on failure; either way the portal request is cancelled
    // before leaving, and only a real quit is posted again.
    if (got <= 0) {
      chooser.cancel();
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return true;
}

shell::FileChooserAnswer Ask(HWND owner, const shell::FileChooserRequest& request) {
  shell::PortalFileChooser chooser(shell::GLibLoopThread::Instance());
  // Only an owner that was enabled is disabled here, so one the caller had already disabled stays
  // disabled afterwards.
  bool disableOwner = owner != nullptr && IsWindowEnabled(owner);
  // Disabling the owner takes the keyboard focus from it; it comes back as after a modal dialog.
  HWND focus = GetFocus();
  if (disableOwner) EnableWindow(owner, FALSE);
  // Any posted message ends GetMessage; WM_NULL to no window does nothing when dispatched.
  chooser.start(request, [] { PostThreadMessage(0, WM_NULL, 0, 0); });
  WaitForAnswer(chooser);
  if (disableOwner) EnableWindow(owner, TRUE);
  if (focus != nullptr && IsWindow(focus) && GetFocus() != focus) SetFocus(focus);
  return chooser.answer();
}

DesktopChoice TakeChosen(HWND owner, const shell::FileChooserAnswer& answer, const char* caption) {
  DesktopChoice choice;
  choice.kind = DesktopChoice::Kind::Cancelled;
  if (answer.uris.empty()) return choice;
  std::optional<std::string> path = shell::PortalFileChooser::LocalPath(answer.uris.front());
  if (!path) {
    std::string text = answer.uris.front() + "\nThis is not a file on this computer and cannot be used here.";
    MessageBox(owner, text.c_str(), caption, MB_OK | MB_ICONWARNING);
    return choice;
  }
  choice.kind = DesktopChoice::Kind::Chosen;
  choice.path = *path;
  choice.filter = answer.filter;
  return choice;
}

}  // namespace

DesktopChoice AskDesktopChooser(HWND owner, shell::FileChooserRequest request, const char* caption) {
  if (!PortalWanted()) return {};
  HWND topLevel = owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;
  if (topLevel != nullptr) request.parentWindow = Sys().backend->windowIdentifier(topLevel);
  shell::FileChooserAnswer answer = Ask(topLevel, request);
  switch (answer.outcome) {
    case Outcome::Chosen:
      return TakeChosen(owner, answer, caption);
    case Outcome::Cancelled:
      // Spelled out because the default kind is Unavailable, which would send the caller on to its
      // own dialog after the user had cancelled.
      return DesktopChoice{DesktopChoice::Kind::Cancelled, {}, {}};
    default:
      if (!answer.reason.empty()) std::fprintf(stderr, "desktop file chooser: %s\n", answer.reason.c_str());
      return {};
  }
}

}  // namespace win
