// A private session bus and a desktop notification service of the test's own on it, for the tests of
// desktop notices (the shell's and the program's).
#pragma once

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/shell/GLibLoopThread.h"

namespace notifytest {

// dbus-daemon --session on a private address, for the life of the object.
class PrivateBus {
 public:
  // Starts its own dbus-daemon with --print-address, so the first line it writes to stdout is the
  // bus address. If the spawn fails, the constructor records a test failure and returns with
  // address_ empty, which each test checks before going on.
  PrivateBus() {
    GError* error = nullptr;
    daemon_ = g_subprocess_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE, &error, "dbus-daemon", "--session", "--nofork",
                               "--print-address", nullptr);
    if (daemon_ == nullptr) {
      ADD_FAILURE() << "dbus-daemon: " << error->message;
      g_clear_error(&error);
      return;
    }
    GDataInputStream* out = g_data_input_stream_new(g_subprocess_get_stdout_pipe(daemon_));
    // Blocks until the daemon prints its address. If the read fails or hits end of stream, line is
    // null and address_ stays empty.
    gchar* line = g_data_input_stream_read_line(out, nullptr, nullptr, &error);
    g_clear_error(&error);
    // g_strstrip trims the trailing newline in place; address_ takes a copy before the buffer is
    // freed.
    if (line != nullptr) address_ = g_strstrip(line);
    g_free(line);
    g_object_unref(out);
  }
  // Nothing to stop if the spawn failed. Otherwise the daemon is killed and then waited on, so it
  // does not outlive the test as a zombie.
  ~PrivateBus() {
    if (daemon_ == nullptr) return;
    g_subprocess_force_exit(daemon_);
    g_subprocess_wait(daemon_, nullptr, nullptr);
    g_object_unref(daemon_);
  }
  const std::string& address() const { return address_; }

 private:
  GSubprocess* daemon_ = nullptr;
  std::string address_;
};

// Sets DBUS_SESSION_BUS_ADDRESS for the life of the object.
class SessionBusAddress {
 public:
  // saved_ tells "unset" apart from "set to an empty string", so the destructor can put back
  // exactly the earlier state.
  explicit SessionBusAddress(const std::string& address) {
    const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (old != nullptr) saved_ = old;
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  ~SessionBusAddress() {
    if (saved_) {
      setenv("DBUS_SESSION_BUS_ADDRESS", saved_->c_str(), 1);
    } else {
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
  }

 private:
  std::optional<std::string> saved_;
};

// Keeps only the Notify arguments the tests compare. The icon, replaces id, hints and timeout are
// read in OnCall and then dropped.
struct NotifyCall {
  std::string application;
  std::string summary;
  std::string body;
  std::vector<std::string> actions;
};

// org.freedesktop.Notifications as a desktop offers it, recording each Notify call; answered on a
// thread and loop of its own.
class FakeNotificationService {
 public:
  // Setup is handed to loop_, the same loop that later answers calls and runs the teardown in the
  // destructor.
  explicit FakeNotificationService(const std::string& address) : loop_() {
    loop_.Run([&] { start(address); });
  }
  // connection_ stays null when start's first assertion fails, so there is nothing to undo. The
  // object is unregistered before the connection is closed and released.
  ~FakeNotificationService() {
    loop_.Run([&] {
      if (connection_ == nullptr) return;
      g_dbus_connection_unregister_object(connection_, registration_);
      g_dbus_connection_close_sync(connection_, nullptr, nullptr);
      g_object_unref(connection_);
    });
  }

  // Returns a copy taken under mutex_, so the test thread can read it while OnCall appends on the
  // loop's thread.
  std::vector<NotifyCall> calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  // What a click on a notice's button makes the desktop send.
  void InvokeAction(guint32 id, const char* key) {
    // A null destination broadcasts the signal to every listener on the bus. The flush puts it on
    // the bus before the test starts polling for the resulting window message.
    g_dbus_connection_emit_signal(connection_, nullptr, "/org/freedesktop/Notifications",
                                  "org.freedesktop.Notifications", "ActionInvoked", g_variant_new("(us)", id, key),
                                  nullptr);
    g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
  }
  // Reply id of the first Notify. The nth recorded call, counting from 1, gets kFirstId + n - 1,
  // so the third call gets 43.
  static constexpr guint32 kFirstId = 41;

 private:
  // The connection authenticates and registers with the bus as a client. The object is registered
  // at the notification path before the well-known name is taken. A failing ASSERT returns only
  // from start, leaving connection_ or registration_ unset.
  void start(const std::string& address) {
    GError* error = nullptr;
    connection_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    ASSERT_NE(connection_, nullptr) << error->message;
    // kIntrospection declares a single interface, which is why node->interfaces[0] is the one
    // registered.
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, &error);
    ASSERT_NE(node, nullptr) << error->message;
    // Static, because the vtable is passed by pointer at registration and must outlive it. Only
    // method calls are handled; the interface has no properties.
    static const GDBusInterfaceVTable vtable = {&FakeNotificationService::OnCall, nullptr, nullptr, {}};
    registration_ = g_dbus_connection_register_object(connection_, "/org/freedesktop/Notifications",
                                                      node->interfaces[0], &vtable, this, nullptr, &error);
    g_dbus_node_info_unref(node);
    ASSERT_NE(registration_, 0u) << error->message;
    // Takes the well-known name so clients addressing org.freedesktop.Notifications reach this
    // connection. The call fails after 5000 ms.
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
        5000, nullptr, &error);
    ASSERT_NE(reply, nullptr) << error->message;
    g_variant_unref(reply);
  }

  // Dispatches on the method name. Notify is recorded and answered with a fresh id,
  // GetCapabilities gets a fixed list, and anything else gets UnknownMethod.
  static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<FakeNotificationService*>(data);
    if (g_strcmp0(method, "Notify") == 0) {
      const gchar *application, *icon, *summary, *body;
      guint32 replaces = 0;
      gint32 timeout = 0;
      GVariant* actions = nullptr;
      GVariant* hints = nullptr;
      // The &s strings are borrowed from parameters and are copied into NotifyCall before the
      // callback returns. The @as and @a{sv} values are new references and are unreferenced below.
      g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &application, &replaces, &icon, &summary, &body, &actions,
                    &hints, &timeout);
      NotifyCall call{application, summary, body, {}};
      gsize count = 0;
      // g_variant_get_strv returns an array of borrowed strings, so only the array itself is freed
      // after each string is copied. The list alternates action key and label.
      const gchar** strings = g_variant_get_strv(actions, &count);
      for (gsize i = 0; i < count; ++i) call.actions.push_back(strings[i]);
      g_free(strings);
      g_variant_unref(actions);
      g_variant_unref(hints);
      guint32 id = 0;
      {
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->calls_.push_back(call);
        // The id is computed under the same lock as the push, so two overlapping Notify calls
        // cannot get the same id.
        id = kFirstId + static_cast<guint32>(self->calls_.size()) - 1;
      }
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
    } else if (g_strcmp0(method, "GetCapabilities") == 0) {
      // Listing body-markup tells clients the body is read as markup. That is the case the
      // notifier test checks when it expects an escaped body.
      const gchar* caps[] = {"actions", "body", "body-markup", nullptr};
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
    } else {
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
    }
  }

  // The Notify signature here has to match the "(&su&s&s&s@as@a{sv}i)" format in OnCall, because
  // GDBus checks incoming arguments against it before OnCall runs.
  static constexpr const char* kIntrospection =
      "<node><interface name='org.freedesktop.Notifications'>"
      "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
      "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
      "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
      "<arg type='u' direction='out'/></method>"
      "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
      "<signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>"
      "<signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>"
      "</interface></node>";

  shell::GLibLoopThread loop_;
  GDBusConnection* connection_ = nullptr;
  guint registration_ = 0;
  // Guards calls_ only, which OnCall writes on the loop's thread and calls() reads on the test's
  // thread.
  std::mutex mutex_;
  std::vector<NotifyCall> calls_;
};

}  // namespace notifytest
