// The readers: every odd shape of value an application answers with, one
// at a time and from a batch.
#include "ax/readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ax/sim_test_support.h"
#include "platform/sim/sim.h"

namespace drovane {
namespace {

// Every case reads the application element "e" of process 7; "c1" and "c2"
// are there to be listed as children.
std::string sceneWith(std::string_view element) {
    return R"({"apps": [{"pid": 7, "element": "e"}], "elements": {"e": )" + std::string(element) +
           R"(, "c1": {"attributes": {"AXIdentifier": "c1"}},
                "c2": {"attributes": {"AXIdentifier": "c2"}}}})";
}

using simtest::load;
using simtest::sweepFailures;

std::string join(const std::vector<std::string>& parts) {
    std::string out = "[";
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
    return out + "]";
}

std::string show(const std::optional<Frame>& frame) {
    if (!frame) return "absent";
    auto n = [](double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    };
    return n(frame->x) + "," + n(frame->y) + "," + n(frame->width) + "," + n(frame->height);
}

std::string show(const std::vector<ElementRef>& elements) {
    std::vector<std::string> ids;
    for (const ElementRef& e : elements) ids.push_back(axString(e, "AXIdentifier"));
    return join(ids);
}

// What a copied attribute holds: the value's kind, or "failed".
std::string kindName(const std::optional<platform::Value>& value) {
    if (!value) return "failed";
    if (platform::isNone(*value)) return "none";
    if (platform::stringIn(*value)) return "string";
    if (platform::numberIn(*value)) return "number";
    if (platform::booleanIn(*value)) return "boolean";
    if (platform::elementIn(*value)) return "element";
    if (platform::listIn(*value)) return "list";
    return "other";
}

using Reader = std::function<std::string(const ElementRef&)>;
const Reader kString = [](const ElementRef& e) { return axString(e, "AXRole"); };
const Reader kCopy = [](const ElementRef& e) { return kindName(axCopy(e, "AXRole")); };
const Reader kFrame = [](const ElementRef& e) { return show(axFrame(e)); };
const Reader kActions = [](const ElementRef& e) { return join(axActions(e)); };
const Reader kChildren = [](const ElementRef& e) { return show(axChildren(e)); };
const Reader kLabel = [](const ElementRef& e) { return axLabel(e); };

// The same results derived from one batch over two elements.
std::string viaBatch(const Reader& reader, const ElementRef& e) {
    const ElementRef both[] = {e, e};
    if (&reader == &kString) {
        const std::string_view names[] = {"AXRole"};
        return stringFrom(readMany(both, names)[1]);
    }
    if (&reader == &kFrame) {
        const std::string_view names[] = {"AXPosition", "AXSize"};
        Reads reads = readMany(both, names);
        return show(frameFrom(reads[2], reads[3]));
    }
    if (&reader == &kActions) {
        const std::string_view names[] = {platform::kActionNames};
        return join(actionsFrom(readMany(both, names)[1]));
    }
    if (&reader == &kChildren) {
        const std::string_view names[] = {"AXChildren"};
        return show(childrenFrom(readMany(both, names)[1]));
    }
    if (&reader == &kLabel) {
        Reads reads = readMany(both, kLabelAttributes);
        return labelFrom(std::span(reads).subspan(4));
    }
    return reader(e);
}

struct Case {
    const char* what;
    const Reader* reader;
    const char* element;
    const char* expected;
};

const Case kCases[] = {
    {"string as it is", &kString, R"({"attributes": {"AXRole": "AXButton"}})", "AXButton"},
    {"empty string", &kString, R"({"attributes": {"AXRole": ""}})", ""},
    {"role not a string", &kString, R"({"attributes": {"AXRole": 3}})", ""},
    {"role missing", &kString, R"({"attributes": {}})", ""},
    {"role read fails", &kString, R"({"errors": {"AXRole": -25204}})", ""},
    {"role null", &kString, R"({"attributes": {"AXRole": null}})", ""},

    {"copy keeps the value", &kCopy, R"({"attributes": {"AXRole": 3}})", "number"},
    {"copy of null", &kCopy, R"({"attributes": {"AXRole": null}})", "none"},
    {"copy fails", &kCopy, R"({"errors": {"AXRole": -25204}})", "failed"},

    {"frame", &kFrame,
     R"({"attributes": {"AXPosition": {"point": [10, 20.5]}, "AXSize": {"size": [30, 40]}}})",
     "10,20.5,30,40"},
    {"negative size kept", &kFrame,
     R"({"attributes": {"AXPosition": {"point": [10, 20]}, "AXSize": {"size": [-30, 0]}}})",
     "10,20,-30,0"},
    {"position without size", &kFrame, R"({"attributes": {"AXPosition": {"point": [10, 20]}}})",
     "absent"},
    {"size without position", &kFrame, R"({"attributes": {"AXSize": {"size": [1, 2]}}})",
     "absent"},
    {"position not boxed", &kFrame,
     R"({"attributes": {"AXPosition": [10, 20], "AXSize": {"size": [30, 40]}}})", "absent"},
    {"size null", &kFrame,
     R"({"attributes": {"AXPosition": {"point": [10, 20]}, "AXSize": null}})", "absent"},
    {"position read fails", &kFrame,
     R"({"attributes": {"AXSize": {"size": [30, 40]}}, "errors": {"AXPosition": -25204}})",
     "absent"},
    {"position of another shape gives zeros", &kFrame,
     R"({"attributes": {"AXPosition": {"boxed": "range"}, "AXSize": {"size": [30, 40]}}})",
     "0,0,30,40"},
    {"size boxed as a point gives zeros", &kFrame,
     R"({"attributes": {"AXPosition": {"point": [10, 20]}, "AXSize": {"point": [5, 6]}}})",
     "10,20,0,0"},

    {"actions in order", &kActions, R"({"actions": {"AXPress": 0, "AXPick": -25206}})",
     "[AXPress,AXPick]"},
    {"no actions", &kActions, R"({"attributes": {}})", "[]"},
    {"one non-string name empties the list", &kActions,
     R"({"actions": {"AXPress": 0}, "actionNames": ["AXPress", 4, "AXPick"]})", "[]"},
    {"names not a list", &kActions, R"({"actionNames": "AXPress"})", "[]"},
    {"names unreadable", &kActions, R"({"actions": {"AXPress": 0}, "actionNamesError": -25204})",
     "[]"},

    {"children in order", &kChildren,
     R"({"attributes": {"AXChildren": [{"element": "c2"}, {"element": "c1"}]}})", "[c2,c1]"},
    {"one child not an element", &kChildren,
     R"({"attributes": {"AXChildren": [{"element": "c1"}, "c2"]}})", "[]"},
    {"children not a list", &kChildren, R"({"attributes": {"AXChildren": {"element": "c1"}}})",
     "[]"},
    {"children unreadable", &kChildren, R"({"errors": {"AXChildren": -25204}})", "[]"},

    {"title first", &kLabel, R"({"attributes": {"AXTitle": "T", "AXDescription": "D"}})", "T"},
    {"empty title gives way", &kLabel, R"({"attributes": {"AXTitle": "", "AXDescription": "D"}})",
     "D"},
    {"a blank is a label", &kLabel, R"({"attributes": {"AXTitle": " ", "AXDescription": "D"}})",
     " "},
    {"numeric value is no label", &kLabel, R"({"attributes": {"AXValue": 1}})", ""},
    {"numeric value skipped for the file name", &kLabel,
     R"({"attributes": {"AXValue": 1, "AXFilename": "f.txt"}})", "f.txt"},
    {"failed title read gives way", &kLabel,
     R"({"attributes": {"AXValue": "V"}, "errors": {"AXTitle": -25204}})", "V"},
    {"no label at all", &kLabel, R"({"attributes": {}})", ""},
};

TEST(Readers, EachCaseAndItsBatchForm) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        load(sceneWith(c.element));
        const ElementRef app = platform::axApplication(7);
        const int64_t before = sim::liveReferences();
        EXPECT_EQ((*c.reader)(app), c.expected);
        EXPECT_EQ(sim::liveReferences(), before);
        EXPECT_EQ(viaBatch(*c.reader, app), c.expected);
        EXPECT_EQ(sim::liveReferences(), before);
        EXPECT_TRUE(sim::record().empty());
    }
}

TEST(Readers, GoneProcessGivesNeutralResults) {
    load(sceneWith(R"({"attributes": {"AXRole": "AXButton"}})"));
    const ElementRef gone = platform::axApplication(999);
    const int64_t before = sim::liveReferences();
    for (const Reader* reader : {&kString, &kCopy, &kFrame, &kActions, &kChildren, &kLabel}) {
        const std::string result = (*reader)(gone);
        EXPECT_TRUE(result == "" || result == "absent" || result == "failed" || result == "[]")
            << result;
    }
    EXPECT_EQ(sim::liveReferences(), before);
}

TEST(Readers, ReadManyIsElementMajorAndReleasesEverything) {
    load(R"({"apps": [{"pid": 1, "element": "a"}, {"pid": 2, "element": "b"}],
             "elements": {"a": {"attributes": {"AXRole": "A", "AXTitle": "ta"}},
                          "b": {"attributes": {"AXRole": "B"}, "errors": {"AXTitle": -25204}}}})");
    const ElementRef a = platform::axApplication(1);
    const ElementRef b = platform::axApplication(2);
    const int64_t before = sim::liveReferences();
    {
        const ElementRef elements[] = {a, b};
        const std::string_view names[] = {"AXRole", "AXTitle"};
        sim::clearCounters();
        Reads reads = readMany(elements, names);
        ASSERT_EQ(reads.size(), 4u);
        EXPECT_EQ(stringFrom(reads[0]), "A");
        EXPECT_EQ(stringFrom(reads[1]), "ta");
        EXPECT_EQ(stringFrom(reads[2]), "B");
        EXPECT_NE(reads[3].error, platform::AxError::success);
        EXPECT_EQ(sim::queries(), 1);
    }
    EXPECT_EQ(sim::liveReferences(), before);
}

TEST(Readers, ElementFromTakesOnlyElements) {
    load(R"({"apps": [{"pid": 1, "element": "a"}],
             "elements": {"a": {"attributes": {"AXParent": {"element": "b"}, "AXTitle": "t"},
                                "errors": {"AXFocusedUIElement": -25204}},
                          "b": {}}})");
    const ElementRef a = platform::axApplication(1);
    const int64_t before = sim::liveReferences();
    {
        const ElementRef elements[] = {a};
        const std::string_view names[] = {"AXParent", "AXTitle", "AXFocusedUIElement"};
        Reads reads = readMany(elements, names);
        EXPECT_NE(elementFrom(reads[0]), nullptr);
        EXPECT_EQ(elementFrom(reads[1]), nullptr);
        EXPECT_EQ(elementFrom(reads[2]), nullptr);
    }
    EXPECT_EQ(sim::liveReferences(), before);
}

// Whatever read fails, every reader gives its true result or its neutral one,
// without leaking or crashing.
TEST(Readers, FailureSweep) {
    const std::string scene = sceneWith(
        R"({"attributes": {"AXRole": "AXButton", "AXTitle": "", "AXDescription": "D",
                           "AXPosition": {"point": [1, 2]}, "AXSize": {"size": [3, 4]},
                           "AXChildren": [{"element": "c1"}, {"element": "c2"}]},
            "actions": {"AXPress": 0}})");
    const Reader childCount = [](const ElementRef& e) { return std::to_string(axChildren(e).size()); };
    const struct {
        const Reader* reader;
        std::vector<std::string> plausible;
    } sweeps[] = {
        {&kString, {"AXButton", ""}},     {&kCopy, {"string", "failed"}},
        {&kFrame, {"1,2,3,4", "absent"}}, {&kActions, {"[AXPress]", "[]"}},
        {&childCount, {"2", "0"}},        {&kLabel, {"D", ""}},
    };
    for (const auto& sweep : sweeps) {
        sweepFailures(scene, [&sweep](int64_t n) {
            const ElementRef app = platform::axApplication(7);
            const std::string result = (*sweep.reader)(app);
            EXPECT_NE(std::find(sweep.plausible.begin(), sweep.plausible.end(), result),
                      sweep.plausible.end())
                << n << ": " << result;
        });
    }
}

}  // namespace
}  // namespace drovane
