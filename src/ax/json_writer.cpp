// The JSON writer of the reports.
#include "ax/json_writer.h"

#include <cmath>
#include <exception>

#include <nlohmann/json.hpp>

namespace drovane {

namespace {

using Json = nlohmann::ordered_json;

bool finite(const Frame& frame) {
    return std::isfinite(frame.x) && std::isfinite(frame.y) && std::isfinite(frame.width) &&
           std::isfinite(frame.height);
}

// The objects are built key by key in their fixed order; the keys are
// distinct by construction, so each goes straight to the end of the object
// without the lookup that operator[] makes.
Json nodeJson(const NodeRecord& record) {
    Json object = Json::object();
    auto& entries = object.get_ref<Json::object_t&>();
    entries.reserve(9);
    entries.emplace_back("i", record.i);
    entries.emplace_back("role", record.role);
    entries.emplace_back("label", record.label);
    entries.emplace_back("actions", record.actions);
    if (record.frame && finite(*record.frame)) {
        entries.emplace_back("x", record.frame->x);
        entries.emplace_back("y", record.frame->y);
        entries.emplace_back("width", record.frame->width);
        entries.emplace_back("height", record.frame->height);
    }
    if (record.depth) entries.emplace_back("depth", *record.depth);
    return object;
}

Json windowJson(const platform::WindowInfo& window) {
    Json object = Json::object();
    auto& entries = object.get_ref<Json::object_t&>();
    entries.reserve(9);
    entries.emplace_back("id", window.id);
    entries.emplace_back("pid", window.pid);
    entries.emplace_back("owner", window.owner);
    entries.emplace_back("title", window.title);
    entries.emplace_back("layer", window.layer);
    entries.emplace_back("x", window.bounds.x);
    entries.emplace_back("y", window.bounds.y);
    entries.emplace_back("width", window.bounds.width);
    entries.emplace_back("height", window.bounds.height);
    return object;
}

// Compact, one line; invalid UTF-8 becomes U+FFFD instead of failing.
std::string dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Each record is built, written and dropped in turn, so the memory of one
// record is reused by the next instead of a whole tree of them being held
// until the end.
template <typename Item, typename ToJson>
std::optional<std::string> writeArray(std::span<const Item> items, ToJson toJson) {
    try {
        // A typical record takes 100 to 150 bytes.
        std::string out;
        out.reserve(items.size() * 160 + 2);
        out.push_back('[');
        for (size_t k = 0; k < items.size(); ++k) {
            if (k > 0) out.push_back(',');
            out += dump(toJson(items[k]));
        }
        out.push_back(']');
        return out;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> writeNodes(std::span<const NodeRecord> records) {
    return writeArray(records, nodeJson);
}

std::optional<std::string> writeWindows(std::span<const platform::WindowInfo> windows) {
    // JSON has no form for an infinite or undefined coordinate, and a window
    // cannot be placed at one: such a window is left out.
    std::vector<platform::WindowInfo> placed;
    placed.reserve(windows.size());
    for (const platform::WindowInfo& window : windows)
        if (finite(window.bounds)) placed.push_back(window);
    return writeArray(std::span<const platform::WindowInfo>(placed), windowJson);
}

}  // namespace drovane
