/*
 * Finds the session bus from the environment or from the socket in the runtime directory, and
 * connects to an address with GLib's address-based connect, which takes the address as given and
 * starts no bus.
 */
#include "platform/shell/SessionBus.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cstdlib>

namespace shell {

std::string SessionBusAddress() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return address;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return {};
  std::string socket = std::string(runtime) + "/bus";
  struct stat info {};
  // Only an existing socket counts; a missing path or a plain file gives the empty result, meaning
  // no bus.
  if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
  // A D-Bus address reserves characters such as ',' ';' and '=', so the path is escaped; g_free
  // releases GLib's copy.
  gchar* escaped = g_dbus_address_escape_value(socket.c_str());
  std::string result = std::string("unix:path=") + escaped;
  g_free(escaped);
  return result;
}

void ConnectToSessionBus(const std::string& address, GAsyncReadyCallback done, gpointer data) {
  // The message-bus flag makes GLib register with the bus after authenticating, as a bus
  // connection requires.
  auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
  g_dbus_connection_new_for_address(address.c_str(), flags, nullptr, nullptr, done, data);
}

}  // namespace shell
