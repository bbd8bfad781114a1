#include "ax/windows.h"

#include <cmath>

#include "ax/json_writer.h"
#include "platform/output.h"
#include "platform/owned.h"

namespace drovane {

namespace {

using platform::Kind;
using platform::Ref;

std::optional<int64_t> integerEntry(Ref info, std::string_view key) {
    int64_t value = 0;
    Ref entry = platform::dictionaryItem(info, key);
    if (platform::kindOf(entry) != Kind::number || !platform::integerOf(entry, &value)) {
        return std::nullopt;
    }
    return value;
}

std::string stringEntry(Ref info, std::string_view key) {
    Ref entry = platform::dictionaryItem(info, key);
    if (platform::kindOf(entry) != Kind::string) return {};
    return platform::stringOf(entry);
}

std::optional<platform::Rect> boundsEntry(Ref info) {
    Ref entry = platform::dictionaryItem(info, platform::kWindowBounds);
    platform::Rect rect;
    if (platform::kindOf(entry) != Kind::dictionary || !platform::rectFromDictionary(entry, &rect)) {
        return std::nullopt;
    }
    // JSON has no form for an infinite or undefined coordinate, and a window
    // cannot be placed at one: such bounds count as unusable.
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) ||
        !std::isfinite(rect.height)) {
        return std::nullopt;
    }
    return rect;
}

}  // namespace

std::optional<std::vector<WindowEntry>> readWindows() {
    const platform::Owned list(platform::windowList(kWindowListOptions, kNullWindow));
    if (platform::kindOf(list.get()) != Kind::list) return std::nullopt;
    const size_t count = platform::listCount(list.get());
    for (size_t k = 0; k < count; ++k) {
        if (platform::kindOf(platform::listItem(list.get(), k)) != Kind::dictionary) {
            return std::nullopt;
        }
    }

    std::vector<WindowEntry> windows;
    windows.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        Ref info = platform::listItem(list.get(), k);
        const std::optional<int64_t> id = integerEntry(info, platform::kWindowNumber);
        if (!id) continue;
        const std::optional<platform::Rect> bounds = boundsEntry(info);
        if (!bounds) continue;
        windows.push_back({
            .id = *id,
            .pid = integerEntry(info, platform::kWindowOwnerPID).value_or(0),
            .owner = stringEntry(info, platform::kWindowOwnerName),
            .title = stringEntry(info, platform::kWindowName),
            .layer = integerEntry(info, platform::kWindowLayer).value_or(0),
            .bounds = *bounds,
        });
    }
    return windows;
}

std::string windowsJson() {
    const std::optional<std::vector<WindowEntry>> windows = readWindows();
    if (!windows) return "[]";
    return writeWindows(*windows).value_or("[]");
}

void listWindows() { printLine(windowsJson()); }

}  // namespace drovane
