#include "ax/scroll.h"

#include <algorithm>
#include <cmath>

#include "ax/actions.h"

namespace drovane {

namespace {

// The signed fraction of the range one wheel value moves the bar: negative
// wheels go down (towards 1). NaN falls through every comparison, which
// yields the smallest upward step.
double scrollStep(double wheel) {
    const double magnitude = std::fabs(wheel) / 3000;
    const double bounded = magnitude >= 0.01 ? std::min(magnitude, 0.5) : 0.01;
    return wheel < 0 ? bounded : -bounded;
}

double clampFraction(double v) {
    if (!(v >= 0)) v = 0;
    if (v > 1) v = 1;
    return v;
}

// Moves the vertical bar of `element` when it is a scroll area that has one.
bool scrollBarOf(Ref element, double step) {
    const Ref elements[] = {element};
    // The bar is read with the role: reading it for a non-area costs nothing
    // extra in the same round trip and changes nothing.
    const std::string_view names[] = {"AXRole", "AXVerticalScrollBar"};
    Reads reads = readMany(elements, names);
    if (stringFrom(reads[0]) != "AXScrollArea") return false;
    Ref bar = elementFrom(reads[1]);
    if (!bar) return false;
    Owned value = axCopy(bar, "AXValue");
    if (platform::kindOf(value.get()) != platform::Kind::number) return false;
    const double next = clampFraction(platform::numberOf(value.get()) + step);
    return platform::axSetAttribute(bar, "AXValue",
                                    platform::WriteValue{platform::WriteValue::Type::number,
                                                         next, {}}) == platform::kSuccess;
}

}  // namespace

bool axScroll(int32_t pid, double x, double y, double wheel, std::optional<double> winX,
              std::optional<double> winY) {
    const Chain chain = axChainAt(pid, x, y, winX, winY);
    if (chain.empty()) return false;
    if (axPerform(chain, wheel < 0 ? "AXScrollDownByPage" : "AXScrollUpByPage")) return true;
    const double step = scrollStep(wheel);
    for (const Owned& element : chain) {
        if (scrollBarOf(element.get(), step)) return true;
    }
    return false;
}

}  // namespace drovane
