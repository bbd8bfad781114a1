// The names AT-SPI2 is spoken in on the bus (interfaces, services, paths),
// each spelled here once.
#pragma once

namespace drovane::platform::linux_desktop::atspi_name {

inline constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
inline constexpr const char* kApplication = "org.a11y.atspi.Application";
inline constexpr const char* kAction = "org.a11y.atspi.Action";
inline constexpr const char* kComponent = "org.a11y.atspi.Component";
inline constexpr const char* kText = "org.a11y.atspi.Text";
inline constexpr const char* kEditableText = "org.a11y.atspi.EditableText";
inline constexpr const char* kValue = "org.a11y.atspi.Value";
inline constexpr const char* kSelection = "org.a11y.atspi.Selection";
inline constexpr const char* kCollection = "org.a11y.atspi.Collection";
inline constexpr const char* kCache = "org.a11y.atspi.Cache";
inline constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

// The registry's well-known name is also the name of its interface.
inline constexpr const char* kRegistry = "org.a11y.atspi.Registry";
inline constexpr const char* kRegistryPath = "/org/a11y/atspi/registry";

// Every application's root object, its cache, and "no object".
inline constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
inline constexpr const char* kCachePath = "/org/a11y/atspi/cache";
inline constexpr const char* kNullPath = "/org/a11y/atspi/null";

// The bus daemon, which knows the process of every connection.
inline constexpr const char* kBusDaemon = "org.freedesktop.DBus";
inline constexpr const char* kBusDaemonPath = "/org/freedesktop/DBus";

// The launcher of the accessibility bus, on the session bus: the bus
// address and the session's accessibility switch.
inline constexpr const char* kLauncher = "org.a11y.Bus";
inline constexpr const char* kLauncherPath = "/org/a11y/bus";
inline constexpr const char* kStatus = "org.a11y.Status";

// Coordinates relative to the screen (ATSPI_COORD_TYPE_SCREEN), the only
// kind the backend asks for.
inline constexpr unsigned kScreenCoordinates = 0;

}  // namespace drovane::platform::linux_desktop::atspi_name
