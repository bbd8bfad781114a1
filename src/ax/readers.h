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

#include "platform/owned.h"
#include "platform/platform.h"

namespace drovane {

using platform::Owned;
using platform::Ref;

struct Frame {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The four label attributes, in the order they are tried.
inline constexpr std::string_view kLabelAttributes[] = {"AXTitle", "AXDescription", "AXValue",
                                                        "AXFilename"};

// Owns the results of one readBatch call and releases every value with it.
struct Reads {
    std::vector<platform::Read> items;
    Reads() = default;
    Reads(const Reads&) = delete;
    Reads& operator=(const Reads&) = delete;
    Reads(Reads&&) = default;
    Reads& operator=(Reads&&) = default;
    ~Reads();
    const platform::Read& operator[](size_t i) const { return items[i]; }
};
// The references held, for a batch read.
std::vector<Ref> refsOf(std::span<const Owned> owned);
// One round trip: every name of every element, element-major.
Reads readMany(std::span<const Ref> elements, std::span<const std::string_view> names);

Owned axCopy(Ref element, std::string_view attribute);
std::string axString(Ref element, std::string_view attribute);
std::optional<Frame> axFrame(Ref element);
std::vector<std::string> axActions(Ref element);
std::vector<Owned> axChildren(Ref element);
std::string axLabel(Ref element);

// Results from reads already made. A read whose error is non-zero counts as
// absent, exactly as in the single readers.
std::string stringFrom(const platform::Read& read);
std::optional<Frame> frameFrom(const platform::Read& position, const platform::Read& size);
std::vector<std::string> actionsFrom(const platform::Read& actionNames);
std::vector<Owned> childrenFrom(const platform::Read& children);
// `labels` holds the reads of kLabelAttributes, in order.
std::string labelFrom(std::span<const platform::Read> labels);
// The value of a successful read whose kind is element, else null (borrowed).
Ref elementFrom(const platform::Read& read);

}  // namespace drovane
