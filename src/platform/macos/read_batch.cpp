// Batched accessibility reads: every attribute of one element in a single
// round trip to its application where the platform allows it. No messaging
// time-out is set anywhere, so the platform's default applies.
#include <ApplicationServices/ApplicationServices.h>
#include <CoreFoundation/CoreFoundation.h>

#include <algorithm>
#include <vector>

#include "platform/macos/ax_error.h"
#include "platform/macos/cf_string.h"
#include "platform/macos/cf_values.h"
#include "platform/macos/element.h"
#include "platform/platform.h"

namespace drovane::platform {

using macos::axErrorOf;
using macos::CfOwned;

namespace {

// What one name of a batch asks for.
struct Slot {
    enum class Source { attribute, actionNames, badName } source = Source::badName;
    size_t attribute = 0;  // index into the batch's attribute names
};

Read failed(AXError error) { return Read{axErrorOf(error), {}}; }

Read copyAttribute(AXUIElementRef element, CFStringRef name) {
    CfOwned<CFTypeRef> value;
    const AXError error = AXUIElementCopyAttributeValue(element, name, value.out());
    if (error != kAXErrorSuccess) return failed(error);
    return Read{AxError::success, macos::valueOf(value.get())};
}

Read copyActionNames(AXUIElementRef element) {
    CfOwned<CFArrayRef> names;
    const AXError error = AXUIElementCopyActionNames(element, names.out());
    if (error != kAXErrorSuccess) return failed(error);
    return Read{AxError::success, macos::valueOf(names.get())};
}

// One entry of the list that a multiple-attribute read returns. An attribute
// that could not be read is there as a boxed error code; an attribute without
// a value as the null object.
Read entryOf(CFTypeRef entry) {
    if (!entry || CFGetTypeID(entry) == CFNullGetTypeID()) return Read{};
    if (CFGetTypeID(entry) == AXValueGetTypeID()) {
        const auto boxed = static_cast<AXValueRef>(entry);
        if (AXValueGetType(boxed) == kAXValueTypeAXError) {
            AXError error = kAXErrorFailure;
            AXValueGetValue(boxed, kAXValueTypeAXError, &error);
            return failed(error != kAXErrorSuccess ? error : kAXErrorFailure);
        }
    }
    return Read{AxError::success, macos::valueOf(entry)};
}

// Without kAXCopyMultipleAttributeOptionStopOnError the platform reads every
// attribute and reports failures one by one.
constexpr auto kReadEveryAttribute = static_cast<AXCopyMultipleAttributeOptions>(0);

// Reads every attribute of `names` of one element in a single round trip.
void copyMultiple(AXUIElementRef element, CFArrayRef names, size_t count, std::span<Read> out) {
    CfOwned<CFArrayRef> values;
    const AXError error = AXUIElementCopyMultipleAttributeValues(element, names,
                                                                 kReadEveryAttribute, values.out());
    if (error != kAXErrorSuccess || !values ||
        CFGetTypeID(values.get()) != CFArrayGetTypeID()) {
        const AXError whole = error != kAXErrorSuccess ? error : kAXErrorFailure;
        std::fill(out.begin(), out.end(), failed(whole));
        return;
    }
    const CFIndex available = CFArrayGetCount(values.get());
    for (size_t i = 0; i < count; ++i) {
        const auto index = static_cast<CFIndex>(i);
        out[i] = index < available ? entryOf(CFArrayGetValueAtIndex(values.get(), index))
                                   : failed(kAXErrorFailure);
    }
}

}  // namespace

void readBatch(std::span<const ElementRef> elements, std::span<const std::string_view> names,
               std::span<Read> out) {
    const size_t perElement = names.size();
    if (perElement == 0) return;
    const size_t elementCount = std::min(elements.size(), out.size() / perElement);
    if (elementCount == 0) return;

    // The platform strings of the attribute names, made once for the batch.
    std::vector<Slot> slots(perElement);
    std::vector<CfOwned<CFStringRef>> attributeNames;
    for (size_t n = 0; n < perElement; ++n) {
        if (names[n] == kActionNames) {
            slots[n].source = Slot::Source::actionNames;
            continue;
        }
        CfOwned<CFStringRef> name = macos::cfString(names[n]);
        if (!name) continue;  // not valid UTF-8: no attribute has that name
        slots[n] = Slot{Slot::Source::attribute, attributeNames.size()};
        attributeNames.push_back(std::move(name));
    }
    const size_t attributeCount = attributeNames.size();
    CfOwned<CFArrayRef> nameList;
    if (attributeCount > 1) {
        std::vector<const void*> raw;
        raw.reserve(attributeCount);
        for (const auto& name : attributeNames) raw.push_back(name.get());
        nameList.reset(CFArrayCreate(nullptr, raw.data(), static_cast<CFIndex>(attributeCount),
                                     &kCFTypeArrayCallBacks));
    }

    std::vector<Read> attributeReads(attributeCount);
    for (size_t e = 0; e < elementCount; ++e) {
        const std::span<Read> row = out.subspan(e * perElement, perElement);
        const AXUIElementRef element = macos::axElementOf(elements[e]);
        if (!element) {
            std::fill(row.begin(), row.end(), failed(kAXErrorIllegalArgument));
            continue;
        }
        if (attributeCount == 1) {
            attributeReads[0] = copyAttribute(element, attributeNames[0].get());
        } else if (attributeCount > 1) {
            if (nameList) {
                copyMultiple(element, nameList.get(), attributeCount, attributeReads);
            } else {
                std::fill(attributeReads.begin(), attributeReads.end(), failed(kAXErrorFailure));
            }
        }
        for (size_t n = 0; n < perElement; ++n) {
            switch (slots[n].source) {
                case Slot::Source::attribute:
                    row[n] = attributeReads[slots[n].attribute];
                    break;
                case Slot::Source::actionNames:
                    row[n] = copyActionNames(element);
                    break;
                case Slot::Source::badName:
                    row[n] = failed(kAXErrorIllegalArgument);
                    break;
            }
        }
    }
}

}  // namespace drovane::platform
