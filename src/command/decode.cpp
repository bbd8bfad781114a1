// Decoding one command line into a Cmd.
#include "command/decode.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

namespace drovane {

namespace {

using Json = nlohmann::json;

// The keys of the wire format, in the order their fields are checked.
enum class Field : uint8_t { kind, x, y, toX, toY, wheel, value, name, mods, pid, winX, winY, none };
constexpr std::array<std::string_view, 12> kKeys{
    "kind", "x", "y", "toX", "toY", "wheel", "value", "name", "mods", "pid", "winX", "winY"};

Field fieldOf(std::string_view key) {
    for (size_t i = 0; i < kKeys.size(); ++i) {
        if (kKeys[i] == key) return static_cast<Field>(i);
    }
    return Field::none;
}

// What the last occurrence of a key held. The types are checked only once
// the whole object has been read, since a later occurrence replaces an
// earlier one entirely.
enum class Type : uint8_t { missing, null, integer, unsignedInteger, real, string, stringList, other };

struct Slot {
    Type type = Type::missing;
    int64_t integer = 0;
    uint64_t unsignedInteger = 0;
    double real = 0;
    std::string text;
    std::vector<std::string> list;
};

// Receives the parser's events. Only the top-level object's own members are
// kept (and the strings of a "mods" array); everything nested deeper is
// passed over by counting depth, so a deeply nested value under some key
// costs time linear in its size and no memory of ours.
struct Handler {
    std::array<Slot, kKeys.size()> slots;
    size_t depth = 0;
    Field field = Field::none;  // the member whose value comes next
    bool inMods = false;        // directly inside a "mods" array, all strings so far

    Slot* memberSlot() {
        return field == Field::none ? nullptr : &slots[static_cast<size_t>(field)];
    }
    void spoilMods() {
        Slot& mods = slots[static_cast<size_t>(Field::mods)];
        mods.type = Type::other;
        mods.list.clear();
        inMods = false;
    }

    // A scalar of the given type; `fill` stores its payload into a slot.
    template <typename Fill>
    bool scalar(Type type, Fill fill) {
        if (depth == 0) return false;  // the line is not an object
        if (depth == 1) {
            if (Slot* slot = memberSlot()) {
                slot->type = type;
                fill(*slot);
            }
        } else if (depth == 2 && inMods) {
            spoilMods();
        }
        return true;
    }
    bool container(bool isArray) {
        if (depth == 0) {
            if (isArray) return false;
        } else if (depth == 1) {
            if (Slot* slot = memberSlot()) {
                slot->list.clear();
                if (isArray && field == Field::mods) {
                    slot->type = Type::stringList;
                    inMods = true;
                } else {
                    slot->type = Type::other;
                }
            }
        } else if (depth == 2 && inMods) {
            spoilMods();
        }
        ++depth;
        return true;
    }

    bool null() {
        return scalar(Type::null, [](Slot&) {});
    }
    bool boolean(bool) {
        return scalar(Type::other, [](Slot&) {});
    }
    bool number_integer(Json::number_integer_t value) {
        return scalar(Type::integer, [value](Slot& s) { s.integer = value; });
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        return scalar(Type::unsignedInteger, [value](Slot& s) { s.unsignedInteger = value; });
    }
    bool number_float(Json::number_float_t value, const Json::string_t&) {
        return scalar(Type::real, [value](Slot& s) { s.real = value; });
    }
    bool string(Json::string_t& value) {
        if (depth == 2 && inMods) {
            slots[static_cast<size_t>(Field::mods)].list.push_back(std::move(value));
            return true;
        }
        return scalar(Type::string, [&value](Slot& s) { s.text = std::move(value); });
    }
    bool binary(Json::binary_t&) { return false; }
    bool start_object(std::size_t) { return container(false); }
    bool start_array(std::size_t) { return container(true); }
    bool end_object() {
        --depth;
        return true;
    }
    bool end_array() {
        if (--depth == 1) inMods = false;
        return true;
    }
    bool key(Json::string_t& key) {
        if (depth == 1) field = fieldOf(key);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }
};

bool takeDouble(const Slot& slot, std::optional<double>& out) {
    switch (slot.type) {
        case Type::missing:
        case Type::null:
            return true;
        case Type::integer:
            out = static_cast<double>(slot.integer);
            return true;
        case Type::unsignedInteger:
            out = static_cast<double>(slot.unsignedInteger);
            return true;
        case Type::real:
            out = slot.real;
            return true;
        default:
            return false;
    }
}

bool takeString(Slot& slot, std::optional<std::string>& out) {
    switch (slot.type) {
        case Type::missing:
        case Type::null:
            return true;
        case Type::string:
            out = std::move(slot.text);
            return true;
        default:
            return false;
    }
}

bool takeList(Slot& slot, std::optional<std::vector<std::string>>& out) {
    switch (slot.type) {
        case Type::missing:
        case Type::null:
            return true;
        case Type::stringList:
            out = std::move(slot.list);
            return true;
        default:
            return false;
    }
}

// A whole number within the 32-bit range, however it was written: 5, 5.0,
// 5e0 and -0 are all accepted.
bool takePid(const Slot& slot, std::optional<int32_t>& out) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    switch (slot.type) {
        case Type::missing:
        case Type::null:
            return true;
        case Type::integer:
            if (slot.integer < kMin || slot.integer > kMax) return false;
            out = static_cast<int32_t>(slot.integer);
            return true;
        case Type::unsignedInteger:
            if (slot.unsignedInteger > static_cast<uint64_t>(kMax)) return false;
            out = static_cast<int32_t>(slot.unsignedInteger);
            return true;
        case Type::real:
            // In range, the conversion is defined and drops only a fraction.
            if (!(slot.real >= kMin && slot.real <= kMax)) return false;
            if (const auto whole = static_cast<int32_t>(slot.real); whole == slot.real) {
                out = whole;
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace

std::optional<Cmd> decodeCmd(std::string_view line) {
    // A NUL byte is never valid JSON, but the parser takes it for the end of
    // its input, which would let text after it pass unseen.
    if (std::memchr(line.data(), '\0', line.size()) != nullptr) return std::nullopt;

    Handler handler;
    if (!Json::sax_parse(line.data(), line.data() + line.size(), &handler,
                         Json::input_format_t::json, /*strict=*/true,
                         /*ignore_comments=*/false)) {
        return std::nullopt;
    }

    auto slot = [&handler](Field f) -> Slot& { return handler.slots[static_cast<size_t>(f)]; };
    Cmd cmd;
    if (slot(Field::kind).type != Type::string) return std::nullopt;
    cmd.kind = std::move(slot(Field::kind).text);
    // In field order; the first field that fails fails the line.
    if (!takeDouble(slot(Field::x), cmd.x) || !takeDouble(slot(Field::y), cmd.y) ||
        !takeDouble(slot(Field::toX), cmd.toX) || !takeDouble(slot(Field::toY), cmd.toY) ||
        !takeDouble(slot(Field::wheel), cmd.wheel) ||
        !takeString(slot(Field::value), cmd.value) || !takeString(slot(Field::name), cmd.name) ||
        !takeList(slot(Field::mods), cmd.mods) || !takePid(slot(Field::pid), cmd.pid) ||
        !takeDouble(slot(Field::winX), cmd.winX) || !takeDouble(slot(Field::winY), cmd.winY)) {
        return std::nullopt;
    }
    return cmd;
}

}  // namespace drovane
