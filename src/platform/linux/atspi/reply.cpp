// The readers of every reply shape the backend reads.
#include "platform/linux/atspi/reply.h"

#include <climits>

#include <array>
#include <string_view>
#include <utility>

#include "platform/linux/atspi/names.h"

namespace drovane::platform::linux_desktop {

namespace {

bool hasSignature(sd_bus_message* reply, const char* signature) {
    return reply && sd_bus_message_has_signature(reply, signature) > 0;
}

// The value inside a variant, when it holds exactly `contents`.
template <typename T, typename Read>
std::optional<T> inVariant(sd_bus_message* reply, const char* contents, Read read) {
    if (!hasSignature(reply, "v")) return std::nullopt;
    if (sd_bus_message_enter_container(reply, SD_BUS_TYPE_VARIANT, contents) <= 0)
        return std::nullopt;
    std::optional<T> value = read();
    if (value && sd_bus_message_exit_container(reply) < 0) return std::nullopt;
    return value;
}

template <typename T>
std::optional<T> basic(sd_bus_message* reply, char type) {
    T value{};
    if (sd_bus_message_read_basic(reply, type, &value) <= 0) return std::nullopt;
    return value;
}

std::optional<std::string> basicString(sd_bus_message* reply, char type) {
    const char* text = nullptr;
    if (sd_bus_message_read_basic(reply, type, &text) <= 0 || !text) return std::nullopt;
    return std::string(text);
}

std::optional<ObjectRef> objectRefHere(sd_bus_message* reply) {
    const char* bus = nullptr;
    const char* path = nullptr;
    if (sd_bus_message_read(reply, "(so)", &bus, &path) <= 0 || !bus || !path) return std::nullopt;
    return ObjectRef{bus, path};
}

std::optional<StateSet> statesHere(sd_bus_message* reply) {
    const void* words = nullptr;
    size_t size = 0;
    if (sd_bus_message_read_array(reply, SD_BUS_TYPE_UINT32, &words, &size) < 0) return std::nullopt;
    StateSet states = 0;
    const auto* word = static_cast<const uint32_t*>(words);
    // Words past the second hold states no toolkit sets yet.
    for (size_t i = 0; i < size / sizeof(uint32_t) && i < 2; ++i)
        states |= static_cast<StateSet>(word[i]) << (32 * i);
    return states;
}

std::optional<InterfaceSet> interfacesHere(sd_bus_message* reply) {
    if (sd_bus_message_enter_container(reply, SD_BUS_TYPE_ARRAY, "s") <= 0) return std::nullopt;
    InterfaceSet set = 0;
    const char* name = nullptr;
    int r = 0;
    while ((r = sd_bus_message_read_basic(reply, SD_BUS_TYPE_STRING, &name)) > 0) set |= interfaceOf(name);
    if (r < 0 || sd_bus_message_exit_container(reply) < 0) return std::nullopt;
    return set;
}

}  // namespace

bool unknownExtents(const Extents& e) {
    const bool minusOne = e.x == -1 && e.y == -1 && e.width == -1 && e.height == -1;
    return minusOne || e.x == INT_MIN || e.y == INT_MIN;
}

bool isNullRef(const ObjectRef& ref) {
    return ref.path.empty() || ref.path == atspi_name::kNullPath || ref.bus.empty();
}

InterfaceSet interfaceOf(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, InterfaceSet>, 7> kNames = {{
        {atspi_name::kAction, atspi_interface::kAction},
        {atspi_name::kComponent, atspi_interface::kComponent},
        {atspi_name::kText, atspi_interface::kText},
        {atspi_name::kEditableText, atspi_interface::kEditableText},
        {atspi_name::kValue, atspi_interface::kValue},
        {atspi_name::kSelection, atspi_interface::kSelection},
        {atspi_name::kCollection, atspi_interface::kCollection},
    }};
    for (const auto& [known, bit] : kNames) {
        if (name == known) return bit;
    }
    return 0;
}

std::optional<std::vector<ObjectRef>> readObjectRefs(sd_bus_message* reply) {
    if (!hasSignature(reply, "a(so)")) return std::nullopt;
    if (sd_bus_message_enter_container(reply, SD_BUS_TYPE_ARRAY, "(so)") <= 0) return std::nullopt;
    std::vector<ObjectRef> refs;
    const char* bus = nullptr;
    const char* path = nullptr;
    int r = 0;
    while ((r = sd_bus_message_read(reply, "(so)", &bus, &path)) > 0) refs.push_back({bus, path});
    if (r < 0 || sd_bus_message_exit_container(reply) < 0) return std::nullopt;
    return refs;
}

std::optional<ObjectRef> readObjectRef(sd_bus_message* reply) {
    if (!hasSignature(reply, "(so)")) return std::nullopt;
    return objectRefHere(reply);
}

std::optional<ObjectRef> readVariantObjectRef(sd_bus_message* reply) {
    return inVariant<ObjectRef>(reply, "(so)", [&] { return objectRefHere(reply); });
}

std::optional<std::string> readString(sd_bus_message* reply) {
    if (!hasSignature(reply, "s")) return std::nullopt;
    return basicString(reply, SD_BUS_TYPE_STRING);
}

std::optional<std::string> readVariantString(sd_bus_message* reply) {
    return inVariant<std::string>(reply, "s", [&] { return basicString(reply, SD_BUS_TYPE_STRING); });
}

std::optional<uint32_t> readUint(sd_bus_message* reply) {
    if (!hasSignature(reply, "u")) return std::nullopt;
    return basic<uint32_t>(reply, SD_BUS_TYPE_UINT32);
}

std::optional<int32_t> readInt(sd_bus_message* reply) {
    if (!hasSignature(reply, "i")) return std::nullopt;
    return basic<int32_t>(reply, SD_BUS_TYPE_INT32);
}

std::optional<int32_t> readVariantInt(sd_bus_message* reply) {
    return inVariant<int32_t>(reply, "i", [&] { return basic<int32_t>(reply, SD_BUS_TYPE_INT32); });
}

std::optional<double> readVariantDouble(sd_bus_message* reply) {
    return inVariant<double>(reply, "d", [&] { return basic<double>(reply, SD_BUS_TYPE_DOUBLE); });
}

std::optional<bool> readBool(sd_bus_message* reply) {
    if (!hasSignature(reply, "b")) return std::nullopt;
    std::optional<int> value = basic<int>(reply, SD_BUS_TYPE_BOOLEAN);
    if (!value) return std::nullopt;
    return *value != 0;
}

std::optional<bool> readVariantBool(sd_bus_message* reply) {
    return inVariant<bool>(reply, "b", [&]() -> std::optional<bool> {
        std::optional<int> value = basic<int>(reply, SD_BUS_TYPE_BOOLEAN);
        if (!value) return std::nullopt;
        return *value != 0;
    });
}

std::optional<StateSet> readStates(sd_bus_message* reply) {
    if (!hasSignature(reply, "au")) return std::nullopt;
    return statesHere(reply);
}

std::optional<InterfaceSet> readInterfaces(sd_bus_message* reply) {
    if (!hasSignature(reply, "as")) return std::nullopt;
    return interfacesHere(reply);
}

std::optional<Extents> readExtents(sd_bus_message* reply) {
    if (!hasSignature(reply, "(iiii)")) return std::nullopt;
    Extents e;
    if (sd_bus_message_read(reply, "(iiii)", &e.x, &e.y, &e.width, &e.height) <= 0) return std::nullopt;
    return e;
}

std::optional<std::vector<CacheRow>> readCacheRows(sd_bus_message* reply) {
    constexpr const char* kRow = "(so)(so)(so)iiassusau";
    if (!hasSignature(reply, "a((so)(so)(so)iiassusau)")) return std::nullopt;
    if (sd_bus_message_enter_container(reply, SD_BUS_TYPE_ARRAY, "((so)(so)(so)iiassusau)") <= 0)
        return std::nullopt;
    std::vector<CacheRow> rows;
    int r = 0;
    while ((r = sd_bus_message_enter_container(reply, SD_BUS_TYPE_STRUCT, kRow)) > 0) {
        CacheRow row;
        std::optional<ObjectRef> object = objectRefHere(reply);
        std::optional<ObjectRef> application = objectRefHere(reply);
        std::optional<ObjectRef> parent = objectRefHere(reply);
        if (!object || !application || !parent) return std::nullopt;
        row.object = std::move(*object);
        row.parent = std::move(*parent);
        if (sd_bus_message_read(reply, "ii", &row.index, &row.childCount) <= 0) return std::nullopt;
        std::optional<InterfaceSet> interfaces = interfacesHere(reply);
        if (!interfaces) return std::nullopt;
        row.interfaces = *interfaces;
        const char* name = nullptr;
        const char* description = nullptr;
        if (sd_bus_message_read(reply, "sus", &name, &row.role, &description) <= 0) return std::nullopt;
        row.name = name ? name : "";
        row.description = description ? description : "";
        std::optional<StateSet> states = statesHere(reply);
        if (!states) return std::nullopt;
        row.states = *states;
        if (sd_bus_message_exit_container(reply) < 0) return std::nullopt;
        rows.push_back(std::move(row));
    }
    if (r < 0 || sd_bus_message_exit_container(reply) < 0) return std::nullopt;
    return rows;
}

}  // namespace drovane::platform::linux_desktop
