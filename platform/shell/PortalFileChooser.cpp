/*
 * Gives a caller thread a small handle on one PortalExchange. start() creates the exchange and
 * posts its begin() to the loop. answer() and finished() read the answer under the exchange's
 * mutex from any thread. cancel() settles Cancelled at once and posts close() to the loop.
 */
#include "platform/shell/PortalFileChooser.h"

#include <glib.h>

#include "platform/shell/GLibLoopThread.h"
#include "platform/shell/PortalExchange.h"

namespace shell {

PortalFileChooser::PortalFileChooser(GLibLoopThread& loop) : loop_(loop) {}

PortalFileChooser::~PortalFileChooser() {
  // An exchange still Pending is cancelled, so its chooser is taken off the desktop.
  if (exchange_ != nullptr && !finished()) cancel();
}

void PortalFileChooser::start(const FileChooserRequest& request, std::function<void()> wake) {
  exchange_ = std::make_shared<PortalExchange>(request, std::move(wake));
  // The lambda holds its own shared_ptr, so the exchange outlives this object if the object is
  // destroyed first.
  loop_.Post([exchange = exchange_] { exchange->begin(); });
}

// Before start() the answer is a default one, Pending, so finished() is false.
bool PortalFileChooser::finished() const { return answer().outcome != FileChooserAnswer::Outcome::Pending; }

FileChooserAnswer PortalFileChooser::answer() const {
  return exchange_ != nullptr ? exchange_->answer() : FileChooserAnswer{};
}

void PortalFileChooser::cancel() {
  if (exchange_ == nullptr) return;
  FileChooserAnswer cancelled;
  cancelled.outcome = FileChooserAnswer::Outcome::Cancelled;
  // The answer is settled here on the caller's thread, so it is Cancelled at once. If an answer
  // was already stored, it stays, and close() is still posted.
  exchange_->settle(cancelled);
  loop_.Post([exchange = exchange_] { exchange->close(); });
}

std::optional<std::string> PortalFileChooser::LocalPath(const std::string& uri) {
  gchar* host = nullptr;
  gchar* path = g_filename_from_uri(uri.c_str(), &host, nullptr);
  // Only URIs with no host, or the host "localhost", count as local.
  bool local = path != nullptr && (host == nullptr || g_strcmp0(host, "localhost") == 0);
  std::optional<std::string> result;
  if (local) result = path;
  g_free(path);
  g_free(host);
  return result;
}

}  // namespace shell
