// Reading the replies of AT-SPI2 calls. Every reader checks the reply's
// signature first: an application that answers with the wrong types has
// answered nothing, and the read fails.
#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/atspi/states.h"

namespace drovane::platform::linux_desktop {

// An accessible object: an application's unique name on the accessibility
// bus and the object's path there.
struct ObjectRef {
    std::string bus;
    std::string path;
    bool operator==(const ObjectRef&) const = default;
};
struct ObjectRefHash {
    size_t operator()(const ObjectRef& ref) const {
        return std::hash<std::string>{}(ref.bus) * 31 + std::hash<std::string>{}(ref.path);
    }
};

// Whether a reference names no object: AT-SPI2's null path, or a reference
// with no bus or no path.
bool isNullRef(const ObjectRef& ref);

// The interfaces an object lists, as a set of bits.
using InterfaceSet = uint32_t;
namespace atspi_interface {
inline constexpr InterfaceSet kAction = 1U << 0;
inline constexpr InterfaceSet kComponent = 1U << 1;
inline constexpr InterfaceSet kText = 1U << 2;
inline constexpr InterfaceSet kEditableText = 1U << 3;
inline constexpr InterfaceSet kValue = 1U << 4;
inline constexpr InterfaceSet kSelection = 1U << 5;
inline constexpr InterfaceSet kCollection = 1U << 6;
}  // namespace atspi_interface
InterfaceSet interfaceOf(std::string_view name);

struct Extents {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Extents a toolkit does not know: -1 all round (GTK 3 notebook pages, Java)
// or INT_MIN (what is not drawn).
bool unknownExtents(const Extents& e);

// One object of Cache.GetItems.
struct CacheRow {
    ObjectRef object;
    ObjectRef parent;
    int32_t index = -1;
    int32_t childCount = -1;
    InterfaceSet interfaces = 0;
    std::string name;
    uint32_t role = 0;
    std::string description;
    StateSet states = 0;
};

std::optional<std::vector<ObjectRef>> readObjectRefs(sd_bus_message* reply);  // a(so)
std::optional<ObjectRef> readObjectRef(sd_bus_message* reply);                // (so)
std::optional<ObjectRef> readVariantObjectRef(sd_bus_message* reply);         // v of (so)
std::optional<std::string> readString(sd_bus_message* reply);                 // s
std::optional<std::string> readVariantString(sd_bus_message* reply);          // v of s
std::optional<uint32_t> readUint(sd_bus_message* reply);                      // u
std::optional<int32_t> readInt(sd_bus_message* reply);                        // i
std::optional<int32_t> readVariantInt(sd_bus_message* reply);                 // v of i
std::optional<double> readVariantDouble(sd_bus_message* reply);               // v of d
std::optional<bool> readBool(sd_bus_message* reply);                          // b
std::optional<bool> readVariantBool(sd_bus_message* reply);                   // v of b
std::optional<StateSet> readStates(sd_bus_message* reply);                    // au
std::optional<InterfaceSet> readInterfaces(sd_bus_message* reply);            // as
std::optional<Extents> readExtents(sd_bus_message* reply);                    // (iiii)
std::optional<std::vector<CacheRow>> readCacheRows(sd_bus_message* reply);

}  // namespace drovane::platform::linux_desktop
