// The stand-in's accessibility interface: elements with attributes, action
// names and answers the tests set, and the calls the backend makes on them.
#include "objects.h"

namespace drovane::apple_fake {

namespace {

constexpr AXError kUnsupported = static_cast<AXError>(-25205);

Calls callCounts;
CFTypeRef lastWrite = nullptr;
AXError hitError = kAXErrorSuccess;
CFTypeRef hitElement = nullptr;

Attribute* findAttribute(Object* element, const std::u16string& name) {
    for (auto& attribute : element->attributes) {
        if (attribute.name == name) return &attribute;
    }
    return nullptr;
}

Attribute& attributeOf(Object* element, const std::u16string& name) {
    if (Attribute* found = findAttribute(element, name)) return *found;
    element->attributes.push_back(Attribute{name, kAXErrorSuccess, nullptr});
    return element->attributes.back();
}

void keepValue(Attribute& attribute, CFTypeRef value) {
    retainRef(value);
    releaseRef(attribute.value);
    attribute.value = value;
    attribute.error = kAXErrorSuccess;
}

}  // namespace

void resetAccessibility() {
    callCounts = {};
    releaseRef(lastWrite);
    lastWrite = nullptr;
    releaseRef(hitElement);
    hitElement = nullptr;
    hitError = kAXErrorSuccess;
}

void setAttribute(AXUIElementRef element, std::string_view name, CFTypeRef value) {
    keepValue(attributeOf(objectOf(element), utf16Of(name)), value);
}

void setAttributeError(AXUIElementRef element, std::string_view name, AXError error) {
    Attribute& attribute = attributeOf(objectOf(element), utf16Of(name));
    releaseRef(attribute.value);
    attribute.value = nullptr;
    attribute.error = error;
}

void setActionNames(AXUIElementRef element, CFArrayRef names) {
    Object* object = objectOf(element);
    retainRef(names);
    releaseRef(object->actionNames);
    object->actionNames = names;
}

void setActionNamesError(AXUIElementRef element, AXError error) {
    objectOf(element)->actionNamesError = error;
}
void setMultipleError(AXUIElementRef element, AXError error) {
    objectOf(element)->multipleError = error;
}
void setMultipleShort(AXUIElementRef element, size_t count) {
    objectOf(element)->multipleShort = count;
}
void setWriteResult(AXUIElementRef element, AXError result) {
    objectOf(element)->writeResult = result;
}

void setHit(AXError error, AXUIElementRef element) {
    retainRef(element);
    releaseRef(hitElement);
    hitElement = element;
    hitError = error;
}

void countAppKitLoad() { ++callCounts.appKitLoads; }
const Calls& calls() { return callCounts; }
CFTypeRef lastWritten() { return lastWrite; }

}  // namespace drovane::apple_fake

using namespace drovane::apple_fake;

extern "C" {

CFTypeID AXUIElementGetTypeID(void) { return kElement; }
AXUIElementRef AXUIElementCreateApplication(pid_t) { return element("application"); }

AXError AXUIElementCopyAttributeValue(AXUIElementRef element, CFStringRef attribute,
                                      CFTypeRef* value) {
    ++callCounts.singleReads;
    *value = nullptr;
    const Attribute* found = findAttribute(objectOf(element), objectOf(attribute)->text);
    if (!found) return kUnsupported;
    if (found->error != kAXErrorSuccess) return found->error;
    *value = retainRef(found->value);
    return kAXErrorSuccess;
}

// As documented: an attribute without a value is there as the null object,
// one that could not be read as a boxed error.
AXError AXUIElementCopyMultipleAttributeValues(AXUIElementRef element, CFArrayRef attributes,
                                               AXCopyMultipleAttributeOptions,
                                               CFArrayRef* values) {
    ++callCounts.multipleReads;
    *values = nullptr;
    Object* object = objectOf(element);
    if (object->multipleError != kAXErrorSuccess) return object->multipleError;
    Object* list = make(kArray);
    for (CFTypeRef name : objectOf(attributes)->items) {
        if (list->items.size() >= object->multipleShort) break;
        const Attribute* found = findAttribute(object, objectOf(name)->text);
        if (found && found->error == kAXErrorSuccess) {
            list->items.push_back(retainRef(found->value ? found->value : nullObject()));
        } else {
            list->items.push_back(boxedError(found ? found->error : kUnsupported));
        }
    }
    *values = refOf<CFArrayRef>(list);
    return kAXErrorSuccess;
}

AXError AXUIElementCopyActionNames(AXUIElementRef element, CFArrayRef* names) {
    ++callCounts.actionNameReads;
    *names = nullptr;
    const Object* object = objectOf(element);
    if (object->actionNamesError != kAXErrorSuccess) return object->actionNamesError;
    *names = object->actionNames ? static_cast<CFArrayRef>(retainRef(object->actionNames))
                                 : array({});
    return kAXErrorSuccess;
}

AXError AXUIElementSetAttributeValue(AXUIElementRef element, CFStringRef attribute,
                                     CFTypeRef value) {
    ++callCounts.writes;
    retainRef(value);
    releaseRef(lastWrite);
    lastWrite = value;
    Object* object = objectOf(element);
    if (object->writeResult != kAXErrorSuccess) return object->writeResult;
    keepValue(attributeOf(object, objectOf(attribute)->text), value);
    return kAXErrorSuccess;
}

AXError AXUIElementPerformAction(AXUIElementRef, CFStringRef) {
    ++callCounts.actions;
    return kAXErrorSuccess;
}

AXError AXUIElementCopyElementAtPosition(AXUIElementRef, float, float, AXUIElementRef* element) {
    *element = static_cast<AXUIElementRef>(retainRef(hitElement));
    return hitError;
}

Boolean AXIsProcessTrusted(void) { return true; }

CFTypeID AXValueGetTypeID(void) { return kValue; }
AXValueType AXValueGetType(AXValueRef value) { return objectOf(value)->boxType; }
Boolean AXValueGetValue(AXValueRef value, AXValueType theType, void* valuePtr) {
    const Object* object = objectOf(value);
    if (object->boxType != theType) return false;
    switch (theType) {
        case kAXValueTypeCGPoint:
            *static_cast<CGPoint*>(valuePtr) = CGPoint{object->first, object->second};
            return true;
        case kAXValueTypeCGSize:
            *static_cast<CGSize*>(valuePtr) = CGSize{object->first, object->second};
            return true;
        case kAXValueTypeAXError:
            *static_cast<AXError*>(valuePtr) = object->boxedError;
            return true;
    }
    return false;
}

}  // extern "C"
