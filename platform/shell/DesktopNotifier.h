// Desktop notices through the desktop's notification service (org.freedesktop.Notifications on the
// session bus, over GIO's GDBus). Everything D-Bus happens on the shell's GLib loop thread; callers
// only hand a notice over and return. A desktop without the service (or without a session bus) is an
// ordinary case: the notice is dropped quietly.
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "platform/shell/GLibLoopThread.h"
#include "platform/win/windef.h"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GCancellable GCancellable;
typedef struct _GVariant GVariant;

namespace shell {

class DesktopNotifier {
 public:
  struct Notice {
    std::string title;
    std::string text;        // plain text; escaped here for services that read markup
    std::string actionLabel;  // empty: no action
    HWND hwnd = nullptr;      // told about the action
    UINT callbackMessage = 0;
    UINT id = 0;              // the caller's number of the notice, the posted message's wParam
  };

  // The process's notifier on the process's loop thread.
  static DesktopNotifier& Instance();

  explicit DesktopNotifier(GLibLoopThread& loop);
  ~DesktopNotifier();
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  void Show(Notice notice);
  // How many notices were handed to the service, and how many never reached it (no bus, no service,
  // a refusal); a notice is counted once its fate is known.
  unsigned delivered() const { return delivered_.load(); }
  unsigned dropped() const { return dropped_.load(); }

  // The key of the one action a notice offers, as the service reports it back.
  static constexpr const char* kActionKey = "open";

 private:
  // The GIO callbacks, which reach the members below on the loop thread.
  friend struct DesktopNotifierCallbacks;

  void connectThenNotify(Notice notice);
  void notify(const Notice& notice);
  void onConnected(GDBusConnection* connection);
  void onSignal(const char* signal, GVariant* parameters);
  void dropConnection();

  void drop(size_t count) { dropped_ += static_cast<unsigned>(count); }

  GLibLoopThread& loop_;
  std::atomic<unsigned> delivered_{0};
  std::atomic<unsigned> dropped_{0};
  GDBusConnection* connection_ = nullptr;
  unsigned subscription_ = 0;
  GCancellable* cancellable_;
  bool connecting_ = false;
  // Notices waiting for the connection.
  std::vector<Notice> waiting_;
  // Notices on screen by the service's id, until the service closes them.
  std::map<unsigned, Notice> shown_;
};

}  // namespace shell
