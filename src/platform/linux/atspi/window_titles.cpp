// Reading the titles of a process's accessible top levels.
#include "platform/linux/atspi/window_titles.h"

#include "platform/linux/atspi/applications.h"
#include "platform/linux/atspi/names.h"
#include "platform/linux/atspi/reply.h"
#include "platform/linux/atspi/top_levels.h"

namespace drovane::platform::linux_desktop {

std::optional<AccessibleWindows> accessibleWindowsOf(int32_t pid) {
    const OwnOperation operation;
    Session& s = session();
    const std::string bus = busOfProcess(s, pid);
    if (bus.empty()) return std::nullopt;
    const ObjectRef root{bus, atspi_name::kRootPath};
    Memo& m = s.memo;
    const bool known = settleWith(s, [&]() -> bool {
        const Fact<std::vector<ObjectRef>>* children = childrenOf(m, root);
        bool missing = nameOf(m, root) == nullptr || children == nullptr;
        if (!children || !children->ok()) return !missing;
        for (const ObjectRef& child : children->value) {
            if (isNullRef(child)) continue;
            missing = statesOf(m, child) == nullptr || missing;
            missing = nameOf(m, child) == nullptr || missing;
        }
        return !missing;
    });
    const Fact<std::vector<ObjectRef>>* children = childrenOf(m, root);
    if (!known || !children || !children->ok()) return std::nullopt;
    AccessibleWindows found;
    if (const Fact<std::string>* name = nameOf(m, root); name && name->ok()) found.application = name->value;
    for (const ObjectRef& child : children->value) {
        if (isNullRef(child)) continue;
        const Facts& facts = factsOf(m, child);
        if (shown(facts) && facts.name.ok() && !facts.name.value.empty()) found.titles.push_back(facts.name.value);
    }
    return found;
}

}  // namespace drovane::platform::linux_desktop
