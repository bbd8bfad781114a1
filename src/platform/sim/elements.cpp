// Element handles of the simulated desktop and their reference balance, and
// the copies of scene values handed to the tool.
#include <functional>

#include "platform/sim/desktop.h"

namespace drovane::platform {

Element::Element(int32_t index_, uint64_t generation_, int32_t pid_, bool application_,
                 bool handedOut_)
    : index(index_), generation(generation_), pid(pid_), application(application_),
      handedOut(handedOut_) {
    if (handedOut) ++sim::detail::state().liveReferences;
}

Element::~Element() {
    if (handedOut) --sim::detail::state().liveReferences;
}

// An element is named by its place in the scene; an application without an
// element of its own in the scene by its process.
bool sameElement(const ElementRef& a, const ElementRef& b) {
    if (!a || !b) return false;
    if (a->generation != b->generation || a->index != b->index) return false;
    return a->index >= 0 || a->pid == b->pid;
}

size_t elementHash(const ElementRef& element) {
    if (!element) return 0;
    const auto key = element->index >= 0 ? static_cast<uint64_t>(element->index)
                                         : (uint64_t{1} << 32) | static_cast<uint32_t>(element->pid);
    return std::hash<uint64_t>{}(key ^ (element->generation << 40));
}

}  // namespace drovane::platform

namespace drovane::sim::detail {

State& state() {
    // Never destroyed: handles still alive at exit may reach it while the
    // statics of the process go away.
    static State* const instance = new State;
    return *instance;
}

ElementRef sceneElement(int32_t index, uint64_t generation) {
    return std::make_shared<const platform::Element>(index, generation, 0, false, false);
}

ElementRef handOutElement(int32_t index, int32_t pid, bool application) {
    return std::make_shared<const platform::Element>(index, state().generation, pid, application,
                                                     true);
}

Value handOut(const Value& value) {
    // Lists are handed out shared, with the scene's own handles in them:
    // copying a list of many thousand children for every read would cost
    // the tool's tests more than the tool.
    if (const ElementRef* element = platform::elementIn(value)) {
        const platform::Element& e = **element;
        return Value(std::make_shared<const platform::Element>(e.index, e.generation, e.pid,
                                                               e.application, true));
    }
    return value;
}

}  // namespace drovane::sim::detail
