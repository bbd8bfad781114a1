// The common readers of accessibility elements. Each turns every failure into
// a neutral result (absent, "", empty list) and never reports an error.
//
// The *From helpers derive the same results from reads already made in a
// batch, so callers that read many attributes at once (the tree dump, the
// deep search) get exactly what the one-at-a-time readers would give.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace drovane {

using platform::ElementRef;
using Frame = platform::Rect;

// The four label attributes, in the order they are tried.
inline constexpr std::string_view kLabelAttributes[] = {"AXTitle", "AXDescription", "AXValue",
                                                        "AXFilename"};

using Reads = std::vector<platform::Read>;
// One round trip: every name of every element, element-major.
Reads readMany(std::span<const ElementRef> elements, std::span<const std::string_view> names);

// The value of an attribute; absent when the read fails (a read that
// succeeds without a value gives the value none).
std::optional<platform::Value> axCopy(const ElementRef& element, std::string_view attribute);
std::string axString(const ElementRef& element, std::string_view attribute);
std::optional<Frame> axFrame(const ElementRef& element);
std::vector<std::string> axActions(const ElementRef& element);
std::vector<ElementRef> axChildren(const ElementRef& element);
std::string axLabel(const ElementRef& element);

// Results from reads already made. A read whose error is not success counts
// as absent, exactly as in the single readers.
std::string stringFrom(const platform::Read& read);
std::optional<Frame> frameFrom(const platform::Read& position, const platform::Read& size);
std::vector<std::string> actionsFrom(const platform::Read& actionNames);
std::vector<ElementRef> childrenFrom(const platform::Read& children);
// `labels` holds the reads of kLabelAttributes, in order.
std::string labelFrom(std::span<const platform::Read> labels);
// The element of a successful read whose value is one, else null.
ElementRef elementFrom(const platform::Read& read);
// The number of a successful read whose value is one.
std::optional<double> numberFrom(const platform::Read& read);

}  // namespace drovane
