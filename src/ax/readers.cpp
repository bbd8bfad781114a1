#include "ax/readers.h"

#include <utility>

namespace drovane {

namespace {

// The value of a successful read, else null (borrowed).
Ref valueFrom(const platform::Read& read) {
    return read.error == platform::kSuccess ? read.value : nullptr;
}

const platform::Read& only(const Reads& reads) { return reads.items.front(); }

}  // namespace

Reads::~Reads() {
    for (const platform::Read& read : items) platform::release(read.value);
}

std::vector<Ref> refsOf(std::span<const Owned> owned) {
    std::vector<Ref> refs;
    refs.reserve(owned.size());
    for (const Owned& o : owned) refs.push_back(o.get());
    return refs;
}

Reads readMany(std::span<const Ref> elements, std::span<const std::string_view> names) {
    Reads reads;
    if (elements.empty() || names.empty()) return reads;
    reads.items.resize(elements.size() * names.size());
    platform::readBatch(elements, names, reads.items);
    return reads;
}

namespace {

Reads readOne(Ref element, std::string_view name) {
    const Ref elements[] = {element};
    const std::string_view names[] = {name};
    return readMany(elements, names);
}

}  // namespace

Owned axCopy(Ref element, std::string_view attribute) {
    Reads reads = readOne(element, attribute);
    platform::Read& read = reads.items.front();
    if (read.error != platform::kSuccess) return {};
    return Owned(std::exchange(read.value, nullptr));
}

std::string axString(Ref element, std::string_view attribute) {
    return stringFrom(only(readOne(element, attribute)));
}

std::optional<Frame> axFrame(Ref element) {
    // Position and size in one round trip: a missing position makes the frame
    // absent whatever the size holds, so reading the size early changes nothing.
    const Ref elements[] = {element};
    const std::string_view names[] = {"AXPosition", "AXSize"};
    Reads reads = readMany(elements, names);
    return frameFrom(reads[0], reads[1]);
}

std::vector<std::string> axActions(Ref element) {
    return actionsFrom(only(readOne(element, platform::kActionNames)));
}

std::vector<Owned> axChildren(Ref element) {
    return childrenFrom(only(readOne(element, "AXChildren")));
}

std::string axLabel(Ref element) {
    const Ref elements[] = {element};
    Reads reads = readMany(elements, kLabelAttributes);
    return labelFrom(reads.items);
}

std::string stringFrom(const platform::Read& read) {
    Ref value = valueFrom(read);
    if (platform::kindOf(value) != platform::Kind::string) return {};
    return platform::stringOf(value);
}

std::optional<Frame> frameFrom(const platform::Read& position, const platform::Read& size) {
    Ref positionValue = valueFrom(position);
    Ref sizeValue = valueFrom(size);
    if (!positionValue || !sizeValue) return std::nullopt;
    if (!platform::isBoxed(platform::kindOf(positionValue)) ||
        !platform::isBoxed(platform::kindOf(sizeValue)))
        return std::nullopt;
    // A box of another shape leaves its pair at zero and the frame present,
    // so the extraction flags are deliberately not consulted.
    platform::Point point;
    platform::Size extent;
    platform::boxedPointOf(positionValue, &point);
    platform::boxedSizeOf(sizeValue, &extent);
    return Frame{point.x, point.y, extent.width, extent.height};
}

std::vector<std::string> actionsFrom(const platform::Read& actionNames) {
    Ref list = valueFrom(actionNames);
    if (platform::kindOf(list) != platform::Kind::list) return {};
    const size_t count = platform::listCount(list);
    std::vector<std::string> names;
    names.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        Ref item = platform::listItem(list, i);
        // The list converts whole or not at all.
        if (platform::kindOf(item) != platform::Kind::string) return {};
        names.push_back(platform::stringOf(item));
    }
    return names;
}

std::vector<Owned> childrenFrom(const platform::Read& children) {
    Ref list = valueFrom(children);
    if (platform::kindOf(list) != platform::Kind::list) return {};
    const size_t count = platform::listCount(list);
    for (size_t i = 0; i < count; ++i) {
        if (platform::kindOf(platform::listItem(list, i)) != platform::Kind::element) return {};
    }
    std::vector<Owned> elements;
    elements.reserve(count);
    for (size_t i = 0; i < count; ++i) elements.push_back(platform::retained(platform::listItem(list, i)));
    return elements;
}

std::string labelFrom(std::span<const platform::Read> labels) {
    for (const platform::Read& read : labels) {
        std::string label = stringFrom(read);
        if (!label.empty()) return label;
    }
    return {};
}

Ref elementFrom(const platform::Read& read) {
    Ref value = valueFrom(read);
    return platform::kindOf(value) == platform::Kind::element ? value : nullptr;
}

}  // namespace drovane
