// The accessibility answers shaped by the fuzzer: a scene of the simulated
// desktop built from the input (wrong kinds, error codes, cycles through
// "AXParent" and "AXChildren", long child lists, extreme frames, refused
// actions and writes, reactions that rewire the tree while an operation
// walks it), then every accessibility operation and every report over it.
//
// Checked after each operation: every reference obtained was released and
// none twice; each report is one strict JSON text in valid UTF-8 with the
// keys and types of its records; a chain never exceeds its length; the tree
// dump and the deep search give exactly what their plain one-step forms give
// wherever those stay small. The JSON writer also gets records of raw bytes
// and raw doubles directly. A walk that does not stay bounded shows as a
// time-out or an out-of-memory finding.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include "ax/actions.h"
#include "ax/hit_test.h"
#include "ax/json_writer.h"
#include "ax/node.h"
#include "ax/probe.h"
#include "ax/raise.h"
#include "ax/readers.h"
#include "ax/scroll.h"
#include "ax/text_entry.h"
#include "ax/tree.h"
#include "ax/windows.h"
#include "support.h"

namespace drovane::fuzz {
namespace {

using Json = nlohmann::ordered_json;

constexpr int32_t kPids[] = {812, 0, -3, 77, std::numeric_limits<int32_t>::min()};

constexpr double kNumbers[] = {0,     1,     -1,     0.5,    3.9,    4,      10,    50,
                               100,   150,   250,    -100,   1e308,  -1e308, 5e-324, -0.0,
                               1.7976931348623157e308, 2147483648.0, -2147483649.0, 9.3e18,
                               0.95,  0.05,  1e-9,   400,    300};

constexpr const char* kStrings[] = {"",
                                    " ",
                                    "AXButton",
                                    "AXRow",
                                    "AXCell",
                                    "AXOutlineRow",
                                    "AXScrollArea",
                                    "AXScrollAreaX",
                                    "AXWindow",
                                    "AXTextField",
                                    "AXApplication",
                                    "AXTable",
                                    "e\xCC\x81",
                                    "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
                                    "\n\t\"\\/",
                                    "\xEF\xBF\xBD"};

constexpr const char* kAttributes[] = {"AXRole",      "AXTitle",  "AXDescription",
                                       "AXValue",     "AXFilename", "AXPosition",
                                       "AXSize",      "AXChildren", "AXParent",
                                       "AXWindows",   "AXFocusedUIElement",
                                       "AXVerticalScrollBar", "AXSelected", "AXFrontmost"};

constexpr const char* kActions[] = {"AXPress",   "AXOpen",  "AXPick",
                                    "AXShowMenu", "AXConfirm", "AXRaise",
                                    "AXScrollUpByPage", "AXScrollDownByPage", "AXCancel"};

constexpr int32_t kErrors[] = {0, -25200, -25201, -25202, -25204, -25205, -25206, -25211, 1, -1};

// Builds a scene from the input. Everything it writes is a valid scene: the
// fuzzer shapes the answers, not the scene syntax.
struct SceneMaker {
    FuzzedDataProvider& in;
    size_t elements = 1;

    std::string id(size_t k) const { return "e" + std::to_string(k % elements); }
    Json elementRef() { return {{"element", id(in.ConsumeIntegral<uint8_t>())}}; }

    double number() {
        if (in.ConsumeBool()) return in.PickValueInArray(kNumbers);
        const double raw = std::bit_cast<double>(in.ConsumeIntegral<uint64_t>());
        return std::isfinite(raw) ? raw : 0;  // JSON carries finite numbers only
    }
    std::string text() {
        if (in.ConsumeBool()) return in.PickValueInArray(kStrings);
        return in.ConsumeRandomLengthString(24);  // any bytes; the scene gets U+FFFD
    }
    Json pair(const char* shape) { return {{shape, {number(), number()}}}; }

    // A list of element references, now and then a long one that repeats a
    // few elements over and over.
    Json elementList() {
        Json list = Json::array();
        const bool longList = in.ConsumeIntegralInRange(0, 7) == 0;
        const size_t count = longList ? in.ConsumeIntegralInRange<size_t>(64, 2000)
                                      : in.ConsumeIntegralInRange<size_t>(0, 4);
        const size_t first = in.ConsumeIntegral<uint8_t>();
        const size_t stride = in.ConsumeIntegralInRange<size_t>(0, 3);
        for (size_t k = 0; k < count; ++k) list.push_back({{"element", id(first + k * stride)}});
        return list;
    }

    Json anyValue(int depth) {
        switch (in.ConsumeIntegralInRange(0, depth > 2 ? 8 : 11)) {
            case 0: return text();
            case 1: return number();
            case 2: return in.ConsumeBool();
            case 3: return nullptr;
            case 4: return elementRef();
            case 5: return pair("point");
            case 6: return pair("size");
            case 7: return {{"boxed", 0}};
            case 8: return {{"other", 0}};
            case 9: return elementList();
            case 10: {
                Json list = Json::array();
                const size_t count = in.ConsumeIntegralInRange<size_t>(0, 4);
                for (size_t k = 0; k < count; ++k) list.push_back(anyValue(depth + 1));
                return list;
            }
            default: {
                Json dict = Json::object();
                const size_t count = in.ConsumeIntegralInRange<size_t>(0, 4);
                for (size_t k = 0; k < count; ++k) dict[text()] = anyValue(depth + 1);
                return {{"dict", dict}};
            }
        }
    }

    // Mostly the kind of value the attribute normally holds, sometimes anything.
    Json attributeValue(const std::string& name) {
        if (in.ConsumeIntegralInRange(0, 5) == 0) return anyValue(0);
        if (name == "AXRole" || name == "AXTitle" || name == "AXDescription" ||
            name == "AXFilename")
            return text();
        if (name == "AXValue") return in.ConsumeBool() ? Json(text()) : Json(number());
        if (name == "AXPosition") return pair("point");
        if (name == "AXSize") return pair("size");
        if (name == "AXChildren" || name == "AXWindows") return elementList();
        if (name == "AXParent" || name == "AXFocusedUIElement" || name == "AXVerticalScrollBar")
            return elementRef();
        return anyValue(0);
    }

    Json element() {
        Json e = Json::object();
        Json attributes = Json::object();
        const size_t count = in.ConsumeIntegralInRange<size_t>(0, 9);
        for (size_t k = 0; k < count; ++k) {
            const std::string name =
                in.ConsumeIntegralInRange(0, 15) == 0 ? text() : in.PickValueInArray(kAttributes);
            attributes[name] = attributeValue(name);
        }
        e["attributes"] = attributes;
        if (in.ConsumeIntegralInRange(0, 3) == 0) {
            e["errors"] = {{in.PickValueInArray(kAttributes), in.PickValueInArray(kErrors)}};
        }
        Json actions = Json::object();
        const size_t actionCount = in.ConsumeIntegralInRange<size_t>(0, 4);
        for (size_t k = 0; k < actionCount; ++k) {
            actions[in.PickValueInArray(kActions)] = in.ConsumeBool() ? 0 : in.PickValueInArray(kErrors);
        }
        e["actions"] = actions;
        if (in.ConsumeIntegralInRange(0, 7) == 0) e["actionNames"] = anyValue(0);
        if (in.ConsumeIntegralInRange(0, 7) == 0) e["actionNamesError"] = in.PickValueInArray(kErrors);
        Json writable = Json::object();
        for (const char* name : {"AXSelected", "AXValue", "AXFrontmost"}) {
            if (in.ConsumeBool()) writable[name] = in.ConsumeBool() ? 0 : in.PickValueInArray(kErrors);
        }
        e["writable"] = writable;
        if (in.ConsumeIntegralInRange(0, 11) == 0) e["error"] = in.PickValueInArray(kErrors);
        if (in.ConsumeIntegralInRange(0, 3) == 0) e["editable"] = in.ConsumeBool();
        return e;
    }

    // A change of a reaction; `pids` are the scene's applications, the first
    // of which has an element.
    Json change(const std::vector<int32_t>& pids) {
        const std::string name = in.PickValueInArray(kAttributes);
        const int32_t pid = pids[in.ConsumeIntegralInRange<size_t>(0, pids.size() - 1)];
        switch (in.ConsumeIntegralInRange(0, 10)) {
            case 0:
                return {{"set", {{"element", id(in.ConsumeIntegral<uint8_t>())}, {"attribute", name},
                                 {"value", attributeValue(name)}}}};
            case 1:
                return {{"unset", {{"element", id(in.ConsumeIntegral<uint8_t>())}, {"attribute", name}}}};
            case 2:
            case 3:
                return {{in.ConsumeBool() ? "append" : "removeFrom",
                         {{"element", id(in.ConsumeIntegral<uint8_t>())},
                          {"attribute", in.ConsumeBool() ? "AXChildren" : name},
                          {"value", in.ConsumeBool() ? elementRef() : anyValue(1)}}}};
            case 4:
                return {{"addChild", {{"parent", id(in.ConsumeIntegral<uint8_t>())},
                                      {"child", id(in.ConsumeIntegral<uint8_t>())}}}};
            case 5: return {{"remove", id(in.ConsumeIntegral<uint8_t>())}};
            case 6:
                return {{"addHitTest", {{"pid", pid},
                                        {"rect", {number(), number(), number(), number()}},
                                        {"element", id(in.ConsumeIntegral<uint8_t>())}}}};
            case 7:
                return {{"removeHitTest", {{"pid", pid}, {"element", id(in.ConsumeIntegral<uint8_t>())}}}};
            case 8: return {{"addWindow", window()}};
            case 9: return {{"removeWindow", number()}};
            default:
                return {{"focus", {{"pid", pids.front()}, {"element", id(in.ConsumeIntegral<uint8_t>())}}}};
        }
    }

    Json reaction(const std::vector<int32_t>& pids) {
        Json on;
        if (in.ConsumeBool()) {
            on = {{"action", in.PickValueInArray(kActions)}, {"element", id(in.ConsumeIntegral<uint8_t>())}};
        } else {
            constexpr const char* kWritten[] = {"AXSelected", "AXValue", "AXFrontmost"};
            on = {{"write", in.PickValueInArray(kWritten)}, {"element", id(in.ConsumeIntegral<uint8_t>())}};
            if (in.ConsumeIntegralInRange(0, 3) == 0) on["value"] = in.ConsumeBool() ? Json(true) : Json(text());
        }
        Json changes = Json::array();
        for (size_t k = in.ConsumeIntegralInRange<size_t>(0, 3); k > 0; --k) changes.push_back(change(pids));
        return {{"on", on}, {"once", in.ConsumeBool()}, {"do", changes}};
    }

    Json window() {
        if (in.ConsumeIntegralInRange(0, 5) == 0) return anyValue(0);
        Json w = Json::object();
        auto maybe = [this, &w](const char* key, Json value) {
            if (in.ConsumeIntegralInRange(0, 5) != 0) w[key] = std::move(value);
        };
        maybe("kCGWindowNumber", in.ConsumeBool() ? Json(number()) : anyValue(0));
        maybe("kCGWindowOwnerPID", Json(in.PickValueInArray(kPids)));
        maybe("kCGWindowOwnerName", in.ConsumeBool() ? Json(text()) : anyValue(0));
        maybe("kCGWindowName", Json(text()));
        maybe("kCGWindowLayer", Json(number()));
        Json bounds = Json::object();
        for (const char* key : {"X", "Y", "Width", "Height"}) {
            if (in.ConsumeIntegralInRange(0, 9) != 0) bounds[key] = number();
        }
        maybe("kCGWindowBounds", in.ConsumeBool() ? Json{{"dict", bounds}} : anyValue(0));
        return w;
    }

    std::string scene() {
        Json scene = Json::object();
        scene["trusted"] = in.ConsumeIntegralInRange(0, 15) != 0;
        elements = in.ConsumeIntegralInRange<size_t>(1, 12);
        Json all = Json::object();
        for (size_t k = 0; k < elements; ++k) all[id(k)] = element();
        scene["elements"] = all;

        Json apps = Json::array();
        std::vector<int32_t> used;
        const size_t appCount = in.ConsumeIntegralInRange<size_t>(1, 3);
        for (size_t k = 0; k < appCount; ++k) {
            const int32_t pid = in.PickValueInArray(kPids);
            if (std::find(used.begin(), used.end(), pid) != used.end()) continue;
            used.push_back(pid);
            Json app = {{"pid", pid}};
            if (k == 0 || in.ConsumeIntegralInRange(0, 3) != 0) {
                app["element"] = k == 0 ? id(0) : id(in.ConsumeIntegral<uint8_t>());
            }
            app["running"] = in.ConsumeBool();
            Json hits = Json::array();
            const size_t hitCount = in.ConsumeIntegralInRange<size_t>(0, 3);
            for (size_t h = 0; h < hitCount; ++h) {
                hits.push_back({{"rect", {number(), number(), number(), number()}},
                                {"element", id(in.ConsumeIntegral<uint8_t>())}});
            }
            app["hitTest"] = hits;
            if (in.ConsumeIntegralInRange(0, 7) == 0) app["hitTestError"] = in.PickValueInArray(kErrors);
            apps.push_back(app);
        }
        scene["apps"] = apps;

        switch (in.ConsumeIntegralInRange(0, 3)) {
            case 0: break;  // no windows
            case 1: scene["windows"] = nullptr; break;
            default: {
                Json windows = Json::array();
                const size_t count = in.ConsumeIntegralInRange<size_t>(0, 4);
                for (size_t k = 0; k < count; ++k) windows.push_back(window());
                scene["windows"] = windows;
            }
        }
        if (in.ConsumeIntegralInRange(0, 2) == 0) {
            Json reactions = Json::array();
            for (size_t k = in.ConsumeIntegralInRange<size_t>(1, 4); k > 0; --k)
                reactions.push_back(reaction(used));
            scene["reactions"] = reactions;
        }
        // Bytes that are not UTF-8 become U+FFFD: the scene is strict JSON.
        return scene.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
};

// ---- Checks of the reports ------------------------------------------------

bool isNodeRecord(const nlohmann::json& record, int64_t index, bool withDepth) {
    if (!record.is_object()) return false;
    const auto i = record.find("i");
    if (i == record.end() || !i->is_number_integer() || i->get<int64_t>() != index) return false;
    const auto role = record.find("role");
    const auto label = record.find("label");
    const auto actions = record.find("actions");
    if (role == record.end() || !role->is_string()) return false;
    if (label == record.end() || !label->is_string()) return false;
    if (actions == record.end() || !actions->is_array()) return false;
    for (const auto& action : *actions) {
        if (!action.is_string()) return false;
    }
    size_t geometry = 0;
    for (const char* key : {"x", "y", "width", "height"}) {
        const auto it = record.find(key);
        if (it == record.end()) continue;
        if (!it->is_number()) return false;
        ++geometry;
    }
    if (geometry != 0 && geometry != 4) return false;
    const auto depth = record.find("depth");
    if (withDepth != (depth != record.end())) return false;
    if (withDepth && (!depth->is_number_integer() || depth->get<int64_t>() < 1 ||
                      depth->get<int64_t>() > kExpansionLimit + 1))
        return false;
    return record.size() == 4 + geometry + (withDepth ? 1 : 0);
}

void checkTreeJson(const std::string& text, int64_t maxNodes) {
    require(isStrictJson(text), "the tree dump is not strict JSON");
    const auto doc = nlohmann::json::parse(text);
    require(doc.is_array(), "the tree dump is not an array");
    require(static_cast<int64_t>(doc.size()) <= std::max<int64_t>(maxNodes, 0),
            "the tree dump exceeds its budget");
    int64_t lastDepth = 1;
    for (size_t k = 0; k < doc.size(); ++k) {
        require(isNodeRecord(doc[k], static_cast<int64_t>(k), true), "a tree record is malformed");
        const auto depth = doc[k]["depth"].get<int64_t>();
        require(depth >= lastDepth, "the tree dump is not breadth-first");
        lastDepth = depth;
    }
}

void checkProbeJson(const std::string& text) {
    if (text == kHitTestFailed) return;
    require(isStrictJson(text), "the probe report is not strict JSON");
    const auto doc = nlohmann::json::parse(text);
    require(doc.is_array() && !doc.empty() && doc.size() <= static_cast<size_t>(kDefaultChainLength),
            "the probe report is not an array of one to eight records");
    for (size_t k = 0; k < doc.size(); ++k) {
        require(isNodeRecord(doc[k], static_cast<int64_t>(k), false), "a probe record is malformed");
    }
}

void checkWindowsJson(const std::string& text) {
    require(isStrictJson(text), "the window list is not strict JSON");
    const auto doc = nlohmann::json::parse(text);
    require(doc.is_array(), "the window list is not an array");
    for (const auto& w : doc) {
        bool ok = w.is_object() && w.size() == 9;
        for (const char* key : {"id", "pid", "layer"}) {
            ok = ok && w.contains(key) && w[key].is_number_integer();
        }
        for (const char* key : {"owner", "title"}) ok = ok && w.contains(key) && w[key].is_string();
        for (const char* key : {"x", "y", "width", "height"}) {
            ok = ok && w.contains(key) && w[key].is_number();
        }
        require(ok, "a window entry is malformed");
    }
}

// ---- The plain one-step walks, for comparison -----------------------------

bool sameFrame(const std::optional<Frame>& a, const std::optional<Frame>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    return bits(a->x) == bits(b->x) && bits(a->y) == bits(b->y) &&
           bits(a->width) == bits(b->width) && bits(a->height) == bits(b->height);
}

bool sameRecord(const NodeRecord& a, const NodeRecord& b) {
    return a.i == b.i && a.role == b.role && a.label == b.label && a.actions == b.actions &&
           sameFrame(a.frame, b.frame) && a.depth == b.depth;
}

// The walk one pair at a time with the whole queue kept. Gives up (nothing)
// when the queue grows past what a comparison is worth.
std::optional<std::vector<NodeRecord>> plainTree(int32_t pid, int64_t maxNodes) {
    constexpr size_t kQueueCap = 50000;
    std::vector<NodeRecord> out;
    struct Pending {
        ElementRef element;
        int level;
    };
    std::deque<Pending> queue;
    queue.push_back({platform::axApplication(pid), 0});
    while (!queue.empty() && static_cast<int64_t>(out.size()) < maxNodes) {
        Pending pending = std::move(queue.front());
        queue.pop_front();
        if (pending.level >= 1) {
            NodeRecord record = axNode(pending.element, static_cast<int64_t>(out.size()));
            record.depth = pending.level;
            out.push_back(std::move(record));
            if (pending.level > kExpansionLimit) continue;
        }
        for (ElementRef& child : axChildren(pending.element)) {
            queue.push_back({std::move(child), pending.level + 1});
        }
        if (queue.size() > kQueueCap) return std::nullopt;
    }
    return out;
}

bool frameContains(const Frame& f, platform::Point p) {
    const double farX = f.x + f.width;
    const double farY = f.y + f.height;
    if (std::isnan(farX) || std::isnan(farY)) return false;
    return p.x >= std::fmin(f.x, farX) && p.x < std::fmax(f.x, farX) &&
           p.y >= std::fmin(f.y, farY) && p.y < std::fmax(f.y, farY);
}

// The deep search without remembering what it searched. Valid for the
// comparison only if it never searched an element twice and stayed small.
struct PlainSearch {
    size_t visits = 0;
    bool repeated = false;
    std::unordered_map<size_t, std::vector<ElementRef>> seen;  // by element hash

    std::optional<DeepHit> search(const ElementRef& element, platform::Point point, int depth) {
        if (depth > kDeepSearchDepthLimit) return std::nullopt;
        if (++visits > 5000) return std::nullopt;
        std::vector<ElementRef>& bucket = seen[platform::elementHash(element)];
        for (const ElementRef& s : bucket) repeated = repeated || platform::sameElement(s, element);
        bucket.push_back(element);
        std::optional<DeepHit> best;
        for (ElementRef& child : axChildren(element)) {
            const std::optional<Frame> frame = axFrame(child);
            if (!frame || !frameContains(*frame, point)) continue;
            const double area = std::fabs(frame->width) * std::fabs(frame->height);
            std::optional<DeepHit> candidate = search(child, point, depth + 1);
            if (!candidate) candidate = DeepHit{std::move(child), depth + 1, area};
            if (!best || candidate->depth > best->depth ||
                (candidate->depth == best->depth && candidate->area < best->area))
                best = std::move(candidate);
        }
        return best;
    }
};

// ---- The run ---------------------------------------------------------------

double coordinate(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0: return std::numeric_limits<double>::quiet_NaN();
        case 1: return in.ConsumeBool() ? HUGE_VAL : -HUGE_VAL;
        case 2: return std::bit_cast<double>(in.ConsumeIntegral<uint64_t>());
        default: return in.PickValueInArray(kNumbers);
    }
}

std::optional<double> maybeCoordinate(FuzzedDataProvider& in) {
    if (in.ConsumeIntegralInRange(0, 2) == 0) return std::nullopt;
    return coordinate(in);
}

void operations(FuzzedDataProvider& in) {
    const int32_t pid = in.ConsumeIntegralInRange(0, 7) == 0 ? in.ConsumeIntegral<int32_t>()
                                                            : in.PickValueInArray(kPids);
    const double x = coordinate(in);
    const double y = coordinate(in);
    const std::optional<double> winX = maybeCoordinate(in);
    const std::optional<double> winY = maybeCoordinate(in);
    const double wheel = coordinate(in);
    const std::string typed = in.ConsumeRandomLengthString(32);
    int64_t maxNodes = kDefaultMaxNodes;
    if (in.ConsumeBool()) maxNodes = in.ConsumeIntegralInRange<int64_t>(-2, 40);

    auto balanced = [](const char* what, const auto& operation) {
        const Balance before = balanceNow();
        operation();
        requireBalanced(before, what);
    };
    // Text first: what it writes (any bytes) is what the reports read back.
    balanced("axType", [&] { axType(pid, typed, Backspace::no); });
    balanced("axType backspace", [&] { axType(pid, {}, Backspace::yes); });
    balanced("axClick", [&] { axClick(pid, {x, y}, windowOrigin(winX, winY)); });
    balanced("axDoubleClick", [&] { axDoubleClick(pid, {x, y}, windowOrigin(winX, winY)); });
    balanced("axShowMenu", [&] { axShowMenu(pid, {x, y}, windowOrigin(winX, winY)); });
    balanced("axScroll", [&] { axScroll(pid, {x, y}, wheel, windowOrigin(winX, winY)); });
    balanced("axRaise", [&] { axRaise(pid, {x, y}); });
    balanced("axChainAt", [&] {
        for (const bool window : {true, false}) {
            const Chain chain = window ? axChainAt(pid, {x, y}, windowOrigin(winX, winY))
                                       : axChainAt(pid, {x, y}, std::nullopt);
            require(chain.size() <= static_cast<size_t>(kDefaultChainLength), "chain too long");
            for (const ElementRef& element : chain) require(element != nullptr, "a chain holds no element");
        }
    });
    balanced("axTreeJson", [&] { checkTreeJson(axTreeJson(pid, maxNodes), maxNodes); });
    balanced("axProbeJson", [&] {
        checkProbeJson(axProbeJson(pid, {x, y}, windowOrigin(winX, winY)));
        checkProbeJson(axProbeJson(pid, {x, y}, std::nullopt));
    });
    balanced("windowsJson", [] { checkWindowsJson(windowsJson()); });

    balanced("tree against the plain walk", [&] {
        const std::optional<std::vector<NodeRecord>> plain = plainTree(pid, maxNodes);
        if (!plain) return;
        const std::vector<NodeRecord> records = axTreeRecords(pid, maxNodes);
        bool same = records.size() == plain->size();
        for (size_t k = 0; same && k < records.size(); ++k) same = sameRecord(records[k], (*plain)[k]);
        require(same, "the tree dump differs from the plain walk");
    });
    balanced("deep search against the plain search", [&] {
        const ElementRef application = platform::axApplication(pid);
        const platform::Point point{x, y};
        PlainSearch plain;
        std::optional<DeepHit> expected = plain.search(application, point, 0);
        plain.seen.clear();
        if (plain.repeated || plain.visits > 5000) return;
        const std::optional<DeepHit> found = axDeepestHit(application, point);
        require(found.has_value() == expected.has_value(), "deep search: found or not");
        if (!found) return;
        require(platform::sameElement(found->el, expected->el) &&
                    found->depth == expected->depth &&
                    std::bit_cast<uint64_t>(found->area) == std::bit_cast<uint64_t>(expected->area),
                "deep search differs from the plain search");
    });
    requireRecordIsJson();
}

// The JSON writer over what no scene can carry: bytes that are not UTF-8 and
// frames that are not finite.
void writerOnRawRecords(FuzzedDataProvider& in) {
    auto rawDouble = [&in] { return std::bit_cast<double>(in.ConsumeIntegral<uint64_t>()); };
    std::vector<NodeRecord> records(in.ConsumeIntegralInRange<size_t>(0, 3));
    for (size_t k = 0; k < records.size(); ++k) {
        NodeRecord& r = records[k];
        r.i = static_cast<int64_t>(k);
        r.role = in.ConsumeRandomLengthString(16);
        r.label = in.ConsumeRandomLengthString(32);
        for (size_t a = in.ConsumeIntegralInRange<size_t>(0, 2); a > 0; --a)
            r.actions.push_back(in.ConsumeRandomLengthString(8));
        if (in.ConsumeBool()) r.frame = Frame{rawDouble(), rawDouble(), rawDouble(), rawDouble()};
        if (in.ConsumeBool()) r.depth = in.ConsumeIntegralInRange(1, kExpansionLimit + 1);
    }
    const std::optional<std::string> nodes = writeNodes(records);
    require(nodes.has_value(), "the writer refused node records");
    require(isStrictJson(*nodes), "written node records are not strict JSON");
    const auto doc = nlohmann::json::parse(*nodes);
    require(doc.is_array() && doc.size() == records.size(), "written node records: count");
    for (size_t k = 0; k < records.size(); ++k) {
        const NodeRecord& r = records[k];
        require(isNodeRecord(doc[k], r.i, r.depth.has_value()), "a written record is malformed");
        const bool finite = r.frame && std::isfinite(r.frame->x) && std::isfinite(r.frame->y) &&
                            std::isfinite(r.frame->width) && std::isfinite(r.frame->height);
        require(doc[k].contains("x") == finite, "a frame was written though not finite, or lost");
        if (finite) {
            require(doc[k]["x"].get<double>() == r.frame->x && doc[k]["y"].get<double>() == r.frame->y &&
                        doc[k]["width"].get<double>() == r.frame->width &&
                        doc[k]["height"].get<double>() == r.frame->height,
                    "a frame does not read back");
        }
        if (isStrictUtf8(r.label)) require(doc[k]["label"] == r.label, "a label does not read back");
    }

    std::vector<platform::WindowInfo> windows(in.ConsumeIntegralInRange<size_t>(0, 2));
    for (platform::WindowInfo& w : windows) {
        w.id = in.ConsumeIntegral<int64_t>();
        w.pid = in.ConsumeIntegral<int64_t>();
        w.layer = in.ConsumeIntegral<int64_t>();
        w.owner = in.ConsumeRandomLengthString(16);
        w.title = in.ConsumeRandomLengthString(16);
        // The window list keeps finite bounds only.
        w.bounds = {in.ConsumeFloatingPoint<double>(), in.ConsumeFloatingPoint<double>(),
                    in.ConsumeFloatingPoint<double>(), in.ConsumeFloatingPoint<double>()};
    }
    const std::optional<std::string> list = writeWindows(windows);
    require(list.has_value(), "the writer refused windows");
    checkWindowsJson(*list);
}

}  // namespace
}  // namespace drovane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace drovane::fuzz;
    FuzzedDataProvider in(data, size);
    SceneMaker maker{in};
    const std::string scene = maker.scene();
    std::vector<std::string> warnings;
    loadScene(scene, &warnings);
    for (const std::string& warning : warnings) require(!warning.empty(), "an empty scene warning");
    operations(in);
    writerOnRawRecords(in);
    return 0;
}
