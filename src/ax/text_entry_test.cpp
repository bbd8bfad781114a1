// Text entry through the focused element: appending and erasing whole
// characters.
#include "ax/text_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ax/sim_test_support.h"
#include "platform/sim/sim.h"

namespace drovane {
namespace {

using Record = std::vector<std::string>;

using simtest::load;
using simtest::sweepFailures;

// Process 4 whose focused element "field" holds `value` (a typed value in
// scene notation) and accepts writes with `writeResult`.
std::string fieldScene(std::string_view value, int writeResult = 0) {
    return R"({"apps": [{"pid": 4, "element": "app"}], "elements": {
        "app": {"attributes": {"AXFocusedUIElement": {"element": "field"}}},
        "field": {"attributes": {"AXValue": )" +
           std::string(value) + R"(}, "writable": {"AXValue": )" + std::to_string(writeResult) +
           "}}}}";
}

std::string wrote(std::string_view value, int result = 0) {
    return R"({"op":"write","element":"field","attribute":"AXValue","value":")" +
           std::string(value) + R"(","result":)" + std::to_string(result) + "}";
}

TEST(TextEntry, Cases) {
    const char* unfocused = R"({"apps": [{"pid": 4, "element": "app"}], "elements": {
        "app": {"errors": {"AXFocusedUIElement": -25212}}}})";
    const char* focusNotElement = R"({"apps": [{"pid": 4, "element": "app"}], "elements": {
        "app": {"attributes": {"AXFocusedUIElement": "field"}}, "field": {"writable": {"AXValue": 0}}}})";
    const char* focusNull = R"({"apps": [{"pid": 4, "element": "app"}], "elements": {
        "app": {"attributes": {"AXFocusedUIElement": null}}}})";
    const char* unreadableValue = R"({"apps": [{"pid": 4, "element": "app"}], "elements": {
        "app": {"attributes": {"AXFocusedUIElement": {"element": "field"}}},
        "field": {"errors": {"AXValue": -25204}, "writable": {"AXValue": 0}}}})";
    const struct {
        const char* what;
        std::string scene;
        int32_t pid;
        std::string text;
        Backspace backspace;
        bool result;
        Record record;
    } cases[] = {
        {"appends at the end", fieldScene(R"("xy")"), 4, "abc", Backspace::no, true, {wrote("xyabc")}},
        {"empty text writes the value back", fieldScene(R"("xy")"), 4, "", Backspace::no, true,
         {wrote("xy")}},
        {"refused write", fieldScene(R"("xy")", -25200), 4, "z", Backspace::no, false,
         {wrote("xyz", -25200)}},
        {"backspace drops the last letter", fieldScene(R"("xy")"), 4, "", Backspace::yes, true, {wrote("x")}},
        {"backspace ignores the text", fieldScene(R"("xy")"), 4, "abc", Backspace::yes, true, {wrote("x")}},
        {"backspace on empty writes nothing", fieldScene(R"("")"), 4, "", Backspace::yes, true, {}},
        {"combining accent goes with its letter", fieldScene("\"cafe\u0301\""), 4, "", Backspace::yes, true,
         {wrote("caf")}},
        {"a family emoji is one character", fieldScene("\"hi\U0001F468\u200D\U0001F469\u200D\U0001F467\""),
         4, "", Backspace::yes, true, {wrote("hi")}},
        {"a flag is one character", fieldScene("\"a\U0001F1EB\U0001F1F7\""), 4, "", Backspace::yes, true,
         {wrote("a")}},
        {"last of two flags", fieldScene("\"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA\""), 4, "",
         Backspace::yes, true, {wrote("\U0001F1EB\U0001F1F7")}},
        {"a CR LF pair is one character", fieldScene(R"("a\r\n")"), 4, "", Backspace::yes, true,
         {wrote("a")}},
        {"a number counts as empty when typing", fieldScene("0.5"), 4, "7", Backspace::no, true,
         {wrote("7")}},
        {"a number counts as empty when erasing", fieldScene("0.5"), 4, "", Backspace::yes, true, {}},
        {"unreadable value counts as empty", unreadableValue, 4, "é", Backspace::no, true, {wrote("é")}},
        {"no focus", unfocused, 4, "a", Backspace::no, false, {}},
        {"focus not an element", focusNotElement, 4, "a", Backspace::no, false, {}},
        {"focus null", focusNull, 4, "a", Backspace::yes, false, {}},
        {"no such process", fieldScene(R"("xy")"), 0, "a", Backspace::no, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.scene);
        const int64_t before = sim::liveReferences();
        EXPECT_EQ(axType(c.pid, c.text, c.backspace), c.result);
        EXPECT_EQ(sim::record(), c.record);
        EXPECT_EQ(sim::liveReferences(), before);
    }
}

TEST(TextEntry, FailureSweep) {
    for (Backspace backspace : {Backspace::no, Backspace::yes}) {
        sweepFailures(fieldScene(R"("xy")"), [backspace](int64_t n) {
            axType(4, "z", backspace);
            EXPECT_LE(sim::record().size(), 1u) << n;
        });
    }
}

}  // namespace
}  // namespace drovane
