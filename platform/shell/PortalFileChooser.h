// The desktop's own file chooser through the XDG desktop portal (org.freedesktop.portal.FileChooser
// on the session bus). The whole exchange runs on a GLib loop thread; the caller starts it, is woken
// when the answer is there and reads it. No bus, no portal, a portal too old for the request or an
// error: the answer is Unavailable, and the caller shows a chooser of its own instead.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shell {

class GLibLoopThread;
class PortalExchange;

struct FileChooserFilter {
  std::string label;
  std::vector<std::string> globs;
};

struct FileChooserRequest {
  std::string parentWindow;  // the portal's window identifier ("x11:<hex id>"), or ""
  std::string title;
  bool directory = false;  // choose a folder (needs portal version 3)
  std::vector<FileChooserFilter> filters;
  std::optional<size_t> currentFilter;
  std::string currentFolder;  // sent only to portals that take it for OpenFile (version 4)
};

struct FileChooserAnswer {
  enum class Outcome { Pending, Unavailable, Cancelled, Chosen };
  Outcome outcome = Outcome::Pending;
  std::vector<std::string> uris;
  std::optional<size_t> filter;  // the request's filter that was current when the user chose
  std::string reason;            // why it is Unavailable, for a note on stderr ("" when no portal is there)
};

class PortalFileChooser {
 public:
  explicit PortalFileChooser(GLibLoopThread& loop);
  // Closes a request still open on the desktop.
  ~PortalFileChooser();
  PortalFileChooser(const PortalFileChooser&) = delete;
  PortalFileChooser& operator=(const PortalFileChooser&) = delete;

  // Starts the exchange. `wake` runs once on the loop thread after the answer is stored.
  void start(const FileChooserRequest& request, std::function<void()> wake);
  bool finished() const;
  FileChooserAnswer answer() const;
  // Takes the chooser off the desktop; the answer becomes Cancelled at once.
  void cancel();

  // The local path a chosen URI names, or nothing for a URI that is not a file on this machine.
  static std::optional<std::string> LocalPath(const std::string& uri);

 private:
  GLibLoopThread& loop_;
  std::shared_ptr<PortalExchange> exchange_;
};

}  // namespace shell
