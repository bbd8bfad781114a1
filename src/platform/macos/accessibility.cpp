// The accessibility interface (ApplicationServices): application elements,
// batched reads, writes, actions, hit-testing and the trust query. No
// messaging time-out is set anywhere, so the platform's default applies.
#include <ApplicationServices/ApplicationServices.h>
#include <CoreFoundation/CoreFoundation.h>

#include <algorithm>
#include <vector>

#include "platform/macos/cf.h"
#include "platform/platform.h"

namespace drovane::platform {

using macos::cfAs;
using macos::CfOwned;
using macos::toRef;

namespace {

Error errorOf(AXError error) { return static_cast<Error>(error); }

// What one name of a batch asks for.
struct Slot {
    enum class Source { attribute, actionNames, badName } source = Source::badName;
    size_t attribute = 0;  // index into the batch's attribute names
};

Read failed(AXError error) { return Read{errorOf(error), nullptr}; }

// Takes a value that arrived with an error code into a Read.
Read readOf(AXError error, CfOwned<CFTypeRef>& value) {
    if (error != kAXErrorSuccess) return failed(error);
    return Read{kSuccess, toRef(value.take())};
}

Read copyAttribute(AXUIElementRef element, CFStringRef name) {
    CfOwned<CFTypeRef> value;
    const AXError error = AXUIElementCopyAttributeValue(element, name, value.out());
    return readOf(error, value);
}

Read copyActionNames(AXUIElementRef element) {
    CfOwned<CFArrayRef> names;
    const AXError error = AXUIElementCopyActionNames(element, names.out());
    if (error != kAXErrorSuccess) return failed(error);
    return Read{kSuccess, toRef(names.take())};
}

// One entry of the list that a multiple-attribute read returns. An attribute
// that could not be read is there as a boxed error code; an attribute without
// a value as the null object.
Read entryOf(CFTypeRef entry) {
    if (!entry || CFGetTypeID(entry) == CFNullGetTypeID()) return Read{kSuccess, nullptr};
    if (CFGetTypeID(entry) == AXValueGetTypeID()) {
        const auto boxed = static_cast<AXValueRef>(entry);
        if (AXValueGetType(boxed) == kAXValueTypeAXError) {
            AXError error = kAXErrorFailure;
            AXValueGetValue(boxed, kAXValueTypeAXError, &error);
            return failed(error != kAXErrorSuccess ? error : kAXErrorFailure);
        }
    }
    return Read{kSuccess, toRef(CFRetain(entry))};
}

// Reads every attribute of `names` of one element in a single round trip.
// Without kAXCopyMultipleAttributeOptionStopOnError the platform reads all of
// them and reports failures one by one.
void copyMultiple(AXUIElementRef element, CFArrayRef names, size_t count, std::span<Read> out) {
    CfOwned<CFArrayRef> values;
    const AXError error = AXUIElementCopyMultipleAttributeValues(
        element, names, static_cast<AXCopyMultipleAttributeOptions>(0), values.out());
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

Ref axApplication(int32_t pid) {
    return toRef(AXUIElementCreateApplication(static_cast<pid_t>(pid)));
}

void readBatch(std::span<const Ref> elements, std::span<const std::string_view> names,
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
        const auto element = cfAs<AXUIElementRef>(elements[e]);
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

Error axSetAttribute(Ref element, std::string_view name, const WriteValue& value) {
    if (!element) return errorOf(kAXErrorIllegalArgument);
    const CfOwned<CFStringRef> attribute = macos::cfString(name);
    if (!attribute) return errorOf(kAXErrorIllegalArgument);

    CfOwned<CFTypeRef> made;  // holds what is created here, not kCFBooleanTrue
    CFTypeRef written = nullptr;
    switch (value.type) {
        case WriteValue::Type::booleanTrue:
            written = kCFBooleanTrue;
            break;
        case WriteValue::Type::number: {
            const double number = value.number;
            made.reset(CFNumberCreate(nullptr, kCFNumberDoubleType, &number));
            written = made.get();
            break;
        }
        case WriteValue::Type::string:
            made.reset(macos::cfString(value.string).take());
            written = made.get();
            break;
    }
    if (!written) return errorOf(kAXErrorIllegalArgument);
    return errorOf(AXUIElementSetAttributeValue(cfAs<AXUIElementRef>(element), attribute.get(),
                                                written));
}

Error axPerformAction(Ref element, std::string_view action) {
    if (!element) return errorOf(kAXErrorIllegalArgument);
    const CfOwned<CFStringRef> name = macos::cfString(action);
    if (!name) return errorOf(kAXErrorIllegalArgument);
    return errorOf(AXUIElementPerformAction(cfAs<AXUIElementRef>(element), name.get()));
}

Error axElementAtPosition(Ref application, float x, float y, Ref* out) {
    if (!out) return errorOf(kAXErrorIllegalArgument);
    *out = nullptr;
    if (!application) return errorOf(kAXErrorIllegalArgument);
    CfOwned<AXUIElementRef> hit;
    const AXError error =
        AXUIElementCopyElementAtPosition(cfAs<AXUIElementRef>(application), x, y, hit.out());
    if (error != kAXErrorSuccess) return errorOf(error);
    *out = toRef(hit.take());
    return kSuccess;
}

bool axIsProcessTrusted() { return AXIsProcessTrusted(); }

}  // namespace drovane::platform
