// drovane-sim tells a host developer what is wrong: a scene or record file it
// cannot use ends it with one line on standard error naming the file and the
// place; --check-scene lists what a usable scene probably gets wrong; with
// DROVANE_SIM_TRACE the record shows every read, so a 0 can be explained.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pipe_process.h"
#include "sim_files.h"

namespace drovane {
namespace {

constexpr int kUnusable = 3;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TEST(SimDiagnostics, AnUnusableSceneIsNamedOnStandardError) {
    struct Case {
        std::string what;
        std::string scene;  // written to scene.json unless `path` is set
        std::string path;   // relative to the folder; "." for the folder itself
        std::string message;  // after "<path>: "
    };
    const std::vector<Case> cases = {
        {"missing", "", "absent.json", "cannot read the scene: No such file or directory"},
        {"a folder", "", ".", "cannot read the scene: Is a directory"},
        {"empty", "", "", "the scene file is empty"},
        {"not JSON", "{\"apps\": [", "",
         "not valid JSON: parse error at line 1, column 11: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
        {"unknown element",
         R"({"apps": [{"pid": 812, "hitTest": [{"rect": [0, 0, 1, 1], "element": "row"},
                                               {"rect": [0, 0, 1, 1], "element": "row"},
                                               {"rect": [0, 0, 1, 1], "element": "rowl"}]}],
             "elements": {"row": {}}})",
         "", R"(apps[0].hitTest[2].element: no element "rowl")"},
        {"unknown key", R"({"elements": {"ok": {"attributs": {}}}})", "",
         R"(elements.ok: unknown key "attributs")"},
        {"reaction on an unknown pid",
         R"({"elements": {"b": {}},
             "reactions": [{"on": {"action": "AXPress", "element": "b"},
                            "do": [{"addHitTest": {"pid": 9, "rect": [0, 0, 1, 1], "element": "b"}}]}]})",
         "", "reactions[0].do[0].addHitTest.pid: no application with pid 9"},
    };
    for (const Case& c : cases) {
        SimFiles files(c.scene);
        const std::string path =
            c.path.empty() ? (files.dir / "scene.json").string()
                           : (c.path == "." ? files.dir.string() : (files.dir / c.path).string());
        Environment environment = files.environment();
        environment[0].second = path;
        const ProcessResult result = runProcess(DROVANE_SIM_BIN, {}, "{\"kind\":\"axclick\"}\n", environment);
        EXPECT_EQ(result.exitStatus, kUnusable) << c.what;
        EXPECT_EQ(result.out, "") << c.what;
        EXPECT_EQ(result.err, path + ": " + c.message + "\n") << c.what;
        ASSERT_EQ(files.record().size(), 1u) << c.what;
        EXPECT_EQ(files.record()[0].rfind(R"({"op":"scene-error","why":)", 0), 0u) << c.what;
    }
}

TEST(SimDiagnostics, ARecordFileThatCannotBeOpenedEndsTheRun) {
    SimFiles files("{}");
    const ProcessResult result = runProcess(DROVANE_SIM_BIN, {"trusted"}, "",
                                            {{"DROVANE_SIM_RECORD", files.dir.string()}});
    EXPECT_EQ(result.exitStatus, kUnusable);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              files.dir.string() + ": cannot open the record file for appending: Is a directory\n");
}

TEST(SimDiagnostics, CheckSceneListsLikelyMistakes) {
    struct Case {
        std::string what;
        std::string scene;
        std::vector<std::string> warnings;  // after "<path>: "
    };
    const std::vector<Case> cases = {
        {"clean", R"({"elements": {"b": {"attributes": {"AXRole": "AXButton",
                       "AXPosition": {"point": [1, 2]}}, "actions": {"AXPress": 0}}}})",
         {}},
        {"a point without its wrapper",
         R"({"elements": {"w": {"attributes": {"AXPosition": [430, 90], "AXSize": {"size": [1, 1]}}}}})",
         {R"(elements.w.attributes.AXPosition: a list, but the tool reads a point here: write {"point": [430,90]})"}},
        {"values of the wrong shape",
         R"({"elements": {"w": {"attributes": {"AXChildren": [{"element": "w"}, "x"],
                                               "AXFrontmost": "yes", "AXParent": null}}}})",
         {R"(elements.w.attributes.AXChildren: a list, but the tool reads a list of elements here, written [{"element": "id"}, ...])",
          R"(elements.w.attributes.AXFrontmost: a string, but the tool reads true or false here)"}},
        {"misspelt names",
         R"({"elements": {"r": {"attributes": {"AXRole": "AXrow", "AXPostion": {"point": [0, 0]}},
                                "actions": {"AXPres": 0, "AXFrobnicate": 0}, "writable": {"AXselected": 0}}}})",
         {R"(elements.r.attributes.AXRole: "AXrow" is not a role the tool knows; did you mean "AXRow"?)",
          R"(elements.r.attributes.AXPostion: "AXPostion" is not an attribute the tool reads; did you mean "AXPosition"?)",
          R"(elements.r.writable.AXselected: "AXselected" is not an attribute the tool reads; did you mean "AXSelected"?)",
          R"(elements.r.actions.AXPres: "AXPres" is not an action the tool knows; did you mean "AXPress"?)",
          R"(elements.r.actions.AXFrobnicate: "AXFrobnicate" is not an action the tool knows)"}},
        {"hit-test entries that never answer",
         R"({"apps": [{"pid": 1, "hitTest": [{"rect": [0, 0, 400, 300], "element": "window"},
                                            {"rect": [500, 0, 10, 10], "element": "row"},
                                            {"rect": [10, 10, 50, 20], "element": "row"},
                                            {"rect": [600, 0, 0, 10], "element": "row"}]}],
             "elements": {"window": {}, "row": {}}})",
         {R"(apps[0].hitTest[2]: never reached: hitTest[0] (element "window") comes first and covers its rect; list inner elements before their containers)",
          "apps[0].hitTest[3]: never reached: its rect is empty"}},
    };
    for (const Case& c : cases) {
        SimFiles files(c.scene);
        const std::string path = (files.dir / "scene.json").string();
        const ProcessResult result = runProcess(DROVANE_SIM_BIN, {"--check-scene", path}, "");
        EXPECT_EQ(result.exitStatus, 0) << c.what;
        EXPECT_EQ(result.err, "") << c.what;
        std::vector<std::string> expected;
        for (const std::string& warning : c.warnings) expected.push_back(path + ": " + warning);
        EXPECT_EQ(linesOf(result.out), expected) << c.what;

        // A run warns on standard error and works all the same.
        const ProcessResult run = runProcess(DROVANE_SIM_BIN, {"trusted"}, "", files.environment());
        EXPECT_EQ(run.out, "1\n") << c.what;
        std::vector<std::string> warned;
        for (const std::string& warning : c.warnings) warned.push_back(path + ": warning: " + warning);
        EXPECT_EQ(linesOf(run.err), warned) << c.what;
    }
}

TEST(SimDiagnostics, CheckSceneOfAnUnusableSceneOrWithoutOne) {
    SimFiles files(R"({"pointer": {"x": 1}})");
    const std::string path = (files.dir / "scene.json").string();
    ProcessResult result = runProcess(DROVANE_SIM_BIN, {"--check-scene", path}, "");
    EXPECT_EQ(result.exitStatus, kUnusable);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, path + R"(: pointer: needs "y")" "\n");

    result = runProcess(DROVANE_SIM_BIN, {"--check-scene"}, "");
    EXPECT_EQ(result.exitStatus, kUnusable);
    EXPECT_EQ(result.err, "usage: drovane-sim --check-scene FILE\n");
}

// The dead end of a scene without a focused element: axtext answers 0, and
// the traced record says why.
TEST(SimDiagnostics, TheTraceExplainsAZero) {
    SimFiles files(R"({"apps": [{"pid": 812, "element": "app"}],
                       "elements": {"app": {"attributes": {"AXRole": "AXApplication"}}}})");
    Environment environment = files.environment();
    environment.emplace_back("DROVANE_SIM_TRACE", "1");
    const ProcessResult result =
        runProcess(DROVANE_SIM_BIN, {}, R"({"kind":"axtext","value":"secret","pid":812})" "\n", environment);
    EXPECT_EQ(result.out, "0\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(files.record(), (std::vector<std::string>{
                                  R"({"op":"read","element":"app","attribute":"AXFocusedUIElement","result":-25205})"}));

    // Without the setting reads stay out of the record.
    SimFiles quiet(R"({"apps": [{"pid": 812, "element": "app"}], "elements": {"app": {}}})");
    runProcess(DROVANE_SIM_BIN, {}, R"({"kind":"axtext","value":"x","pid":812})" "\n", quiet.environment());
    EXPECT_TRUE(quiet.record().empty());
}

}  // namespace
}  // namespace drovane
