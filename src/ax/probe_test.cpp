// The probe report and its failure line.
#include "ax/probe.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ax/hit_test.h"
#include "platform/sim/sim.h"

namespace drovane {
namespace {

using nlohmann::json;

class Probe : public ::testing::Test {
protected:
    void load(const std::string& scene) {
        std::string why;
        ASSERT_TRUE(sim::load(scene, &why)) << why;
        live_ = sim::liveReferences();
    }
    std::string probe(int32_t pid, double x, double y, std::optional<double> winX = std::nullopt,
                      std::optional<double> winY = std::nullopt) {
        std::string text = axProbeJson(pid, {x, y}, windowOrigin(winX, winY));
        EXPECT_EQ(sim::liveReferences(), live_);
        return text;
    }
    int64_t live_ = 0;
};

// A window at (100, 50) holding a group and, in it, a button. The platform's
// own hit-test answers with the label beside the button, so a report shows
// which way the element was found.
constexpr const char* kDialog = R"({
  "apps": [{"pid": 42, "element": "app",
            "hitTest": [{"rect": [100, 50, 400, 300], "element": "label"}]}],
  "elements": {
    "app": {"attributes": {"AXRole": "AXApplication", "AXTitle": "Mail",
            "AXWindows": [{"element": "window"}], "AXChildren": [{"element": "window"}]}},
    "window": {"attributes": {"AXRole": "AXWindow", "AXTitle": "Send?",
               "AXPosition": {"point": [100, 50]}, "AXSize": {"size": [400, 300]},
               "AXChildren": [{"element": "group"}], "AXParent": {"element": "app"}},
               "actions": {"AXRaise": 0}},
    "group": {"attributes": {"AXRole": "AXGroup",
              "AXPosition": {"point": [105, 55]}, "AXSize": {"size": [390, 290]},
              "AXChildren": [{"element": "label"}, {"element": "button"}],
              "AXParent": {"element": "window"}}},
    "label": {"attributes": {"AXRole": "AXStaticText", "AXValue": "Really?",
              "AXPosition": {"point": [110, 60]}, "AXSize": {"size": [100, 20]},
              "AXParent": {"element": "group"}}},
    "button": {"attributes": {"AXRole": "AXButton", "AXTitle": "Send",
               "AXPosition": {"point": [300, 200]}, "AXSize": {"size": [80.5, 24]},
               "AXParent": {"element": "group"}},
               "actions": {"AXPress": 0}}
  }
})";

constexpr const char* kButtonChain =
    R"([{"i":0,"role":"AXButton","label":"Send","actions":["AXPress"],"x":300.0,"y":200.0,"width":80.5,"height":24.0},)"
    R"({"i":1,"role":"AXGroup","label":"","actions":[],"x":105.0,"y":55.0,"width":390.0,"height":290.0},)"
    R"({"i":2,"role":"AXWindow","label":"Send?","actions":["AXRaise"],"x":100.0,"y":50.0,"width":400.0,"height":300.0},)"
    R"({"i":3,"role":"AXApplication","label":"Mail","actions":[]}])";

constexpr const char* kLabelChain =
    R"([{"i":0,"role":"AXStaticText","label":"Really?","actions":[],"x":110.0,"y":60.0,"width":100.0,"height":20.0},)"
    R"({"i":1,"role":"AXGroup","label":"","actions":[],"x":105.0,"y":55.0,"width":390.0,"height":290.0},)"
    R"({"i":2,"role":"AXWindow","label":"Send?","actions":["AXRaise"],"x":100.0,"y":50.0,"width":400.0,"height":300.0},)"
    R"({"i":3,"role":"AXApplication","label":"Mail","actions":[]}])";

TEST_F(Probe, ReportsTheChainFromTheHitElementUp) {
    load(kDialog);
    const struct {
        const char* what;
        std::optional<double> winX, winY;
        const char* expected;
    } cases[] = {
        {"window named by its origin", 100, 50, kButtonChain},
        {"origin within the tolerance", 103.9, 46.1, kButtonChain},
        {"no origin: the platform answers", std::nullopt, std::nullopt, kLabelChain},
        {"only x of the origin", 100, std::nullopt, kLabelChain},
        {"only y of the origin", std::nullopt, 50, kLabelChain},
        {"no window at that origin", 104, 50, kLabelChain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(probe(42, 310, 210, c.winX, c.winY), c.expected);
    }
}

TEST_F(Probe, NothingHitGivesTheFailureLine) {
    load(kDialog);
    const std::string failure = R"({"ok":false,"error":"hit-test failed"})";
    EXPECT_EQ(probe(42, 10, 10), failure);    // outside every hit-test entry
    EXPECT_EQ(probe(7, 310, 210), failure);   // no such process
    load("");
    EXPECT_EQ(probe(42, 310, 210), failure);  // not trusted, nothing on screen
    EXPECT_TRUE(json::parse(failure).is_object());
}

TEST_F(Probe, ChainIsCutAtEightRecordsWithoutDepth) {
    std::string elements = R"("app": {"attributes": {"AXRole": "AXApplication"}})";
    std::string parent = "app";
    for (int level = 1; level <= 10; ++level) {
        const std::string id = "e" + std::to_string(level);
        elements += ", \"" + id + R"(": {"attributes": {"AXRole": "L)" + std::to_string(level) +
                    R"(", "AXParent": {"element": ")" + parent + "\"}}}";
        parent = id;
    }
    load(R"({"apps": [{"pid": 1, "element": "app", "hitTest": [{"rect": [0, 0, 10, 10],
             "element": "e10"}]}], "elements": {)" + elements + "}}");
    const json records = json::parse(probe(1, 5, 5));
    ASSERT_EQ(records.size(), 8u);
    for (size_t k = 0; k < records.size(); ++k) {
        EXPECT_EQ(records[k]["i"], k);
        EXPECT_EQ(records[k]["role"], "L" + std::to_string(10 - k));
        EXPECT_FALSE(records[k].contains("depth"));
    }
}

}  // namespace
}  // namespace drovane
