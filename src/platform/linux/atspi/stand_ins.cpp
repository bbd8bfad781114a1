// Reads and the raise of the X windows that stand in for accessible ones.
#include "platform/linux/atspi/stand_ins.h"

#include <memory>

#include "platform/linux/atspi/top_levels.h"
#include "platform/linux/process_windows.h"

namespace drovane::platform::linux_desktop {

namespace {

Read failed(AxError error) { return Read{error, {}}; }
Read value(Value made) { return Read{AxError::success, std::move(made)}; }

ElementRef standIn(int32_t pid, uint32_t window) {
    return std::make_shared<const Element>(Element{ObjectRef{}, pid, window});
}

Read applicationRead(Session& s, int32_t pid, std::string_view name) {
    if (name != "AXWindows") return failed(AxError::cannotComplete);
    List windows;
    for (const ProcessWindow& window : xWindowsOf(s, pid)) windows.emplace_back(standIn(pid, window.id));
    return value(Value(std::move(windows)));
}

Read windowRead(Session& s, int32_t pid, uint32_t id, std::string_view name) {
    const ProcessWindow* window = nullptr;
    for (const ProcessWindow& candidate : xWindowsOf(s, pid))
        if (candidate.id == id) window = &candidate;
    // Gone, or no longer viewable.
    if (!window) return failed(AxError::invalidElement);
    const Rect& f = window->frame;
    if (name == "AXRole") return value(Value("AXWindow"));
    if (name == "AXTitle") return value(Value(window->title));
    if (name == "AXPosition") return value(Value(Boxed{Boxed::Shape::point, f.x, f.y}));
    if (name == "AXSize") return value(Value(Boxed{Boxed::Shape::size, f.width, f.height}));
    if (name == kActionNames) {
        List actions;
        actions.emplace_back("AXRaise");
        return value(Value(std::move(actions)));
    }
    if (name == "AXChildren") return value(Value(List{}));
    if (name == "AXParent") return value(Value(applicationElement(pid)));
    return failed(AxError::attributeUnsupported);
}

}  // namespace

bool answeredByX(const Element& element, const ObjectRef& object) {
    return element.process && (element.xWindow || object.bus.empty());
}

Read standInRead(Session& s, const Element& element, std::string_view name) {
    if (!element.process) return failed(AxError::cannotComplete);
    if (element.xWindow) return windowRead(s, *element.process, *element.xWindow, name);
    return applicationRead(s, *element.process, name);
}

AxError standInAction(const Element& element, std::string_view action) {
    if (!element.process || !element.xWindow) return AxError::cannotComplete;
    if (action != "AXRaise") return AxError::actionUnsupported;
    return activateProcessWindow(*element.process, *element.xWindow) ? AxError::success
                                                                      : AxError::cannotComplete;
}

}  // namespace drovane::platform::linux_desktop
