// The desktop's own chooser (the XDG portal) for the open-file dialog and the folder browser, asked
// before this layer's dialogs. The caller waits here as in a modal dialog: the owner is disabled
// and this thread's messages are dispatched, so every window keeps painting, until the answer is
// posted back from the GLib loop thread.
#pragma once

#include <optional>
#include <string>

#include "platform/shell/PortalFileChooser.h"
#include "platform/win/winuser.h"

namespace win {

struct DesktopChoice {
  enum class Kind {
    Unavailable,  // no portal, a portal without what was asked, an error, or switched off: use ours
    Cancelled,
    Chosen,
  };
  Kind kind = Kind::Unavailable;
  std::string path;
  std::optional<size_t> filter;  // index into the request's filters
};

// VELMORA_PORTAL=0 never asks the portal; =1 asks it also on the headless back end (tests); unset,
// it is asked whenever the windows are on a real desktop. A chosen URI that is not a file of this
// machine is refused with a message box on `owner` and counts as Cancelled.
DesktopChoice AskDesktopChooser(HWND owner, shell::FileChooserRequest request, const char* caption);

}  // namespace win
