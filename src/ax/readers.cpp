// The readers of readers.h: one batched round trip each, and the rules that
// turn what an application answers into a neutral result.
#include "ax/readers.h"

#include <utility>

namespace drovane {

namespace {

using platform::AxError;
using platform::Value;

// The value of a successful read, else null.
const Value* valueFrom(const platform::Read& read) {
    return read.error == AxError::success ? &read.value : nullptr;
}

Reads readOne(const ElementRef& element, std::string_view name) {
    const std::string_view names[] = {name};
    return readMany(std::span(&element, 1), names);
}

// Where a boxed value of the asked shape keeps its pair; one of another
// shape leaves the pair at zero, as the platform's extraction does.
std::pair<double, double> pairOf(const platform::Boxed& boxed, platform::Boxed::Shape shape) {
    if (boxed.shape != shape) return {0, 0};
    return {boxed.first, boxed.second};
}

}  // namespace

Reads readMany(std::span<const ElementRef> elements, std::span<const std::string_view> names) {
    Reads reads;
    if (elements.empty() || names.empty()) return reads;
    reads.resize(elements.size() * names.size());
    platform::readBatch(elements, names, reads);
    return reads;
}

std::optional<Value> axCopy(const ElementRef& element, std::string_view attribute) {
    Reads reads = readOne(element, attribute);
    platform::Read& read = reads.front();
    if (read.error != AxError::success) return std::nullopt;
    return std::move(read.value);
}

std::string axString(const ElementRef& element, std::string_view attribute) {
    return stringFrom(readOne(element, attribute).front());
}

std::optional<Frame> axFrame(const ElementRef& element) {
    // Position and size in one round trip: a missing position makes the frame
    // absent whatever the size holds, so reading the size early changes nothing.
    const std::string_view names[] = {"AXPosition", "AXSize"};
    const Reads reads = readMany(std::span(&element, 1), names);
    return frameFrom(reads[0], reads[1]);
}

std::vector<std::string> axActions(const ElementRef& element) {
    return actionsFrom(readOne(element, platform::kActionNames).front());
}

std::vector<ElementRef> axChildren(const ElementRef& element) {
    return childrenFrom(readOne(element, "AXChildren").front());
}

std::string axLabel(const ElementRef& element) {
    const Reads reads = readMany(std::span(&element, 1), kLabelAttributes);
    return labelFrom(reads);
}

std::string stringFrom(const platform::Read& read) {
    const Value* value = valueFrom(read);
    const std::string* text = value ? platform::stringIn(*value) : nullptr;
    return text ? *text : std::string();
}

std::optional<Frame> frameFrom(const platform::Read& position, const platform::Read& size) {
    const Value* positionValue = valueFrom(position);
    const Value* sizeValue = valueFrom(size);
    const platform::Boxed* point = positionValue ? platform::boxedIn(*positionValue) : nullptr;
    const platform::Boxed* extent = sizeValue ? platform::boxedIn(*sizeValue) : nullptr;
    if (!point || !extent) return std::nullopt;
    // A box of another shape leaves its pair at zero and the frame present.
    const auto [x, y] = pairOf(*point, platform::Boxed::Shape::point);
    const auto [width, height] = pairOf(*extent, platform::Boxed::Shape::size);
    return Frame{x, y, width, height};
}

std::vector<std::string> actionsFrom(const platform::Read& actionNames) {
    const Value* value = valueFrom(actionNames);
    const platform::List* list = value ? platform::listIn(*value) : nullptr;
    if (!list) return {};
    std::vector<std::string> names;
    names.reserve(list->size());
    for (const Value& item : *list) {
        // The list converts whole or not at all.
        const std::string* name = platform::stringIn(item);
        if (!name) return {};
        names.push_back(*name);
    }
    return names;
}

std::vector<ElementRef> childrenFrom(const platform::Read& children) {
    const Value* value = valueFrom(children);
    const platform::List* list = value ? platform::listIn(*value) : nullptr;
    if (!list) return {};
    std::vector<ElementRef> elements;
    elements.reserve(list->size());
    for (const Value& item : *list) {
        const ElementRef* element = platform::elementIn(item);
        if (!element) return {};
        elements.push_back(*element);
    }
    return elements;
}

std::string labelFrom(std::span<const platform::Read> labels) {
    for (const platform::Read& read : labels) {
        std::string label = stringFrom(read);
        if (!label.empty()) return label;
    }
    return {};
}

ElementRef elementFrom(const platform::Read& read) {
    const Value* value = valueFrom(read);
    const ElementRef* element = value ? platform::elementIn(*value) : nullptr;
    return element ? *element : nullptr;
}

std::optional<double> numberFrom(const platform::Read& read) {
    const Value* value = valueFrom(read);
    return value ? platform::numberIn(*value) : std::nullopt;
}

}  // namespace drovane
