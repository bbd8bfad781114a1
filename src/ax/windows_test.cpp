// The window list as printed, from the window server's entries.
#include "ax/windows.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/sim/sim.h"

namespace drovane {
namespace {

using nlohmann::json;

// Two sound windows around the one under test, so a bad window can be seen
// not to spoil its neighbours.
constexpr const char* kBefore =
    R"({"dict": {"kCGWindowNumber": 1, "kCGWindowOwnerPID": 100, "kCGWindowOwnerName": "Dock",
                 "kCGWindowName": "", "kCGWindowLayer": 20,
                 "kCGWindowBounds": {"dict": {"X": 0, "Y": 0, "Width": 10, "Height": 10}}}})";
constexpr const char* kAfter =
    R"({"dict": {"kCGWindowNumber": 3, "kCGWindowOwnerPID": 300, "kCGWindowOwnerName": "Mail",
                 "kCGWindowName": "Inbox", "kCGWindowLayer": 0,
                 "kCGWindowBounds": {"dict": {"X": 5, "Y": 6, "Width": 7, "Height": 8}}}})";
const json kBeforeJson = json::parse(R"({"id": 1, "pid": 100, "owner": "Dock", "title": "",
    "layer": 20, "x": 0, "y": 0, "width": 10, "height": 10})");
const json kAfterJson = json::parse(R"({"id": 3, "pid": 300, "owner": "Mail", "title": "Inbox",
    "layer": 0, "x": 5, "y": 6, "width": 7, "height": 8})");

class WindowList : public ::testing::Test {
protected:
    void load(const std::string& windows) {
        std::string why;
        ASSERT_TRUE(sim::load(R"({"windows": )" + windows + "}", &why)) << why;
        live_ = sim::liveReferences();
    }
    std::string list() {
        std::string text = windowsJson();
        EXPECT_EQ(sim::liveReferences(), live_);
        return text;
    }
    int64_t live_ = 0;
};

struct WindowCase {
    const char* what;
    std::string entries;  // the keys of the window's dictionary
    const char* expected; // the object printed, or null when left out
};

const std::string kGoodBounds =
    R"("kCGWindowBounds": {"dict": {"X": 0, "Y": 25, "Width": 1512, "Height": 957}})";
const std::string kFullIdentity =
    R"("kCGWindowOwnerPID": 812, "kCGWindowOwnerName": "Finder", "kCGWindowName": "Desktop",
       "kCGWindowLayer": 0)";

TEST_F(WindowList, EachWindowByItsEntries) {
    const WindowCase cases[] = {
        {"complete", R"("kCGWindowNumber": 7, )" + kFullIdentity + ", " + kGoodBounds,
         R"({"id":7,"pid":812,"owner":"Finder","title":"Desktop","layer":0,
             "x":0,"y":25,"width":1512,"height":957})"},
        {"fractions and negatives kept",
         R"("kCGWindowNumber": 8, "kCGWindowLayer": -20,
            "kCGWindowBounds": {"dict": {"X": 10.5, "Y": -3.25, "Width": 0, "Height": 0.125}})",
         R"({"id":8,"pid":0,"owner":"","title":"","layer":-20,
             "x":10.5,"y":-3.25,"width":0,"height":0.125})"},
        {"only number and bounds", R"("kCGWindowNumber": 9, )" + kGoodBounds,
         R"({"id":9,"pid":0,"owner":"","title":"","layer":0,
             "x":0,"y":25,"width":1512,"height":957})"},
        {"wrong kinds take defaults",
         R"("kCGWindowNumber": 10, "kCGWindowOwnerPID": "812", "kCGWindowOwnerName": 5,
            "kCGWindowName": ["Desktop"], "kCGWindowLayer": true, )" + kGoodBounds,
         R"({"id":10,"pid":0,"owner":"","title":"","layer":0,
             "x":0,"y":25,"width":1512,"height":957})"},
        {"fractional pid and layer take defaults",
         R"("kCGWindowNumber": 11, "kCGWindowOwnerPID": 812.5, "kCGWindowLayer": 0.5, )" +
             kGoodBounds,
         R"({"id":11,"pid":0,"owner":"","title":"","layer":0,
             "x":0,"y":25,"width":1512,"height":957})"},
        {"texts kept untrimmed",
         R"("kCGWindowNumber": 12, "kCGWindowOwnerName": "  Fin/der\n",
            "kCGWindowName": "\u00e9 \"x\" \ud83d\ude42", )" + kGoodBounds,
         R"({"id":12,"pid":0,"owner":"  Fin/der\n","title":"\u00e9 \"x\" \ud83d\ude42",
             "layer":0,"x":0,"y":25,"width":1512,"height":957})"},
        {"null entries take defaults",
         R"("kCGWindowNumber": 13, "kCGWindowOwnerPID": null, "kCGWindowName": null, )" +
             kGoodBounds,
         R"({"id":13,"pid":0,"owner":"","title":"","layer":0,
             "x":0,"y":25,"width":1512,"height":957})"},
        {"no window number", kFullIdentity + ", " + kGoodBounds, nullptr},
        {"fractional window number", R"("kCGWindowNumber": 7.5, )" + kGoodBounds, nullptr},
        {"window number as text", R"("kCGWindowNumber": "7", )" + kGoodBounds, nullptr},
        {"window number as boolean", R"("kCGWindowNumber": true, )" + kGoodBounds, nullptr},
        {"window number null", R"("kCGWindowNumber": null, )" + kGoodBounds, nullptr},
        {"window number beyond 64 bits", R"("kCGWindowNumber": 1e19, )" + kGoodBounds, nullptr},
        {"no bounds", R"("kCGWindowNumber": 7, )" + kFullIdentity, nullptr},
        {"bounds a list", R"("kCGWindowNumber": 7, "kCGWindowBounds": [0, 25, 1512, 957])",
         nullptr},
        {"bounds a boxed value", R"("kCGWindowNumber": 7, "kCGWindowBounds": {"boxed": "rect"})",
         nullptr},
        {"bounds without height",
         R"("kCGWindowNumber": 7, "kCGWindowBounds": {"dict": {"X": 0, "Y": 0, "Width": 1}})",
         nullptr},
        {"bounds with a text",
         R"("kCGWindowNumber": 7,
            "kCGWindowBounds": {"dict": {"X": "0", "Y": 0, "Width": 1, "Height": 1}})",
         nullptr},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.what);
        load(std::string("[") + kBefore + R"(, {"dict": {)" + c.entries + "}}, " + kAfter + "]");
        const json printed = json::parse(list());
        json expected = json::array({kBeforeJson});
        if (c.expected) expected.push_back(json::parse(c.expected));
        expected.push_back(kAfterJson);
        EXPECT_EQ(printed, expected);
        for (const json& window : printed) EXPECT_EQ(window.size(), 9u);
    }
}

TEST_F(WindowList, NothingToListPrintsEmptyArray) {
    const struct {
        const char* what;
        std::string windows;
    } cases[] = {
        {"no list", "null"},
        {"empty list", "[]"},
        {"an entry that is not a dictionary", std::string("[") + kBefore + R"(, "Finder"])"},
        {"a list among the dictionaries", std::string("[") + kBefore + ", [1, 2]]"},
        {"only windows that are left out", R"([{"dict": {"kCGWindowNumber": 7}}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.windows);
        EXPECT_EQ(list(), "[]");
    }
}

TEST_F(WindowList, FailedRequestPrintsEmptyArray) {
    load(std::string("[") + kBefore + "]");
    sim::failCall(0);
    EXPECT_EQ(list(), "[]");
    EXPECT_EQ(sim::fallibleCalls(), 1);
}

TEST_F(WindowList, OrderIsTheWindowServers) {
    load(std::string("[") + kAfter + ", " + kBefore + "]");
    EXPECT_EQ(json::parse(list()), json::array({kAfterJson, kBeforeJson}));
}

}  // namespace
}  // namespace drovane
