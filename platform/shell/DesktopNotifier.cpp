#include "platform/shell/DesktopNotifier.h"

#include <gio/gio.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "platform/win/winuser.h"
#include "platform/shell/shellapi.h"

namespace shell {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// Long enough for a service the bus starts on demand; the user interface never waits on it.
constexpr int kCallTimeoutMs = 10000;

// The name the desktop shows as the sender: the executable's file name.
std::string ApplicationName() {
  char path[4096] = {};
  ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0) return "";
  std::string name(path, static_cast<size_t>(length));
  return name.substr(name.rfind('/') + 1);
}

bool Cancelled(const GError* error) { return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED); }

}  // namespace

// The notice a Notify call is about, with the notifier, for the reply.
struct PendingNotify {
  DesktopNotifier* notifier;
  DesktopNotifier::Notice notice;
};

struct DesktopNotifierCallbacks {
  static void Connected(GObject*, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, &error);
    bool cancelled = Cancelled(error);
    g_clear_error(&error);
    if (cancelled) return;  // the notifier is gone
    static_cast<DesktopNotifier*>(data)->onConnected(connection);
  }

  static void Notified(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingNotify> pending(static_cast<PendingNotify*>(data));
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    // A notifier that is gone is left alone; no service or a refusal drops the notice.
    bool cancelled = Cancelled(error);
    g_clear_error(&error);
    if (cancelled) return;
    if (reply == nullptr) {
      pending->notifier->drop(1);
      return;
    }
    guint32 serviceId = 0;
    g_variant_get(reply, "(u)", &serviceId);
    g_variant_unref(reply);
    if (!pending->notice.actionLabel.empty()) pending->notifier->shown_[serviceId] = pending->notice;
    ++pending->notifier->delivered_;
  }

  static void Signal(GDBusConnection*, const char*, const char*, const char*, const char* signal,
                     GVariant* parameters, gpointer data) {
    static_cast<DesktopNotifier*>(data)->onSignal(signal, parameters);
  }
};

DesktopNotifier& DesktopNotifier::Instance() {
  static DesktopNotifier notifier(GLibLoopThread::Instance());
  return notifier;
}

DesktopNotifier::DesktopNotifier(GLibLoopThread& loop) : loop_(loop), cancellable_(g_cancellable_new()) {}

DesktopNotifier::~DesktopNotifier() {
  loop_.Run([this] {
    // Replies still on their way find the cancellation and leave this object alone.
    g_cancellable_cancel(cancellable_);
    dropConnection();
  });
  // The cancelled callbacks still hold their results: let them run before the loop may stop.
  loop_.Run([] {});
  g_object_unref(cancellable_);
}

void DesktopNotifier::Show(Notice notice) {
  loop_.Post([this, notice = std::move(notice)]() mutable { connectThenNotify(std::move(notice)); });
}

void DesktopNotifier::connectThenNotify(Notice notice) {
  if (connection_ != nullptr && g_dbus_connection_is_closed(connection_)) dropConnection();
  if (connection_ != nullptr) {
    notify(notice);
    return;
  }
  waiting_.push_back(std::move(notice));
  if (connecting_) return;
  GError* error = nullptr;
  // May ask the bus's launcher when the desktop published no address; that happens on this thread.
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, cancellable_, &error);
  g_clear_error(&error);
  if (address == nullptr) {
    drop(waiting_.size());
    waiting_.clear();
    return;
  }
  connecting_ = true;
  // A connection of our own: the shared one ends the process when the bus goes away.
  g_dbus_connection_new_for_address(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, cancellable_, DesktopNotifierCallbacks::Connected, this);
  g_free(address);
}

void DesktopNotifier::onConnected(GDBusConnection* connection) {
  connecting_ = false;
  std::vector<Notice> waiting;
  waiting.swap(waiting_);
  if (connection == nullptr) {  // no session bus: nothing is shown
    drop(waiting.size());
    return;
  }
  connection_ = connection;
  // Any sender: only ids the service gave us in a reply are acted on.
  subscription_ = g_dbus_connection_signal_subscribe(connection_, nullptr, kInterface, nullptr, kPath, nullptr,
                                                     G_DBUS_SIGNAL_FLAGS_NONE, DesktopNotifierCallbacks::Signal,
                                                     this, nullptr);
  for (const Notice& notice : waiting) notify(notice);
}

void DesktopNotifier::notify(const Notice& notice) {
  GVariantBuilder actions;
  g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
  if (!notice.actionLabel.empty()) {
    g_variant_builder_add(&actions, "s", kActionKey);
    g_variant_builder_add(&actions, "s", notice.actionLabel.c_str());
  }
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  // The body may be read as markup: the text must show as written, '<' and '&' included.
  gchar* body = g_markup_escape_text(notice.text.c_str(), -1);
  GVariant* parameters = g_variant_new("(susssasa{sv}i)", ApplicationName().c_str(), 0u, "", notice.title.c_str(),
                                       body, &actions, &hints, -1);
  g_free(body);
  g_dbus_connection_call(connection_, kService, kPath, kInterface, "Notify", parameters, G_VARIANT_TYPE("(u)"),
                         G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, cancellable_, DesktopNotifierCallbacks::Notified,
                         new PendingNotify{this, notice});
}

void DesktopNotifier::onSignal(const char* signal, GVariant* parameters) {
  if (std::strcmp(signal, "ActionInvoked") == 0 && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
    guint32 serviceId = 0;
    const gchar* action = nullptr;
    g_variant_get(parameters, "(u&s)", &serviceId, &action);
    auto found = shown_.find(serviceId);
    if (found == shown_.end() || std::strcmp(action, kActionKey) != 0) return;
    const Notice& notice = found->second;
    PostMessage(notice.hwnd, notice.callbackMessage, notice.id, NIN_BALLOONUSERCLICK);
  } else if (std::strcmp(signal, "NotificationClosed") == 0 &&
             g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
    guint32 serviceId = 0;
    guint32 reason = 0;
    g_variant_get(parameters, "(uu)", &serviceId, &reason);
    shown_.erase(serviceId);
  }
}

void DesktopNotifier::dropConnection() {
  shown_.clear();
  if (connection_ == nullptr) return;
  g_dbus_connection_signal_unsubscribe(connection_, subscription_);
  subscription_ = 0;
  g_object_unref(connection_);
  connection_ = nullptr;
}

}  // namespace shell
