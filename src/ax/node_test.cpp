// Node records, one at a time and in batches.
#include "ax/node.h"

#include <string>

#include <gtest/gtest.h>

#include "ax/json_writer.h"
#include "platform/sim/sim.h"

namespace drovane {
namespace {

// The children of application 1, one per way an element can read.
constexpr const char* kScene = R"({
  "apps": [{"pid": 1, "element": "app"}],
  "elements": {
    "app": {"attributes": {"AXChildren": [
      {"element": "described"}, {"element": "blank"}, {"element": "checkbox"},
      {"element": "positionOnly"}, {"element": "oddPosition"}, {"element": "broken"},
      {"element": "mixedActions"}, {"element": "numberRole"}]}},
    "described": {"attributes": {"AXRole": "AXButton", "AXTitle": "", "AXDescription": "Close",
                  "AXValue": "never read", "AXPosition": {"point": [1, 2]},
                  "AXSize": {"size": [3, 4]}},
                  "actions": {"AXPress": 0}},
    "blank": {"attributes": {"AXRole": "AXStaticText", "AXTitle": " ", "AXDescription": "x"}},
    "checkbox": {"attributes": {"AXRole": "AXCheckBox", "AXValue": 1}},
    "positionOnly": {"attributes": {"AXPosition": {"point": [1, 2]}}},
    "oddPosition": {"attributes": {"AXPosition": {"boxed": "range"}, "AXSize": {"size": [5, 6]}}},
    "broken": {"errors": {"AXRole": -25204, "AXTitle": -25204, "AXPosition": -25204},
               "attributes": {"AXDescription": "still here", "AXSize": {"size": [1, 1]}},
               "actionNamesError": -25204},
    "mixedActions": {"attributes": {"AXRole": "AXRow"}, "actionNames": ["AXPress", 7]},
    "numberRole": {"attributes": {"AXRole": 5, "AXFilename": "a.txt"}}
  }
})";

TEST(Node, RecordOfEachElement) {
    std::string why;
    ASSERT_TRUE(sim::load(kScene, &why)) << why;
    const int64_t live = sim::liveReferences();
    {
        const ElementRef app = platform::axApplication(1);
        const std::vector<ElementRef> children = axChildren(app);
        const char* expected[] = {
            R"([{"i":0,"role":"AXButton","label":"Close","actions":["AXPress"],"x":1.0,"y":2.0,"width":3.0,"height":4.0}])",
            R"([{"i":1,"role":"AXStaticText","label":" ","actions":[]}])",
            R"([{"i":2,"role":"AXCheckBox","label":"","actions":[]}])",
            R"([{"i":3,"role":"","label":"","actions":[]}])",
            R"([{"i":4,"role":"","label":"","actions":[],"x":0.0,"y":0.0,"width":5.0,"height":6.0}])",
            R"([{"i":5,"role":"","label":"still here","actions":[]}])",
            R"([{"i":6,"role":"AXRow","label":"","actions":[]}])",
            R"([{"i":7,"role":"","label":"a.txt","actions":[]}])",
        };
        ASSERT_EQ(children.size(), std::size(expected));
        for (size_t k = 0; k < children.size(); ++k) {
            const NodeRecord one = axNode(children[k], static_cast<int64_t>(k));
            EXPECT_EQ(writeNodes(std::span(&one, 1)), expected[k]) << k;
        }
        // The batched form gives the same records, numbered on from its start.
        const std::vector<NodeRecord> all = axNodes(children, 0);
        for (size_t k = 0; k < all.size(); ++k) {
            EXPECT_EQ(writeNodes(std::span(&all[k], 1)), expected[k]) << k;
        }
        EXPECT_EQ(axNodes(children, 40).back().i, 47);
    }
    EXPECT_EQ(sim::liveReferences(), live);
}

}  // namespace
}  // namespace drovane
