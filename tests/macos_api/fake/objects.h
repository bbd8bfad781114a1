// Inside the stand-in: its one object type, which every kind of
// CoreFoundation object is, and the reference counting the tests balance.
#pragma once

#include "apple_fake.h"

#include <limits>

namespace drovane::apple_fake {

enum TypeId : CFTypeID {
    kString = 1,
    kNumber,
    kBoolean,
    kArray,
    kDictionary,
    kNull,
    kElement,
    kValue,
    kEvent,
    kEventSource,
};

struct Attribute {
    std::u16string name;
    AXError error = kAXErrorSuccess;
    CFTypeRef value = nullptr;  // retained
};

struct Object {
    CFTypeID type = 0;
    int64_t refs = 1;
    bool immortal = false;
    // strings
    std::u16string text;
    // numbers and booleans
    bool isFloat = false;
    bool wide = false;  // an integer beyond int64, held in `wideValue`
    double real = 0;
    int64_t integer = 0;
    uint64_t wideValue = 0;
    bool boolean = false;
    // arrays and dictionaries; everything held is retained
    std::vector<CFTypeRef> items;
    std::vector<std::pair<CFTypeRef, CFTypeRef>> entries;
    // boxed values
    AXValueType boxType = static_cast<AXValueType>(0);
    double first = 0;
    double second = 0;
    AXError boxedError = kAXErrorSuccess;
    // elements
    std::string name;
    std::vector<Attribute> attributes;
    CFTypeRef actionNames = nullptr;  // retained
    AXError actionNamesError = kAXErrorSuccess;
    AXError multipleError = kAXErrorSuccess;
    size_t multipleShort = std::numeric_limits<size_t>::max();
    AXError writeResult = kAXErrorSuccess;
    // events: their number in the call log, and where they are
    int eventNumber = 0;
    CGPoint location{0, 0};
};

Object* objectOf(CFTypeRef ref);
// Some of the platform's reference types point to non-const structs.
template <class T>
T refOf(const Object* object) {
    return reinterpret_cast<T>(const_cast<Object*>(object));
}

Object* make(CFTypeID type);
CFTypeRef retainRef(CFTypeRef ref);
void releaseRef(CFTypeRef ref);
// A freed object is kept, so that a late use of one is counted here rather
// than touching freed memory.
bool isFreed(CFTypeRef ref);
void countBadUse();

// The immortal constants.
CFBooleanRef booleanConstant(bool value);

// Text the way the fake keeps it; invalid UTF-8 makes the empty string.
std::u16string utf16Of(std::string_view utf8);
double numberValue(const Object* number);

// The parts of reset() that belong to the string, accessibility and Quartz
// fakes.
void resetStrings();
void resetAccessibility();
void resetQuartz();
// A request for AppKit, counted in calls().
void countAppKitLoad();

}  // namespace drovane::apple_fake
