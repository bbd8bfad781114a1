// The command loop through the real binaries and their pipes, as a host
// drives it.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "pipe_process.h"
#include "sim_files.h"

namespace drovane {
namespace {

using namespace std::chrono_literals;

const std::string kTool = DROVANE_BIN;
const std::string kSimTool = DROVANE_SIM_BIN;

// Every accessibility command answers "0" over the empty desktop of the
// plain tool.
const std::string kAxClick = R"({"kind":"axclick","pid":812,"x":5,"y":5})";

TEST(LoopProcess, ReplyIsReadableBeforeInputEnds) {
    PipeProcess p = startProcess(kTool, {}, kNoDesktop);
    ASSERT_GT(p.pid, 0);
    ASSERT_TRUE(writeInput(p, kAxClick + "\n"));
    EXPECT_EQ(readLine(p, 10s), "0");
    ASSERT_TRUE(writeInput(p, R"({"kind":"move","x":1})" "\n" R"({"kind":"raise"})" "\n"));
    EXPECT_EQ(readLine(p, 10s), "0");
    const ProcessResult r = finishProcess(p);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST(LoopProcess, LineEndings) {
    struct Case {
        const char* what;
        std::string input;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"empty input", "", ""},
        {"only line feeds", "\n\r\n\n", ""},
        {"crlf", kAxClick + "\r\n" + kAxClick + "\r\n", "0\n0\n"},
        {"last line without a line feed", kAxClick + "\n" + kAxClick, "0\n0\n"},
        {"malformed lines between", kAxClick + "\nnot json\n\n   \n[]\n" + kAxClick + "\n",
         "0\n0\n"},
    };
    for (const Case& c : cases) {
        const ProcessResult r = runProcess(kTool, {}, c.input, kNoDesktop);
        EXPECT_EQ(r.exitStatus, 0) << c.what;
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_EQ(r.err, "") << c.what;
    }
}

TEST(LoopProcess, AnyOtherFirstArgumentReadsCommands) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{}, {"Windows"}, {"loop", "1", "2"}, {""}}) {
        const ProcessResult r = runProcess(kTool, args, kAxClick + "\n", kNoDesktop);
        EXPECT_EQ(r.exitStatus, 0) << testing::PrintToString(args);
        EXPECT_EQ(r.out, "0\n") << testing::PrintToString(args);
        EXPECT_EQ(r.err, "") << testing::PrintToString(args);
    }
}

TEST(LoopProcess, BadInputNeverReachesEitherStream) {
    std::string input;
    input += std::string(1'000'000, '[') + "\n";
    input += R"({"kind":"text","value":")" + std::string(5'000'000, 'x') + "\n";
    input += std::string("{\"kind\":\"axclick\"}\0\n", 20);
    input += "\xFF\xFE{\"kind\":\"axclick\"}\n";
    input += R"({"kind":"axclick","x":1e400})" "\n";
    input += R"({"kind":"axclick","pid":NaN})" "\n";
    input += R"({"kind":"text","value":"typed text stays private"})" "\n";
    input += R"({"kind":"key","name":"return","mods":["cmd"]})" "\n";
    input += R"({"kind":"drag","x":1,"toX":9})" "\n";
    input += kAxClick + "\n";
    const ProcessResult r = runProcess(kTool, {}, input, kNoDesktop);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, "0\n");
    EXPECT_EQ(r.err, "");
}

TEST(LoopProcess, HostThatStopsListeningDoesNotKillTheTool) {
    PipeProcess p = startProcess(kTool, {}, kNoDesktop);
    ASSERT_GT(p.pid, 0);
    closeOutput(p);
    ASSERT_TRUE(writeInput(p, kAxClick + "\n" + kAxClick + "\n"));
    const ProcessResult r = finishProcess(p);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.err, "");
}

// drovane-sim with a scene in which process 812 has a button to press.
class SimLoopProcess : public testing::Test {
protected:
    Environment environment() const { return files_.environment(); }
    std::vector<std::string> record() const { return files_.record(); }

private:
    SimFiles files_{R"({
          "apps": [{"pid": 812, "element": "app",
                    "hitTest": [{"rect": [0, 0, 100, 100], "element": "button"}]}],
          "elements": {"app": {}, "button": {"actions": {"AXPress": 0}}}
        })"};
};

TEST_F(SimLoopProcess, RepliesPairWithCommandsAcrossMalformedLines) {
    PipeProcess p = startProcess(kSimTool, {}, environment());
    ASSERT_GT(p.pid, 0);
    ASSERT_TRUE(writeInput(p, kAxClick + "\n"));
    EXPECT_EQ(readLine(p, 10s), "1");
    ASSERT_TRUE(writeInput(p, "{oops\n" R"({"kind":"axclick","pid":812,"x":500})" "\n"
                              R"({"kind":"axclick","pid":"812"})" "\n" + kAxClick + "\n"));
    EXPECT_EQ(readLine(p, 10s), "0");
    EXPECT_EQ(readLine(p, 10s), "1");
    const ProcessResult r = finishProcess(p);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    const std::string press = R"({"op":"action","element":"button","action":"AXPress","result":0})";
    EXPECT_EQ(record(), (std::vector<std::string>{press, press}));
}

TEST_F(SimLoopProcess, InputCommandsReachTheDesktopInOrder) {
    const ProcessResult r = runProcess(
        kSimTool, {},
        R"({"kind":"click","x":3,"y":4,"pid":812})" "\n" R"({"kind":"key","name":"esc"})", environment());
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(record(),
              (std::vector<std::string>{
                  R"({"op":"post","to":812,"type":1,"event":"leftMouseDown","x":3,"y":4,"button":0})",
                  R"({"op":"post","to":812,"type":2,"event":"leftMouseUp","x":3,"y":4,"button":0})",
                  R"({"op":"post","to":"system","type":10,"event":"keyDown","keyCode":53,"key":"esc"})",
                  R"({"op":"post","to":"system","type":11,"event":"keyUp","keyCode":53,"key":"esc"})",
              }));
}

}  // namespace
}  // namespace drovane
