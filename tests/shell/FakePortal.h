// A private session bus (a dbus-daemon of the test's own) and, on it, a stand-in for the desktop
// portal's file chooser that answers OpenFile as the test scripts it and records what it was asked.
// While it lives, DBUS_SESSION_BUS_ADDRESS points at the private bus. Shared by the shell and the
// window tests, so it is all in this header.
#pragma once

#include <gio/gio.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace portaltest {

// What the chooser does with the next OpenFile calls.
struct Script {
  // Choose answers with response code 0 and the uri, Cancel with 1, EndOtherwise with 2. Fail
  // returns a D-Bus error instead, so no request handle or Response signal is sent.
  enum class Reply { Choose, Cancel, EndOtherwise, Fail };
  Reply reply = Reply::Choose;
  // Sent as the only entry of "uris", and only for Choose.
  std::string uri;
  std::string filterLabel;  // reported as the current filter when not empty
};

// One OpenFile call as the portal saw it.
struct Call {
  std::string parentWindow;
  std::string title;
  std::string handleToken;
  bool directory = false;
  // Empty when the current_folder option was not sent at all, which is different from an empty
  // folder.
  std::optional<std::string> currentFolder;
  // Only the label of the current_filter option; empty when the option is absent.
  std::string currentFilter;
  // Each filter's label with its glob strings. The numeric kind paired with each glob is read and
  // dropped.
  std::vector<std::pair<std::string, std::vector<std::string>>> filters;
};

class FakePortal {
 public:
  enum class Service { Present, Absent };

  // The order matters. The daemon comes first because the address is needed for the environment
  // variable, and the server thread comes last. The constructor then waits until serve has
  // connected and registered, or failed. On failure it runs stop itself and throws; the destructor
  // never runs for a half-built object, so stop runs once.
  explicit FakePortal(guint32 version = 4, Service service = Service::Present) : version_(version) {
    startDaemon();
    // Saved so stop can restore the caller's bus address, or unset it if there was none.
    const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (previous != nullptr) previousAddress_ = previous;
    setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    context_ = g_main_context_new();
    loop_ = g_main_loop_new(context_, FALSE);
    server_ = std::thread([this, service] { serve(service); });
    std::unique_lock<std::mutex> lock(mutex_);
    // serve sets serving_ under the same mutex, so a notify that comes before this wait is not
    // lost.
    ready_.wait(lock, [this] { return serving_; });
    // serve writes failure_ before setting serving_ under the lock, so its value is visible once
    // the wait returns.
    if (!failure_.empty()) {
      lock.unlock();
      stop();
      throw std::runtime_error(failure_);
    }
  }

  ~FakePortal() { stop(); }

  FakePortal(const FakePortal&) = delete;
  FakePortal& operator=(const FakePortal&) = delete;

  // The script stays in force for every later OpenFile call until it is replaced.
  void answerWith(Script script) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_ = std::move(script);
  }

  // A copy under the lock, because openFile appends on the server thread.
  std::vector<Call> calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }

 private:
  // The quit goes through the loop: a quit before g_main_loop_run started would be lost.
  void stop() {
    // An idle source attached to context_ makes the quit run inside the loop itself.
    GSource* source = g_idle_source_new();
    g_source_set_callback(
        source,
        [](gpointer loop) -> gboolean {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        loop_, nullptr);
    g_source_attach(source, context_);
    g_source_unref(source);
    // The join has to come before the loop and context are released, because serve still uses them
    // while closing its connection and draining the context.
    server_.join();
    if (previousAddress_) {
      setenv("DBUS_SESSION_BUS_ADDRESS", previousAddress_->c_str(), 1);
    } else {
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    // The daemon was spawned with G_SPAWN_DO_NOT_REAP_CHILD, so waitpid is what reaps it after
    // SIGTERM.
    kill(daemon_, SIGTERM);
    waitpid(daemon_, nullptr, 0);
    // Removes the config file and the bus socket that the daemon made in the temporary folder.
    std::filesystem::remove_all(folder_);
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
  }

  // OpenFile(parent window, title, options) returns the request object path. The version property
  // is what clients read to decide which options to send.
  static constexpr const char* kIntrospection =
      "<node><interface name='org.freedesktop.portal.FileChooser'>"
      "<method name='OpenFile'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
      "<arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
      "<property name='version' type='u' access='read'/>"
      "</interface></node>";

  // Only this test's programs use the bus: no service files, so nothing of the machine's is started.
  void startDaemon() {
    // mkdtemp fills in the XXXXXX in place, so pattern becomes the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "fakeportal-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    std::string config = folder_ + "/bus.conf";
    // The config makes a session bus listening on a socket inside folder_, with EXTERNAL
    // authentication and a policy that lets any connection own any name and send to any
    // destination.
    std::ofstream(config) << "<busconfig><type>session</type><listen>unix:dir=" << folder_
                          << "</listen><auth>EXTERNAL</auth><policy context='default'>"
                             "<allow send_destination='*' eavesdrop='true'/><allow eavesdrop='true'/>"
                             "<allow own='*'/></policy></busconfig>";
    std::string configArg = "--config-file=" + config;
    // --print-address=1 writes the address to file descriptor 1, which becomes the out pipe below.
    const gchar* argv[] = {"dbus-daemon", configArg.c_str(), "--nofork", "--print-address=1", nullptr};
    gint out = -1;
    GError* error = nullptr;
    // Its stderr only complains that a test may not raise the limit of open files.
    auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDERR_TO_DEV_NULL);
    if (!g_spawn_async_with_pipes(nullptr, const_cast<gchar**>(argv), nullptr, flags, nullptr, nullptr, &daemon_,
                                  nullptr, &out, nullptr, &error)) {
      std::string message = error->message;
      g_error_free(error);
      throw std::runtime_error("dbus-daemon: " + message);
    }
    // The loop reads one byte at a time up to the first newline, blocking until the daemon prints.
    // If the daemon exits first, read returns 0 and address_ stays empty.
    char c = 0;
    while (read(out, &c, 1) == 1 && c != '\n') address_ += c;
    close(out);
    if (address_.empty()) throw std::runtime_error("dbus-daemon gave no address");
  }

  void serve(Service service) {
    // Making context_ the thread default means the connection and the registered object dispatch
    // into context_, which only loop_ runs.
    g_main_context_push_thread_default(context_);
    GError* error = nullptr;
    auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    bus_ = g_dbus_connection_new_for_address_sync(address_.c_str(), flags, nullptr, nullptr, &error);
    // With Service::Absent the bus is reachable but nobody owns the portal name, so clients find a
    // bus with no portal on it.
    if (bus_ != nullptr && service == Service::Present) registerChooser(&error);
    // error holds whichever step failed first, connecting or registering.
    if (error != nullptr) {
      failure_ = error->message;
      g_error_free(error);
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      serving_ = true;
    }
    ready_.notify_all();
    // After a failure the loop is skipped and teardown starts at once; the constructor then calls
    // stop and throws.
    if (failure_.empty()) g_main_loop_run(loop_);
    if (bus_ != nullptr) {
      if (registration_ != 0) g_dbus_connection_unregister_object(bus_, registration_);
      g_dbus_connection_close_sync(bus_, nullptr, nullptr);
      g_object_unref(bus_);
    }
    // Dispatches whatever is still pending without blocking, so nothing queued by the close or the
    // quit is left on the context before it is popped.
    while (g_main_context_iteration(context_, FALSE)) {
    }
    g_main_context_pop_thread_default(context_);
  }

  void registerChooser(GError** error) {
    // The name is taken before the object is registered. The first failure returns with error set,
    // and registration_ stays 0.
    GVariant* owned = g_dbus_connection_call_sync(
        bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
        -1, nullptr, error);
    if (owned == nullptr) return;
    g_variant_unref(owned);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, error);
    if (node == nullptr) return;
    // Static for the same reason as any GDBus vtable: it is held by pointer for as long as the
    // registration lasts.
    static const GDBusInterfaceVTable vtable = {OnMethodCall, OnGetProperty, nullptr, {}};
    registration_ = g_dbus_connection_register_object(bus_, "/org/freedesktop/portal/desktop", node->interfaces[0],
                                                      &vtable, this, nullptr, error);
    g_dbus_node_info_unref(node);
  }

  static GVariant* OnGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                                 GError** error, gpointer data) {
    // Only "version" exists. It reports the number given to the constructor.
    if (g_strcmp0(name, "version") == 0) return g_variant_new_uint32(static_cast<FakePortal*>(data)->version_);
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no such property");
    return nullptr;
  }

  static void OnMethodCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar*,
                           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    // Every method call is sent to openFile. OpenFile is the only method declared in
    // kIntrospection.
    static_cast<FakePortal*>(data)->openFile(sender, parameters, invocation);
  }

  // Options are looked up by key, and a missing key leaves that field at its default. Strings read
  // with & or ^& are borrowed from parameters, so each is copied into call before options is
  // unreferenced.
  static Call ReadCall(GVariant* parameters) {
    Call call;
    const gchar* parent = nullptr;
    const gchar* title = nullptr;
    GVariant* options = nullptr;
    g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
    call.parentWindow = parent;
    call.title = title;
    const gchar* text = nullptr;
    if (g_variant_lookup(options, "handle_token", "&s", &text)) call.handleToken = text;
    gboolean directory = FALSE;
    if (g_variant_lookup(options, "directory", "b", &directory)) call.directory = directory;
    if (g_variant_lookup(options, "current_folder", "^&ay", &text)) call.currentFolder = text;
    // The nullptr skips the current filter's glob list; only its label is kept.
    if (g_variant_lookup(options, "current_filter", "(&sa(us))", &text, nullptr)) call.currentFilter = text;
    GVariantIter* filters = nullptr;
    if (g_variant_lookup(options, "filters", "a(sa(us))", &filters)) {
      const gchar* label = nullptr;
      GVariantIter* globs = nullptr;
      // Each entry is a label with (kind, glob) pairs. Only the globs are kept, in the order sent.
      while (g_variant_iter_next(filters, "(&sa(us))", &label, &globs)) {
        std::vector<std::string> patterns;
        guint32 kind = 0;
        const gchar* glob = nullptr;
        while (g_variant_iter_next(globs, "(u&s)", &kind, &glob)) patterns.push_back(glob);
        g_variant_iter_free(globs);
        call.filters.emplace_back(label, patterns);
      }
      g_variant_iter_free(filters);
    }
    g_variant_unref(options);
    return call;
  }

  void openFile(const gchar* sender, GVariant* parameters, GDBusMethodInvocation* invocation) {
    // The call is recorded and the script copied under one lock, so an answerWith on the test
    // thread cannot change the script halfway through this call.
    Call call = ReadCall(parameters);
    Script script;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      calls_.push_back(call);
      script = script_;
    }
    if (script.reply == Script::Reply::Fail) {
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.portal.Error.Failed", "scripted failure");
      return;
    }
    // The handle is built from the caller's unique name and its handle_token. The Response signal
    // goes only to the caller, after the method reply.
    std::string handle = RequestPath(sender, call.handleToken);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
    g_dbus_connection_emit_signal(bus_, sender, handle.c_str(), "org.freedesktop.portal.Request", "Response",
                                  ResponseOf(script), nullptr);
  }

  // Drops the leading colon and turns dots into underscores. For example, sender ":1.42" with
  // token "t7" becomes "/org/freedesktop/portal/desktop/request/1_42/t7".
  static std::string RequestPath(std::string sender, const std::string& token) {
    if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
    for (char& c : sender) {
      if (c == '.') c = '_';
    }
    return "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
  }

  static GVariant* ResponseOf(const Script& script) {
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
    // Choose gives 0, Cancel gives 1, and anything else gives 2. Fail never gets here because
    // openFile returns before calling this.
    guint32 code = script.reply == Script::Reply::Choose ? 0 : script.reply == Script::Reply::Cancel ? 1 : 2;
    if (code == 0) {
      const gchar* uris[] = {script.uri.c_str(), nullptr};
      g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, 1));
      // A non-empty filterLabel is reported as current_filter with an empty glob list. This is
      // enough for the chooser to match the label back to one of its filters.
      if (!script.filterLabel.empty()) {
        GVariant* globs = g_variant_new_array(G_VARIANT_TYPE("(us)"), nullptr, 0);
        g_variant_builder_add(&results, "{sv}", "current_filter",
                              g_variant_new("(s@a(us))", script.filterLabel.c_str(), globs));
      }
    }
    return g_variant_new("(ua{sv})", code, &results);
  }

  const guint32 version_;
  std::string folder_;
  std::string address_;
  std::optional<std::string> previousAddress_;
  GPid daemon_ = 0;
  std::thread server_;
  GDBusConnection* bus_ = nullptr;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  guint registration_ = 0;

  // mutable so calls() can lock it while const. It guards serving_, script_ and calls_ between the
  // test thread and the server thread.
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  bool serving_ = false;
  std::string failure_;
  Script script_;
  std::vector<Call> calls_;
};

}  // namespace portaltest
