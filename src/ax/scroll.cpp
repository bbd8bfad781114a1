// The accessibility scroll: a page action, else the nearest vertical bar.
#include "ax/scroll.h"

#include <algorithm>
#include <cmath>

#include "ax/actions.h"
#include "platform/operation.h"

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
bool scrollBarOf(const ElementRef& element, double step) {
    // The bar is read with the role: reading it for a non-area costs nothing
    // extra in the same round trip and changes nothing.
    const std::string_view names[] = {"AXRole", "AXVerticalScrollBar"};
    const Reads reads = readMany(std::span(&element, 1), names);
    if (stringFrom(reads[0]) != "AXScrollArea") return false;
    const ElementRef bar = elementFrom(reads[1]);
    if (!bar) return false;
    const std::string_view value[] = {"AXValue"};
    const std::optional<double> current = numberFrom(readMany(std::span(&bar, 1), value).front());
    if (!current) return false;
    const double next = clampFraction(*current + step);
    return platform::axSetAttribute(bar, "AXValue", platform::Value(next)) ==
           platform::AxError::success;
}

}  // namespace

bool axScroll(int32_t pid, Point at, double wheel, std::optional<Point> window) {
    const platform::Operation operation;
    const Chain chain = axChainAt(pid, at, window);
    if (chain.empty()) return false;
    if (axPerform(chain, wheel < 0 ? "AXScrollDownByPage" : "AXScrollUpByPage")) return true;
    const double step = scrollStep(wheel);
    for (const ElementRef& element : chain) {
        if (scrollBarOf(element, step)) return true;
    }
    return false;
}

}  // namespace drovane
