// Element handles, and their identity by the element they name: every read
// hands out a new AXUIElementRef, so handles compare and hash through the
// platform's own equality.
#include "platform/macos/element.h"

#include <utility>

namespace drovane::platform {

namespace macos {

ElementRef adoptElement(CfOwned<AXUIElementRef> element) {
    if (!element) return nullptr;
    auto handle = std::make_shared<Element>();
    handle->ref = std::move(element);
    return handle;
}

ElementRef retainElement(AXUIElementRef element) {
    if (!element) return nullptr;
    return adoptElement(CfOwned<AXUIElementRef>(static_cast<AXUIElementRef>(CFRetain(element))));
}

AXUIElementRef axElementOf(const ElementRef& element) {
    return element ? element->ref.get() : nullptr;
}

}  // namespace macos

bool sameElement(const ElementRef& a, const ElementRef& b) {
    const AXUIElementRef first = macos::axElementOf(a);
    const AXUIElementRef second = macos::axElementOf(b);
    return first && second && CFEqual(first, second);
}

size_t elementHash(const ElementRef& element) {
    const AXUIElementRef ref = macos::axElementOf(element);
    return ref ? static_cast<size_t>(CFHash(ref)) : 0;
}

}  // namespace drovane::platform
