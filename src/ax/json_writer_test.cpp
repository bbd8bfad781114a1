// The JSON writer of node records and windows: keys, order, numbers and
// text that is not UTF-8.
#include "ax/json_writer.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace drovane {
namespace {

using nlohmann::json;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

NodeRecord button() {
    return {.i = 3,
            .role = "AXButton",
            .label = "OK",
            .actions = {"AXPress", "AXShowMenu"},
            .frame = Frame{10.5, 20, 80, 24},
            .depth = 2};
}

TEST(JsonWriter, NodeKeysComeInFixedOrder) {
    EXPECT_EQ(writeNodes(std::vector{button()}),
              R"([{"i":3,"role":"AXButton","label":"OK","actions":["AXPress","AXShowMenu"],)"
              R"("x":10.5,"y":20.0,"width":80.0,"height":24.0,"depth":2}])");
}

TEST(JsonWriter, OptionalKeysAreLeftOutNotNull) {
    const NodeRecord bare;
    EXPECT_EQ(writeNodes(std::vector{bare}), R"([{"i":0,"role":"","label":"","actions":[]}])");
    EXPECT_EQ(writeNodes({}), "[]");
}

TEST(JsonWriter, FrameWithAnyNonFiniteNumberIsDroppedWhole) {
    for (int slot = 0; slot < 4; ++slot) {
        for (double bad : {kInf, -kInf, kNaN}) {
            NodeRecord record = button();
            double* numbers[] = {&record.frame->x, &record.frame->y, &record.frame->width,
                                 &record.frame->height};
            *numbers[slot] = bad;
            const json parsed = json::parse(*writeNodes(std::vector{record}));
            const json& object = parsed.at(0);
            for (const char* key : {"x", "y", "width", "height"}) {
                EXPECT_FALSE(object.contains(key)) << "slot " << slot << " value " << bad;
            }
            EXPECT_EQ(object.at("depth"), 2);
        }
    }
}

TEST(JsonWriter, NumbersReadBackToTheSameDouble) {
    const double values[] = {0.1,     -0.0,    1e-310, 1.7976931348623157e308, 123456789.125,
                             -1279.5, 1.0 / 3, 5e-324, -2.5e-7};
    for (double value : values) {
        NodeRecord record = button();
        record.frame = Frame{value, -value, value, value};
        const json parsed = json::parse(*writeNodes(std::vector{record}));
        const double x = parsed.at(0).at("x").get<double>();
        EXPECT_EQ(x, value);
        EXPECT_EQ(std::signbit(x), std::signbit(value));
    }
}

TEST(JsonWriter, InvalidUtf8BecomesReplacementCharacter) {
    NodeRecord record = button();
    record.role = "a\xff" "b";
    record.label = "\xe2\x82";  // a sequence cut short
    record.actions = {"ok", "\xc0\xaf"};
    const std::string text = *writeNodes(std::vector{record});
    const json parsed = json::parse(text);  // strict: throws on invalid UTF-8
    EXPECT_EQ(parsed.at(0).at("role"), "a\xEF\xBF\xBD" "b");
    EXPECT_NE(parsed.at(0).at("label").get<std::string>().find("\xEF\xBF\xBD"), std::string::npos);
    EXPECT_EQ(parsed.at(0).at("actions").at(0), "ok");
}

TEST(JsonWriter, TextIsEscapedAndStaysOnOneLine) {
    NodeRecord record = button();
    record.label = "line\nbreak \"quoted\" back\\slash \x01 é 🙂 a/b";
    const std::string text = *writeNodes(std::vector{record});
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(json::parse(text).at(0).at("label"), record.label);
}

TEST(JsonWriter, WindowsHaveNineKeysInOrder) {
    const platform::WindowInfo window{.id = 7,
                             .pid = 812,
                             .owner = "Finder",
                             .title = "",
                             .layer = -20,
                             .bounds = {0, 25, 1512.25, 957}};
    EXPECT_EQ(writeWindows(std::vector{window}),
              R"([{"id":7,"pid":812,"owner":"Finder","title":"","layer":-20,)"
              R"("x":0.0,"y":25.0,"width":1512.25,"height":957.0}])");
    EXPECT_EQ(writeWindows({}), "[]");
}

}  // namespace
}  // namespace drovane
