// The one-shot subcommands: output and exit status.
#include "command/subcommands.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/sim/sim.h"

namespace drovane {
namespace {

using nlohmann::json;
using Args = std::vector<std::string>;

struct Outcome {
    std::optional<int> status;
    std::string out;
};

class Subcommands : public ::testing::Test {
protected:
    void load(const std::string& scene) {
        std::string why;
        ASSERT_TRUE(sim::load(scene, &why)) << why;
        live_ = sim::liveReferences();
    }
    Outcome run(Args args) {
        args.insert(args.begin(), "drovane");
        ::testing::internal::CaptureStdout();
        const std::optional<int> status = runSubcommand(args);
        Outcome outcome{status, ::testing::internal::GetCapturedStdout()};
        EXPECT_EQ(sim::liveReferences(), live_);
        return outcome;
    }
    bool recorded(const std::string& text) const {
        for (const std::string& entry : sim::record()) {
            if (entry.find(text) != std::string::npos) return true;
        }
        return false;
    }
    int64_t live_ = 0;
};

struct Case {
    Args args;
    std::string out;
    int status;
};

TEST_F(Subcommands, EachOnTheEmptyDesktop) {
    sim::reset();
    live_ = sim::liveReferences();
    const Case cases[] = {
        {{"windows"}, "[]\n", 0},
        {{"windows", "extra", "arguments"}, "[]\n", 0},
        {{"axtree"}, "[]\n", 0},
        {{"axtree", "42"}, "[]\n", 0},
        {{"axprobe", "42", "10", "20", "0", "0"}, "{\"ok\":false,\"error\":\"hit-test failed\"}\n", 0},
        {{"raise", "42", "0", "0"}, "0\n", 1},
        {{"axclick", "42", "10", "20"}, "0\n", 1},
        {{"axdouble"}, "0\n", 1},
        {{"axmenu", "1"}, "0\n", 1},
        {{"trusted"}, "0\n", 0},
        {{"cursor"}, "0,0\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.status, c.status);
    }
}

TEST_F(Subcommands, OtherFirstArgumentsLeaveItToTheCommandLoop) {
    sim::reset();
    live_ = sim::liveReferences();
    const Args cases[] = {{}, {"Windows"}, {"windows "}, {" windows"}, {"axTree"}, {"TRUSTED"},
                          {""}, {"--help"}, {"move"}, {"cursor\n"}};
    for (const Args& args : cases) {
        SCOPED_TRACE(args.empty() ? "(none)" : args.front());
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.status, std::nullopt);
        EXPECT_EQ(outcome.out, "");
    }
    EXPECT_EQ(runSubcommand(Args{}), std::nullopt);
}

// One application per interesting identifier, each with a child whose role
// names it, so the tree shows which process was asked.
constexpr const char* kPidScene = R"({
  "apps": [{"pid": 42, "element": "a42"}, {"pid": 0, "element": "a0"},
           {"pid": -2147483648, "element": "aMin"}, {"pid": 2147483647, "element": "aMax"},
           {"pid": -7, "element": "aNeg"}],
  "elements": {
    "a42": {"attributes": {"AXChildren": [{"element": "c42"}]}},
    "a0": {"attributes": {"AXChildren": [{"element": "c0"}]}},
    "aMin": {"attributes": {"AXChildren": [{"element": "cMin"}]}},
    "aMax": {"attributes": {"AXChildren": [{"element": "cMax"}]}},
    "aNeg": {"attributes": {"AXChildren": [{"element": "cNeg"}]}},
    "c42": {"attributes": {"AXRole": "pid 42"}},
    "c0": {"attributes": {"AXRole": "pid 0"}},
    "cMin": {"attributes": {"AXRole": "pid min"}},
    "cMax": {"attributes": {"AXRole": "pid max"}},
    "cNeg": {"attributes": {"AXRole": "pid -7"}}
  }
})";

TEST_F(Subcommands, ProcessIdentifierTexts) {
    load(kPidScene);
    const std::pair<Args, std::string> cases[] = {
        {{"axtree", "42"}, "pid 42"},
        {{"axtree", "+42"}, "pid 42"},
        {{"axtree", "-7"}, "pid -7"},
        {{"axtree", "-2147483648"}, "pid min"},
        {{"axtree", "2147483647"}, "pid max"},
        {{"axtree", "2147483648"}, "pid 0"},
        {{"axtree", "-2147483649"}, "pid 0"},
        {{"axtree"}, "pid 0"},
        {{"axtree", "abc"}, "pid 0"},
        {{"axtree", " 42"}, "pid 0"},
        {{"axtree", "42 "}, "pid 0"},
        {{"axtree", "42x"}, "pid 0"},
        {{"axtree", "4 2"}, "pid 0"},
        {{"axtree", "-"}, "pid 0"},
        {{"axtree", "0x2a"}, "pid 0"},
        {{"axtree", "42", "ignored"}, "pid 42"},
    };
    for (const auto& [args, role] : cases) {
        SCOPED_TRACE(args.size() > 1 ? args[1] : "(missing)");
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.status, 0);
        ASSERT_FALSE(outcome.out.empty());
        EXPECT_EQ(json::parse(outcome.out).at(0).at("role"), role);
    }
}

// The platform's hit-test names the point it was asked about: an element
// per place, each a one-point square.
constexpr const char* kPointScene = R"({
  "apps": [{"pid": 42, "element": "app", "hitTest": [
    {"rect": [0, 0, 1, 1], "element": "at 0,0"},
    {"rect": [100, 0, 1, 1], "element": "at 100,0"},
    {"rect": [16, 0, 1, 1], "element": "at 16,0"},
    {"rect": [10, 0, 1, 1], "element": "at 10,0"},
    {"rect": [-2, 0, 1, 1], "element": "at -2,0"},
    {"rect": [0, 100, 1, 1], "element": "at 0,100"},
    {"rect": [0, 16, 1, 1], "element": "at 0,16"}]}],
  "elements": {
    "app": {},
    "at 0,0": {"attributes": {"AXRole": "at 0,0"}},
    "at 100,0": {"attributes": {"AXRole": "at 100,0"}},
    "at 16,0": {"attributes": {"AXRole": "at 16,0"}},
    "at 10,0": {"attributes": {"AXRole": "at 10,0"}},
    "at -2,0": {"attributes": {"AXRole": "at -2,0"}},
    "at 0,100": {"attributes": {"AXRole": "at 0,100"}},
    "at 0,16": {"attributes": {"AXRole": "at 0,16"}}
  }
})";

TEST_F(Subcommands, CoordinateTexts) {
    load(kPointScene);
    const std::string failed = "hit-test failed";
    const std::pair<Args, std::string> cases[] = {
        {{"axprobe", "42", "100", "0"}, "at 100,0"},
        {{"axprobe", "42", "1e2", "0"}, "at 100,0"},
        {{"axprobe", "42", "0x10", "0"}, "at 16,0"},
        {{"axprobe", "42", "10.5", "0.25"}, "at 10,0"},
        {{"axprobe", "42", "-1.5", "0"}, "at -2,0"},
        {{"axprobe", "42", "0", "1e2"}, "at 0,100"},
        {{"axprobe", "42", "0", "+0X10"}, "at 0,16"},
        {{"axprobe", "42", "10 ", "0"}, "at 0,0"},
        {{"axprobe", "42", "10px", "0"}, "at 0,0"},
        {{"axprobe", "42", " 10", "0"}, "at 0,0"},
        {{"axprobe", "42", "10,5", "0"}, "at 0,0"},
        {{"axprobe", "42", "", "100"}, "at 0,100"},
        {{"axprobe", "42", "0", "16\n"}, "at 0,0"},
        {{"axprobe", "42"}, "at 0,0"},
        {{"axprobe", "42", "100"}, "at 100,0"},
        {{"axprobe", "42", "inf", "0"}, failed},
        {{"axprobe", "42", "1e400", "0"}, failed},
        {{"axprobe", "42", "nan", "0"}, failed},
    };
    for (const auto& [args, expected] : cases) {
        SCOPED_TRACE(testing::Message() << '"' << (args.size() > 2 ? args[2] : "") << "\" \""
                                        << (args.size() > 3 ? args[3] : "") << '"');
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.status, 0);
        const json report = json::parse(outcome.out);
        if (expected == failed) {
            EXPECT_EQ(report, json::parse(R"({"ok":false,"error":"hit-test failed"})"));
        } else {
            EXPECT_EQ(report.at(0).at("role"), expected);
        }
    }
}

// A window at (5, 30) whose child covers the point (10, 20); the platform's
// hit-test answers with another element. The report shows which way the
// point was resolved, and so whether both origin coordinates arrived.
constexpr const char* kWindowScene = R"({
  "apps": [{"pid": 123, "element": "app", "running": true,
            "hitTest": [{"rect": [0, 0, 100, 100], "element": "platform"}]}],
  "elements": {
    "app": {"attributes": {"AXWindows": [{"element": "window"}]},
            "writable": {"AXFrontmost": 0}},
    "window": {"attributes": {"AXRole": "AXWindow", "AXPosition": {"point": [5, 30]},
               "AXSize": {"size": [300, 200]}, "AXChildren": [{"element": "inside"}]},
               "actions": {"AXRaise": 0}},
    "inside": {"attributes": {"AXRole": "inside", "AXPosition": {"point": [0, 0]},
               "AXSize": {"size": [50, 50]}},
               "actions": {"AXPress": 0, "AXOpen": 0, "AXShowMenu": 0}},
    "platform": {"attributes": {"AXRole": "platform"},
                 "actions": {"AXPress": 0, "AXOpen": 0, "AXShowMenu": 0}}
  }
})";

TEST_F(Subcommands, ProbeReadsTheWindowOriginFromPositionsFiveAndSix) {
    load(kWindowScene);
    const std::pair<Args, std::string> cases[] = {
        {{"axprobe", "123", "10", "20", "5", "30"}, "inside"},
        {{"axprobe", "123", "10", "20", "5", "30", "extra"}, "inside"},
        {{"axprobe", "123", "10", "20", "7.5", "0x1fp0"}, "inside"},
        {{"axprobe", "123", "10", "20", "abc", "30"}, "platform"},
        {{"axprobe", "123", "10", "20", "", "30"}, "platform"},
        {{"axprobe", "123", "10", "20", "5"}, "platform"},
        {{"axprobe", "123", "10", "20", "5", ""}, "platform"},
        {{"axprobe", "123", "10", "20", "5", "30 "}, "platform"},
        {{"axprobe", "123", "10", "20"}, "platform"},
    };
    for (const auto& [args, expected] : cases) {
        SCOPED_TRACE(testing::Message() << args.size() - 1 << " arguments");
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(json::parse(outcome.out).at(0).at("role"), expected);
    }
}

TEST_F(Subcommands, ActionsReportTheirResultByOutputAndStatus) {
    const Case cases[] = {
        {{"raise", "123", "5", "30"}, "1\n", 0},
        {{"raise", "123", "8.9", "26.1"}, "1\n", 0},
        {{"raise", "123", "9", "30"}, "0\n", 1},
        {{"raise", "123", "5"}, "0\n", 1},
        {{"raise", "124", "5", "30"}, "0\n", 1},
        {{"axclick", "123", "10", "20"}, "1\n", 0},
        {{"axclick", "123"}, "1\n", 0},
        {{"axclick", "123", "200", "200"}, "0\n", 1},
        {{"axdouble", "123", "10", "20"}, "1\n", 0},
        {{"axdouble", "7", "10", "20"}, "0\n", 1},
        {{"axmenu", "123", "10", "20"}, "1\n", 0},
        {{"axmenu", "123", "-1", "20"}, "0\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.args[0] << " " << (c.args.size() > 2 ? c.args[2] : ""));
        load(kWindowScene);
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.status, c.status);
    }
}

TEST_F(Subcommands, RaiseActsOnTheWindowAtTheGivenOrigin) {
    load(kWindowScene);
    EXPECT_EQ(run({"raise", "123", "5", "30"}).out, "1\n");
    EXPECT_TRUE(recorded(R"("element":"window","action":"AXRaise")"));
    EXPECT_TRUE(recorded(R"("op":"activate","pid":123)"));
}

TEST_F(Subcommands, ElementActionsNeverSearchAWindowByOrigin) {
    for (const char* name : {"axclick", "axdouble", "axmenu"}) {
        SCOPED_TRACE(name);
        load(kWindowScene);
        // Positions 5 and 6 would name the window whose child covers the
        // point; the platform's hit-test must decide all the same.
        EXPECT_EQ(run({name, "123", "10", "20", "5", "30"}).out, "1\n");
        EXPECT_TRUE(recorded(R"("element":"platform")"));
        EXPECT_FALSE(recorded(R"("element":"inside")"));
    }
}

TEST_F(Subcommands, TrustedExitsZeroEitherWay) {
    load("{}");
    EXPECT_EQ(run({"trusted"}).out, "1\n");
    load(R"({"trusted": false})");
    const Outcome untrusted = run({"trusted", "x"});
    EXPECT_EQ(untrusted.out, "0\n");
    EXPECT_EQ(untrusted.status, 0);
}

TEST_F(Subcommands, CursorPrintsThePointerTruncated) {
    const std::pair<std::string, std::string> cases[] = {
        {R"({"x": 512.7, "y": 384.2})", "512,384\n"},
        {R"({"x": -0.5, "y": 10})", "0,10\n"},
        {R"({"x": -1279.5, "y": 3})", "-1279,3\n"},
        {R"({"x": 0, "y": -0.99})", "0,0\n"},
        {R"({"x": 1e19, "y": -1e19})", "9223372036854775807,-9223372036854775808\n"},
        {"null", "0,0\n"},
    };
    for (const auto& [pointer, line] : cases) {
        SCOPED_TRACE(pointer);
        load(R"({"pointer": )" + pointer + "}");
        const Outcome outcome = run({"cursor", "ignored"});
        EXPECT_EQ(outcome.out, line);
        EXPECT_EQ(outcome.status, 0);
    }
    load(R"({"pointer": {"x": 5, "y": 6}})");
    sim::failEventCreation(0);
    EXPECT_EQ(run({"cursor"}).out, "0,0\n");
}

TEST(TruncateToInt64, Table) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    const std::pair<double, int64_t> cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {512.7, 512},
        {-0.5, 0},
        {-1279.5, -1279},
        {9007199254740993.0, 9007199254740992},
        {9223372036854774784.0, 9223372036854774784},  // largest double below 2^63
        {9223372036854775808.0, kMax},                 // 2^63
        {-9223372036854775808.0, kMin},                // -2^63 is itself in range
        {-9223372036854777856.0, kMin},                // next double below -2^63
        {1e300, kMax},
        {-1e300, kMin},
        {kInf, kMax},
        {-kInf, kMin},
        {std::nan(""), 0},
        {-std::nan(""), 0},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(truncateToInt64(value), expected) << value;
    }
}

}  // namespace
}  // namespace drovane
