/*
 * Drives one portal OpenFile exchange as a chain of GDBus callbacks on the loop thread: connect,
 * read the FileChooser version, subscribe to the request's Response, call OpenFile, then read the
 * Response. Each asynchronous step takes a heap-boxed shared_ptr from hold() and consumes it in
 * Take(), so the exchange outlives every pending callback. The answer is stored once through
 * settle(), and the first stored answer wins; close() may run at any point, and the steps check
 * closing_ so they stop.
 */
#include "platform/shell/PortalExchange.h"

#include <atomic>
#include <utility>

#include "platform/shell/SessionBus.h"

namespace shell {

namespace {

const char kPortalService[] = "org.freedesktop.portal.Desktop";
const char kPortalPath[] = "/org/freedesktop/portal/desktop";
const char kChooserInterface[] = "org.freedesktop.portal.FileChooser";
const char kRequestInterface[] = "org.freedesktop.portal.Request";
// GDBus waits 25 s for a reply by default; the portal answers these calls at once (the user's
// choice comes later, as a signal), so a bus that does not answer must not hold the user that long.
const int kCallTimeoutMs = 5000;
// The first portal versions with a folder chooser, and with a starting folder for OpenFile.
const guint32 kDirectoryVersion = 3;
const guint32 kCurrentFolderVersion = 4;
const guint32 kResponseChosen = 0;
const guint32 kResponseCancelled = 1;

// Shared by every exchange in the process, so each OpenFile call gets its own token and request
// path.
std::atomic<unsigned> g_nextToken{0};

using Outcome = FileChooserAnswer::Outcome;

// GVariant strings must be valid UTF-8; g_utf8_make_valid replaces invalid bytes, so text from the
// caller cannot make g_variant_new fail.
std::string ValidUtf8(const std::string& text) {
  gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

// The request object the portal makes for a call is named by our unique name and the call's token,
// so its Response can be subscribed to before the call: it may arrive before the reply.
std::string RequestPath(const char* uniqueName, const std::string& token) {
  // The unique name loses its leading ':' and its dots become '_'. For example, ":1.42" with token
  // T gives "/org/freedesktop/portal/desktop/request/1_42/T". A null name, or one without ':',
  // leaves the sender part empty.
  std::string sender = uniqueName != nullptr && uniqueName[0] == ':' ? uniqueName + 1 : "";
  for (char& c : sender) {
    if (c == '.') c = '_';
  }
  return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

GVariant* FilterVariant(const FileChooserFilter& filter) {
  GVariantBuilder globs;
  g_variant_builder_init(&globs, G_VARIANT_TYPE("a(us)"));
  // The 0 marks each entry as a glob pattern rather than a MIME type.
  for (const std::string& glob : filter.globs) g_variant_builder_add(&globs, "(us)", 0u, ValidUtf8(glob).c_str());
  return g_variant_new("(sa(us))", ValidUtf8(filter.label).c_str(), &globs);
}

// No bus or no portal on it is an ordinary outcome and gets no note; anything else does.
std::string ReasonFor(const GError* error) {
  if (error == nullptr) return {};
  if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
      g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER) ||
      g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_FOUND) ||
      g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED)) {
    return {};
  }
  return error->message;
}

FileChooserAnswer AnswerOf(Outcome outcome, std::string reason = {}) {
  FileChooserAnswer answer;
  answer.outcome = outcome;
  answer.reason = std::move(reason);
  return answer;
}

// Each asynchronous step keeps the exchange alive until its callback has run.
std::shared_ptr<PortalExchange> Take(gpointer data) {
  // Moves the reference out of the box that hold() made and frees the box, so the reference ends
  // with the returned pointer.
  auto* held = static_cast<std::shared_ptr<PortalExchange>*>(data);
  std::shared_ptr<PortalExchange> exchange = std::move(*held);
  delete held;
  return exchange;
}

// The subscription's destroy notify: it drops the reference the subscription held once the signal
// is unsubscribed.
void Release(gpointer data) { delete static_cast<std::shared_ptr<PortalExchange>*>(data); }

}  // namespace

PortalExchange::PortalExchange(FileChooserRequest request, std::function<void()> wake)
    : request_(std::move(request)), wake_(std::move(wake)) {}

PortalExchange::~PortalExchange() {
  if (bus_ != nullptr) g_object_unref(bus_);
}

// Each call adds one reference that lives until Take or Release consumes it, so the exchange
// cannot be destroyed while GIO still holds the pointer.
gpointer PortalExchange::hold() { return new std::shared_ptr<PortalExchange>(shared_from_this()); }

FileChooserAnswer PortalExchange::answer() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return answer_;
}

bool PortalExchange::settle(FileChooserAnswer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only a Pending answer is replaced, so a Cancelled answer settled from another thread beats a
  // later Response, and wake never runs twice.
  if (answer_.outcome != Outcome::Pending) return false;
  answer_ = std::move(answer);
  return true;
}

void PortalExchange::finish(FileChooserAnswer answer) {
  unsubscribe();
  // The subscription is dropped even when the answer was already settled; wake runs only when this
  // call stored the answer.
  if (settle(std::move(answer)) && wake_) wake_();
}

void PortalExchange::giveUp(const GError* error) { finish(AnswerOf(Outcome::Unavailable, ReasonFor(error))); }

void PortalExchange::begin() {
  std::string address = SessionBusAddress();
  // An empty bus address is the ordinary no-bus case: Unavailable with an empty reason.
  if (address.empty()) {
    finish(AnswerOf(Outcome::Unavailable));
    return;
  }
  ConnectToSessionBus(address, OnConnected, hold());
}

void PortalExchange::OnConnected(GObject*, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  GDBusConnection* bus = g_dbus_connection_new_for_address_finish(result, &error);
  // The error is freed only after connected() returns, so connected() must not keep it.
  Take(data)->connected(bus, error);
  if (error != nullptr) g_error_free(error);
}

void PortalExchange::connected(GDBusConnection* bus, GError* error) {
  if (bus == nullptr) {
    giveUp(error);
    return;
  }
  // The exchange now owns this connection reference, and the destructor releases it.
  bus_ = bus;
  // Once close() has run, nothing more is started; the answer was already settled by the cancel.
  if (closing_) return;
  g_dbus_connection_call(bus_, kPortalService, kPortalPath, "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", kChooserInterface, "version"), G_VARIANT_TYPE("(v)"),
                         G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, OnVersion, hold());
}

void PortalExchange::OnVersion(GObject* source, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  Take(data)->versionKnown(reply, error);
  if (reply != nullptr) g_variant_unref(reply);
  if (error != nullptr) g_error_free(error);
}

void PortalExchange::versionKnown(GVariant* reply, GError* error) {
  if (reply == nullptr) {
    giveUp(error);
    return;
  }
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  // A reply that is not a uint32 counts as version 0, which refuses folder requests and leaves
  // current_folder out.
  guint32 version = g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32) ? g_variant_get_uint32(value) : 0;
  g_variant_unref(value);
  if (closing_) return;
  // For example, a folder request to a version 2 portal ends here as Unavailable, with no reason.
  if (request_.directory && version < kDirectoryVersion) {
    finish(AnswerOf(Outcome::Unavailable));
    return;
  }
  std::string token = "velmora" + std::to_string(g_nextToken++);
  // The subscription must come before the call, because the Response can arrive before OpenFile's
  // reply.
  subscribe(RequestPath(g_dbus_connection_get_unique_name(bus_), token));
  g_dbus_connection_call(bus_, kPortalService, kPortalPath, kChooserInterface, "OpenFile",
                         openFileArguments(version, token), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE,
                         kCallTimeoutMs, nullptr, OnOpened, hold());
}

GVariant* PortalExchange::openFileArguments(guint32 version, const std::string& token) const {
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  // With handle_token, the portal names the request after our unique name and this token, which is
  // the path RequestPath predicted.
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
  g_variant_builder_add(&options, "{sv}", "multiple", g_variant_new_boolean(FALSE));
  if (request_.directory) g_variant_builder_add(&options, "{sv}", "directory", g_variant_new_boolean(TRUE));
  if (!request_.filters.empty()) {
    GVariantBuilder filters;
    g_variant_builder_init(&filters, G_VARIANT_TYPE("a(sa(us))"));
    for (const FileChooserFilter& filter : request_.filters) g_variant_builder_add_value(&filters, FilterVariant(filter));
    g_variant_builder_add(&options, "{sv}", "filters", g_variant_builder_end(&filters));
  }
  // A currentFilter index past the end of filters is left out rather than sent.
  if (request_.currentFilter && *request_.currentFilter < request_.filters.size()) {
    g_variant_builder_add(&options, "{sv}", "current_filter", FilterVariant(request_.filters[*request_.currentFilter]));
  }
  if (version >= kCurrentFolderVersion && !request_.currentFolder.empty()) {
    // Sent as a NUL-terminated byte string, because a folder path need not be UTF-8.
    g_variant_builder_add(&options, "{sv}", "current_folder", g_variant_new_bytestring(request_.currentFolder.c_str()));
  }
  // The parent window identifier goes out as given; only the title is made valid UTF-8.
  return g_variant_new("(ss@a{sv})", request_.parentWindow.c_str(), ValidUtf8(request_.title).c_str(),
                       g_variant_builder_end(&options));
}

void PortalExchange::subscribe(const std::string& path) {
  // Drops any earlier subscription first, so at most one is live; opened() relies on this when it
  // resubscribes.
  unsubscribe();
  subscribedPath_ = path;
  // The subscription holds its own reference through hold(), which Release drops when it is
  // unsubscribed.
  subscription_ = g_dbus_connection_signal_subscribe(bus_, kPortalService, kRequestInterface, "Response",
                                                     path.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NO_MATCH_RULE,
                                                     OnResponse, hold(), Release);
}

void PortalExchange::unsubscribe() {
  // Zero means no live subscription, so unsubscribing twice is harmless.
  if (subscription_ == 0) return;
  g_dbus_connection_signal_unsubscribe(bus_, subscription_);
  subscription_ = 0;
}

void PortalExchange::OnOpened(GObject* source, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  Take(data)->opened(reply, error);
  if (reply != nullptr) g_variant_unref(reply);
  if (error != nullptr) g_error_free(error);
}

void PortalExchange::opened(GVariant* reply, GError* error) {
  if (reply == nullptr) {
    giveUp(error);
    return;
  }
  const gchar* handle = nullptr;
  // With "&o" the string is borrowed from reply, which lives until this method returns; handle_
  // keeps a copy.
  g_variant_get(reply, "(&o)", &handle);
  // Portals older than the handle_token option name the request themselves.
  if (subscription_ != 0 && subscribedPath_ != handle) subscribe(handle);
  handle_ = handle;
  // A close() that came before the portal named the request is carried out now that the handle is
  // known.
  if (closing_) close();
}

void PortalExchange::OnResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                GVariant* parameters, gpointer data) {
  // The subscription holds its own reference; this one lives for the call only.
  std::shared_ptr<PortalExchange> exchange = *static_cast<std::shared_ptr<PortalExchange>*>(data);
  exchange->responded(parameters);
}

void PortalExchange::responded(GVariant* parameters) {
  // A Response with an unexpected signature is ignored and the exchange stays Pending.
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
  guint32 code = 0;
  GVariant* results = nullptr;
  g_variant_get(parameters, "(u@a{sv})", &code, &results);
  FileChooserAnswer answer;
  // Code 0 is Chosen and 1 is Cancelled; any other code is Unavailable with a reason, because the
  // chooser ended some other way.
  if (code == kResponseChosen) {
    answer.outcome = Outcome::Chosen;
    gchar** uris = nullptr;
    // A Chosen response without "uris" gives Chosen with an empty list.
    if (g_variant_lookup(results, "uris", "^as", &uris)) {
      for (gchar** uri = uris; *uri != nullptr; ++uri) answer.uris.emplace_back(*uri);
      g_strfreev(uris);
    }
    const gchar* label = nullptr;
    // The portal returns the filter itself, so it is matched by label against the labels as they
    // were sent. When labels repeat, the last match wins.
    if (g_variant_lookup(results, "current_filter", "(&sa(us))", &label, nullptr)) {
      for (size_t i = 0; i < request_.filters.size(); ++i) {
        if (ValidUtf8(request_.filters[i].label) == label) answer.filter = i;
      }
    }
  } else {
    answer.outcome = code == kResponseCancelled ? Outcome::Cancelled : Outcome::Unavailable;
    if (code != kResponseCancelled) answer.reason = "the desktop's chooser ended without an answer";
  }
  // results is always set here, because the type check above guarantees the a{sv} part.
  g_variant_unref(results);
  finish(std::move(answer));
}

// Takes the chooser off the desktop. Before the portal has named the request this only marks it, and
// the close follows as soon as the reply is there.
void PortalExchange::close() {
  // Setting closing_ stops the pending steps: connected() and versionKnown() return early, and
  // opened() calls close() again once the handle arrives.
  closing_ = true;
  unsubscribe();
  if (bus_ == nullptr || handle_.empty()) return;
  // The Close call sends no callback and its reply is ignored; the answer was settled by whoever
  // cancelled.
  g_dbus_connection_call(bus_, kPortalService, handle_.c_str(), kRequestInterface, "Close", nullptr, nullptr,
                         G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr, nullptr);
}

}  // namespace shell
