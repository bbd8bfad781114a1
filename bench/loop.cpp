// Cost of one command line inside the tool: UTF-8 check, decoding and
// dispatch over the simulated desktop (pauses are recorded, not slept).
// Replies are not written, so no system call is measured.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "command/decode.h"
#include "command/dispatch.h"
#include "command/utf8.h"
#include "input/key_codes.h"
#include "platform/sim/sim.h"

namespace {

constexpr const char* kScene = R"({
  "apps": [{"pid": 812, "element": "app",
            "hitTest": [{"rect": [0, 0, 1000, 1000], "element": "button"}]}],
  "elements": {
    "app": {"attributes": {"AXRole": "AXApplication"}},
    "button": {"attributes": {"AXRole": "AXButton", "AXParent": {"element": "app"}},
               "actions": {"AXPress": 0}}
  }
})";

struct Line {
    const char* name;
    std::string text;
};

const std::vector<Line>& lines() {
    static const std::vector<Line> all = {
        {"move", R"({"kind":"move","x":300,"y":200})"},
        {"click", R"({"kind":"click","x":300,"y":200,"pid":812})"},
        {"doubleclick", R"({"kind":"doubleclick","x":300.5,"y":200.25})"},
        {"scroll", R"({"kind":"scroll","x":300,"y":200,"wheel":-3})"},
        {"key", R"({"kind":"key","name":"return","mods":["cmd","shift"]})"},
        {"text5", R"({"kind":"text","value":"hello","pid":812})"},
        {"axclick", R"({"kind":"axclick","pid":812,"x":300,"y":200})"},
        {"axclick_miss", R"({"kind":"axclick","pid":99,"x":300,"y":200})"},
        {"malformed", R"({"kind":"click","x":"300"})"},
        {"unknown_kind", R"({"kind":"nothing","x":1,"y":2,"extra":[1,2,{"a":3}]})"},
    };
    return all;
}

// The loop's work for one line, without the reply's write.
bool runOne(const std::string& text) {
    std::string_view line = text;
    std::string repaired;
    if (!drovane::isValidUtf8(line)) {
        repaired = drovane::replaceInvalidUtf8(line);
        line = repaired;
    }
    const std::optional<drovane::Cmd> cmd = drovane::decodeCmd(line);
    if (!cmd) return false;
    return drovane::dispatch(*cmd).value_or(false);
}

void setUp(bool keepRecord) {
    drovane::buildKeyCodes();
    drovane::sim::load(kScene);
    drovane::sim::keepRecord(keepRecord);
}

void BM_Line(benchmark::State& state) {
    const Line& line = lines()[static_cast<size_t>(state.range(0))];
    const bool keepRecord = state.range(1) != 0;
    setUp(keepRecord);
    state.SetLabel(std::string(line.name) + (keepRecord ? " recorded" : ""));
    size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(runOne(line.text));
        if (keepRecord && ++n % 1024 == 0) drovane::sim::clearRecord();
    }
    drovane::sim::keepRecord(false);
}
BENCHMARK(BM_Line)->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {0, 1}});

// A typical mix, one line after another, as a host sends them.
void BM_Mix(benchmark::State& state) {
    setUp(false);
    for (auto _ : state) {
        for (const Line& line : lines()) benchmark::DoNotOptimize(runOne(line.text));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines().size()));
}
BENCHMARK(BM_Mix);

// Hostile lines must cost time linear in their length.
void BM_DeepNesting(benchmark::State& state) {
    setUp(false);
    const auto depth = static_cast<size_t>(state.range(0));
    const std::string line = R"({"kind":"axclick","junk":)" + std::string(depth, '[') +
                             std::string(depth, ']') + "}";
    for (auto _ : state) benchmark::DoNotOptimize(runOne(line));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_DeepNesting)->RangeMultiplier(8)->Range(1 << 10, 1 << 22)->Complexity(benchmark::oN);

void BM_LongString(benchmark::State& state) {
    setUp(false);
    const std::string line = R"({"kind":"nothing","value":")" +
                             std::string(static_cast<size_t>(state.range(0)), 'v') + "\"}";
    for (auto _ : state) benchmark::DoNotOptimize(runOne(line));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_LongString)->RangeMultiplier(8)->Range(1 << 10, 1 << 24)->Complexity(benchmark::oN);

void BM_InvalidUtf8(benchmark::State& state) {
    setUp(false);
    std::string line = R"({"kind":"nothing","value":")";
    for (int i = 0; i < 1000; ++i) line += "ab\xC3(\xE2\x82";
    line += "\"}";
    for (auto _ : state) benchmark::DoNotOptimize(runOne(line));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_InvalidUtf8);

}  // namespace

BENCHMARK_MAIN();
