// The command loop over a pipe: replies, their order and dropped lines.
#include "command/loop.h"

#include <cstdio>
#include <unistd.h>

#include <gtest/gtest.h>

#include "input/key_codes.h"
#include "platform/sim/sim.h"

namespace drovane {
namespace {

// Process 812 presses "button" anywhere and has a text field holding "xy";
// every other process answers "0".
constexpr const char* kScene = R"({
  "apps": [{"pid": 812, "element": "app",
            "hitTest": [{"rect": [0, 0, 1000, 1000], "element": "button"}]}],
  "elements": {
    "app": {"attributes": {"AXFocusedUIElement": {"element": "field"}}},
    "button": {"actions": {"AXPress": 0}},
    "field": {"attributes": {"AXValue": "xy"}, "writable": {"AXValue": 0}}
  }
})";

struct LoopRun {
    int status = -1;
    std::string out;
};

// Runs the loop over `input` with standard output caught in a file.
LoopRun runLoopOn(const std::string& input) {
    FILE* in = std::tmpfile();
    FILE* out = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::fflush(in);
    ::lseek(fileno(in), 0, SEEK_SET);
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(fileno(out), STDOUT_FILENO);
    LoopRun run;
    run.status = runLoop(fileno(in));
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    ::lseek(fileno(out), 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fileno(out), buffer, sizeof buffer)) > 0;) {
        run.out.append(buffer, static_cast<size_t>(n));
    }
    std::fclose(in);
    std::fclose(out);
    return run;
}

class LoopTest : public testing::Test {
protected:
    void SetUp() override {
        buildKeyCodes();
        std::string why;
        ASSERT_TRUE(sim::load(kScene, &why)) << why;
    }
};

const std::string kHit = R"({"kind":"axclick","pid":812})";
const std::string kMiss = R"({"kind":"axclick","pid":99})";

TEST_F(LoopTest, EndOfInputEndsWithStatusZero) {
    const LoopRun run = runLoopOn("");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

TEST_F(LoopTest, RepliesPairWithTheAccessibilityCommandsOnly) {
    const std::string input = kHit + "\n" +                      //
                              "garbage\n" +                      //
                              kMiss + "\r\n" +                   //
                              R"({"kind":"axclick","pid":1.5})" + "\n" +
                              "\n\n" +                           //
                              R"({"kind":"click","x":1})" + "\n" +
                              R"({"kind":"nope"})" + "\n" +      //
                              "   \n" +                          //
                              kHit;                              // no line feed
    const LoopRun run = runLoopOn(input);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "1\n0\n1\n");
}

TEST_F(LoopTest, BadInputIsDroppedWithoutAWord) {
    const size_t depth = 1'000'000;
    const std::vector<std::string> bad = {
        std::string(depth, '['),
        std::string(depth, '{'),
        R"({"kind":"axclick","x":)" + std::string(depth, '[') + std::string(depth, ']') + "}",
        R"({"kind":"axclick","value":")" + std::string(20 * 1024 * 1024, 'v'),
        std::string("{\"kind\":\"axclick\"}\0", 19),
        std::string("\0\0\0", 3),
        R"({"kind":"axclick","x":NaN})",
        R"({"kind":"axclick","x":Infinity})",
        R"({"kind":"axclick","x":1e400})",
        R"({"kind":"axclick","pid":99999999999999999999999})",
        R"({"kind":"axclick","pid":1e400})",
        "\xFF\xFE\xFD",
        "{\"kind\":\"ax\xC0lick\"}",
        "\x80{\"kind\":\"axclick\"}",
        "{\"kind\":\"axclick\"",
    };
    std::string input;
    for (const std::string& line : bad) input += line + "\n" + kHit + "\n";
    const LoopRun run = runLoopOn(input);
    EXPECT_EQ(run.status, 0);
    std::string expected;
    for (size_t i = 0; i < bad.size(); ++i) expected += "1\n";
    EXPECT_EQ(run.out, expected);
}

TEST_F(LoopTest, InvalidUtf8BecomesReplacementCharacters) {
    const LoopRun run = runLoopOn("{\"kind\":\"axtext\",\"pid\":812,\"value\":\"a\xE2\x82\" ,\"x\":1}\n");
    EXPECT_EQ(run.out, "1\n");
    EXPECT_EQ(sim::record(),
              std::vector<std::string>{
                  "{\"op\":\"write\",\"element\":\"field\",\"attribute\":\"AXValue\",\"value\":"
                  "\"xya\xEF\xBF\xBD\",\"result\":0}"});
}

TEST_F(LoopTest, HugeTextValueIsTypedWhole) {
    // A 20 MB value on the accessibility path arrives intact.
    const std::string big(20 * 1024 * 1024, 't');
    const LoopRun run =
        runLoopOn(R"({"kind":"axtext","pid":812,"value":")" + big + "\"}\n" + kHit + "\n");
    EXPECT_EQ(run.out, "1\n1\n");
    ASSERT_EQ(sim::record().size(), 2u);
    EXPECT_EQ(sim::record()[0].size(),
              std::string(R"({"op":"write","element":"field","attribute":"AXValue","value":"xy","result":0})")
                      .size() +
                  big.size());
}

}  // namespace
}  // namespace drovane
