// The desktop session's message bus, found without side effects: GLib's own lookup falls back to
// starting a bus of its own through dbus-launch when none is advertised, which would leave a daemon
// behind for every program started outside a desktop session.
#pragma once

#include <gio/gio.h>

#include <string>

namespace shell {

// DBUS_SESSION_BUS_ADDRESS, else the session bus socket in XDG_RUNTIME_DIR, else "" (no bus).
std::string SessionBusAddress();

// Connects asynchronously on the calling thread's default main context; finish with
// g_dbus_connection_new_for_address_finish. The address must not be empty.
void ConnectToSessionBus(const std::string& address, GAsyncReadyCallback done, gpointer data);

}  // namespace shell
