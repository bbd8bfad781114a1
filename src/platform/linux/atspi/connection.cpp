// Finding the accessibility bus and connecting to it.
#include "platform/linux/atspi/connection.h"

#include <cstdlib>
#include <string>

#include "platform/linux/atspi/exchange.h"
#include "platform/linux/atspi/handles.h"
#include "platform/linux/atspi/names.h"
#include "platform/linux/atspi/reply.h"
#include "platform/linux/atspi/state.h"
#include "platform/linux/x11/root_bus_address.h"

namespace drovane::platform::linux_desktop {

namespace {

BusHandle sessionBus() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) return {};
    BusHandle handle(bus);
    // Hello and every call here would otherwise wait 25 s for a stuck bus.
    if (sd_bus_set_method_call_timeout(bus, kCallTimeoutMicroseconds) < 0) return {};
    return handle;
}

std::optional<std::string> sessionBusAddress() {
    BusHandle session = sessionBus();
    if (!session) return std::nullopt;
    ErrorHolder error;
    sd_bus_message* reply = nullptr;
    if (sd_bus_call_method(session.get(), atspi_name::kLauncher, atspi_name::kLauncherPath,
                           atspi_name::kLauncher, "GetAddress", &error.error, &reply, "") < 0)
        return std::nullopt;
    MessageHandle owned(reply);
    std::optional<std::string> address = readString(owned.get());
    if (address && address->empty()) return std::nullopt;
    return address;
}

BusHandle connectTo(const std::string& address) {
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) return {};
    BusHandle handle(bus);
    if (sd_bus_set_address(bus, address.c_str()) < 0) return {};
    if (sd_bus_set_bus_client(bus, 1) < 0) return {};
    if (sd_bus_set_method_call_timeout(bus, kCallTimeoutMicroseconds) < 0) return {};
    if (sd_bus_start(bus) < 0) return {};
    return handle;
}

}  // namespace

sd_bus* accessibilityBus() {
    AtspiState& state = atspiState();
    if (state.connection) return state.connection.get();
    if (state.connectFailed) return nullptr;
    // The order libatspi and the toolkits use: the environment (set where
    // the bus was started by hand), the session bus, the X root window.
    std::optional<std::string> address;
    if (const char* given = std::getenv("AT_SPI_BUS_ADDRESS"); given && *given) address = given;
    if (!address) address = sessionBusAddress();
    if (!address) address = rootWindowBusAddress();
    if (address) state.connection = connectTo(*address);
    state.connectFailed = !state.connection;
    return state.connection.get();
}

void dropAccessibilityBus() { atspiState().connection.reset(); }

std::optional<bool> accessibilityEnabled() {
    BusHandle session = sessionBus();
    if (!session) return std::nullopt;
    ErrorHolder error;
    sd_bus_message* reply = nullptr;
    if (sd_bus_call_method(session.get(), atspi_name::kLauncher, atspi_name::kLauncherPath,
                           atspi_name::kProperties, "Get", &error.error, &reply, "ss",
                           atspi_name::kStatus, "IsEnabled") < 0)
        return std::nullopt;
    MessageHandle owned(reply);
    return readVariantBool(owned.get());
}

}  // namespace drovane::platform::linux_desktop
