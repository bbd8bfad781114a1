// The tree dump over a simulated application of 1660 elements (10 windows,
// 150 groups, 1500 buttons), with the default budget of 1500 records.
//
// Reported per record: platform round trips (queries_per_record; the
// definition allows nine), single attribute reads, and time. The sim's own
// share of the time is measured apart (BM_SimReadsOfTheWalk: the same
// batches read directly), so the tool's cost is the difference; the JSON
// writer is measured alone as well.
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "ax/json_writer.h"
#include "ax/node.h"
#include "ax/tree.h"
#include "platform/sim/sim.h"

namespace drovane {
namespace {

constexpr int32_t kPid = 812;
constexpr int kWindows = 10;
constexpr int kGroupsPerWindow = 15;
constexpr int kButtonsPerGroup = 10;

std::string sceneText() {
    using nlohmann::ordered_json;
    ordered_json elements = ordered_json::object();
    ordered_json windows = ordered_json::array();
    for (int w = 0; w < kWindows; ++w) {
        const std::string window = "w" + std::to_string(w);
        ordered_json groups = ordered_json::array();
        for (int g = 0; g < kGroupsPerWindow; ++g) {
            const std::string group = window + "g" + std::to_string(g);
            ordered_json buttons = ordered_json::array();
            for (int b = 0; b < kButtonsPerGroup; ++b) {
                const std::string button = group + "b" + std::to_string(b);
                buttons.push_back({{"element", button}});
                ordered_json attributes = {{"AXRole", "AXButton"},
                                           {"AXPosition", {{"point", {10.5 * b, 30.0 * g + 0.25}}}},
                                           {"AXSize", {{"size", {80, 24}}}},
                                           {"AXParent", {{"element", group}}}};
                // Labels found at each of the four places, and none.
                switch (b % 5) {
                    case 0: attributes["AXTitle"] = "Button " + button; break;
                    case 1: attributes["AXTitle"] = ""; attributes["AXDescription"] = "Close"; break;
                    case 2: attributes["AXValue"] = "on"; break;
                    case 3: attributes["AXFilename"] = "report-" + button + ".pdf"; break;
                    default: attributes["AXValue"] = 1; break;
                }
                elements[button] = {{"attributes", attributes},
                                    {"actions", {{"AXPress", 0}, {"AXShowMenu", 0}}}};
            }
            groups.push_back({{"element", group}});
            elements[group] = {{"attributes",
                                {{"AXRole", "AXGroup"},
                                 {"AXPosition", {{"point", {0, 30 * g}}}},
                                 {"AXSize", {{"size", {900, 30}}}},
                                 {"AXChildren", buttons}}}};
        }
        windows.push_back({{"element", window}});
        elements[window] = {{"attributes",
                             {{"AXRole", "AXWindow"},
                              {"AXTitle", "Document " + std::to_string(w)},
                              {"AXPosition", {{"point", {20 * w, 25}}}},
                              {"AXSize", {{"size", {1200, 800}}}},
                              {"AXChildren", groups}}},
                            {"actions", {{"AXRaise", 0}}}};
    }
    elements["app"] = {{"attributes", {{"AXRole", "AXApplication"}, {"AXChildren", windows}}}};
    return ordered_json{{"apps", {{{"pid", kPid}, {"element", "app"}}}}, {"elements", elements}}
        .dump();
}

void loadScene(benchmark::State& state) {
    std::string why;
    if (!sim::load(sceneText(), &why)) state.SkipWithError(why.c_str());
}

void perRecord(benchmark::State& state, size_t records) {
    state.counters["records"] = static_cast<double>(records);
    state.counters["time_per_record"] = benchmark::Counter(
        static_cast<double>(records), benchmark::Counter::kIsIterationInvariantRate |
                                          benchmark::Counter::kInvert);
}

void BM_AxTree(benchmark::State& state) {
    loadScene(state);
    size_t bytes = 0;
    sim::clearCounters();
    for (auto _ : state) {
        std::string text = axTreeJson(kPid);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    const size_t records = std::min<size_t>(kDefaultMaxNodes, kWindows * kGroupsPerWindow *
                                                                  (kButtonsPerGroup + 1) + kWindows);
    const double total = static_cast<double>(records) * static_cast<double>(state.iterations());
    state.counters["queries_per_record"] = static_cast<double>(sim::queries()) / total;
    state.counters["reads_per_record"] = static_cast<double>(sim::reads()) / total;
    state.counters["bytes"] = static_cast<double>(bytes);
    perRecord(state, records);
}
BENCHMARK(BM_AxTree)->Unit(benchmark::kMicrosecond);

// The walk without the JSON.
void BM_AxTreeRecords(benchmark::State& state) {
    loadScene(state);
    size_t records = 0;
    for (auto _ : state) {
        std::vector<NodeRecord> out = axTreeRecords(kPid);
        records = out.size();
        benchmark::DoNotOptimize(out);
    }
    perRecord(state, records);
}
BENCHMARK(BM_AxTreeRecords)->Unit(benchmark::kMicrosecond);

// The batches the walk sends, level by level, gathered once: reading them
// directly, with nothing derived from the reads, is the sim's share of a
// dump.
struct WalkBatches {
    ElementRef application;
    std::vector<std::vector<ElementRef>> batches;
    size_t records = 0;
};

constexpr std::string_view kChildren[] = {"AXChildren"};

WalkBatches walkBatches() {
    WalkBatches walk;
    walk.application = platform::axApplication(kPid);
    std::vector<std::vector<ElementRef>> levels;
    levels.push_back(axChildren(walk.application));
    while (true) {
        std::vector<ElementRef> next;
        for (const ElementRef& element : levels.back()) {
            for (ElementRef& child : axChildren(element)) next.push_back(std::move(child));
        }
        if (next.empty()) break;
        levels.push_back(std::move(next));
    }
    size_t budget = kDefaultMaxNodes;
    for (std::vector<ElementRef>& level : levels) {
        if (level.size() > budget) level.resize(budget);
        budget -= level.size();
        walk.records += level.size();
        walk.batches.push_back(std::move(level));
        if (budget == 0) break;
    }
    return walk;
}

void readWalk(const WalkBatches& walk) {
    static const std::vector<std::string_view> withChildren = [] {
        std::vector<std::string_view> names(std::begin(kNodeAttributes), std::end(kNodeAttributes));
        names.push_back("AXChildren");
        return names;
    }();
    const ElementRef first[] = {walk.application};
    Reads top = readMany(first, kChildren);
    benchmark::DoNotOptimize(top);
    for (size_t b = 0; b < walk.batches.size(); ++b) {
        // The batch that fills the budget does not ask for children.
        const bool last = b + 1 == walk.batches.size();
        Reads reads = readMany(walk.batches[b],
                               last ? std::span<const std::string_view>(kNodeAttributes)
                                    : std::span<const std::string_view>(withChildren));
        benchmark::DoNotOptimize(reads);
    }
}

void BM_SimReadsOfTheWalk(benchmark::State& state) {
    loadScene(state);
    const WalkBatches walk = walkBatches();
    for (auto _ : state) readWalk(walk);
    perRecord(state, walk.records);
}
BENCHMARK(BM_SimReadsOfTheWalk)->Unit(benchmark::kMicrosecond);

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The tool's own cost per record: a whole dump minus the sim's reads of the
// same batches, the two taken in turn within each iteration so that a busy
// machine slows both alike.
void BM_ToolCostPerRecord(benchmark::State& state) {
    loadScene(state);
    const WalkBatches walk = walkBatches();
    double dumpSeconds = 0;
    double simSeconds = 0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        std::string text = axTreeJson(kPid);
        benchmark::DoNotOptimize(text);
        const double t1 = threadSeconds();
        readWalk(walk);
        const double t2 = threadSeconds();
        dumpSeconds += t1 - t0;
        simSeconds += t2 - t1;
    }
    const double records = static_cast<double>(walk.records) * static_cast<double>(state.iterations());
    state.counters["dump_us_per_record"] = dumpSeconds / records * 1e6;
    state.counters["sim_us_per_record"] = simSeconds / records * 1e6;
    state.counters["tool_us_per_record"] = (dumpSeconds - simSeconds) / records * 1e6;
}
BENCHMARK(BM_ToolCostPerRecord)->Unit(benchmark::kMicrosecond);

// The JSON writer alone, over the records of one dump.
void BM_WriteNodes(benchmark::State& state) {
    loadScene(state);
    const std::vector<NodeRecord> records = axTreeRecords(kPid);
    for (auto _ : state) {
        std::optional<std::string> text = writeNodes(records);
        benchmark::DoNotOptimize(text);
    }
    perRecord(state, records.size());
}
BENCHMARK(BM_WriteNodes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace drovane

BENCHMARK_MAIN();
