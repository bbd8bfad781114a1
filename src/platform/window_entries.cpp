// The rules of window_entries.h.
#include "platform/window_entries.h"

namespace drovane::platform {

namespace {

std::optional<int64_t> wholeEntry(const Dictionary& info, std::string_view key) {
    const Value* entry = entryOf(info, key);
    return entry ? wholeNumberIn(*entry) : std::nullopt;
}

std::string stringEntry(const Dictionary& info, std::string_view key) {
    const Value* entry = entryOf(info, key);
    const std::string* text = entry ? stringIn(*entry) : nullptr;
    return text ? *text : std::string();
}

std::optional<Rect> boundsEntry(const Dictionary& info) {
    const Value* entry = entryOf(info, kWindowBounds);
    const Dictionary* bounds = entry ? dictionaryIn(*entry) : nullptr;
    if (!bounds) return std::nullopt;
    double parts[std::size(kBoundsKeys)];
    for (size_t i = 0; i < std::size(kBoundsKeys); ++i) {
        const Value* part = entryOf(*bounds, kBoundsKeys[i]);
        const std::optional<double> number = part ? numberIn(*part) : std::nullopt;
        if (!number) return std::nullopt;
        parts[i] = *number;
    }
    return Rect{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace

std::optional<std::vector<WindowInfo>> windowsOfEntries(const Value& entries) {
    const List* list = listIn(entries);
    if (!list) return std::nullopt;
    for (const Value& entry : *list)
        if (!dictionaryIn(entry)) return std::nullopt;

    std::vector<WindowInfo> windows;
    windows.reserve(list->size());
    for (const Value& entry : *list) {
        const Dictionary& info = *dictionaryIn(entry);
        const std::optional<int64_t> id = wholeEntry(info, kWindowNumber);
        if (!id) continue;
        const std::optional<Rect> bounds = boundsEntry(info);
        if (!bounds) continue;
        windows.push_back({
            .id = *id,
            .pid = wholeEntry(info, kWindowOwnerPID).value_or(0),
            .owner = stringEntry(info, kWindowOwnerName),
            .title = stringEntry(info, kWindowName),
            .layer = wholeEntry(info, kWindowLayer).value_or(0),
            .bounds = *bounds,
        });
    }
    return windows;
}

}  // namespace drovane::platform
