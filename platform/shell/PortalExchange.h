// One OpenFile exchange with the desktop portal, step by step on the GLib loop thread: connect to
// the session bus, read the portal's version, subscribe to the request's Response, call OpenFile,
// take the Response. Only the answer is shared with other threads, under a mutex.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/shell/PortalFileChooser.h"

namespace shell {

class PortalExchange : public std::enable_shared_from_this<PortalExchange> {
 public:
  PortalExchange(FileChooserRequest request, std::function<void()> wake);
  ~PortalExchange();

  // Loop thread.
  void begin();
  void close();

  // Any thread.
  FileChooserAnswer answer() const;
  // Stores the answer unless one is there; true when it was stored.
  bool settle(FileChooserAnswer answer);

 private:
  static void OnConnected(GObject* source, GAsyncResult* result, gpointer data);
  static void OnVersion(GObject* source, GAsyncResult* result, gpointer data);
  static void OnOpened(GObject* source, GAsyncResult* result, gpointer data);
  static void OnResponse(GDBusConnection* bus, const gchar* sender, const gchar* path, const gchar* interface,
                         const gchar* signal, GVariant* parameters, gpointer data);

  void connected(GDBusConnection* bus, GError* error);
  void versionKnown(GVariant* reply, GError* error);
  void opened(GVariant* reply, GError* error);
  void responded(GVariant* parameters);

  void subscribe(const std::string& path);
  void unsubscribe();
  GVariant* openFileArguments(guint32 version, const std::string& token) const;
  void finish(FileChooserAnswer answer);
  void giveUp(const GError* error);
  gpointer hold();

  const FileChooserRequest request_;
  const std::function<void()> wake_;
  mutable std::mutex mutex_;
  FileChooserAnswer answer_;

  GDBusConnection* bus_ = nullptr;
  guint subscription_ = 0;
  std::string subscribedPath_;
  std::string handle_;  // the request as the portal named it in its reply
  bool closing_ = false;
};

}  // namespace shell
