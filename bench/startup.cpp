// Start-up to exit of `drovane trusted` against /usr/bin/true (there on
// Linux and macOS), each started with posix_spawn and waited for, output to
// /dev/null. The ratio is taken from
// runs in turn within one benchmark, so a busy machine slows both alike.
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

const std::string kTool = DROVANE_BIN;
const std::string kTrue = "/usr/bin/true";

// Runs the program to its end; false if it could not be started or did not
// exit with status `expected`.
bool runOnce(const std::string& path, const std::vector<std::string>& args, int expected) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == expected;
}

void BM_StartTrue(benchmark::State& state) {
    for (auto _ : state) {
        if (!runOnce(kTrue, {}, 0)) state.SkipWithError("/usr/bin/true did not run");
    }
}
BENCHMARK(BM_StartTrue)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StartDrovaneTrusted(benchmark::State& state) {
    for (auto _ : state) {
        if (!runOnce(kTool, {"trusted"}, 0)) state.SkipWithError("drovane trusted did not run");
    }
}
BENCHMARK(BM_StartDrovaneTrusted)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Both in turn; the counters give each one's mean wall time and the ratio.
void BM_StartupRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::duration tool{};
    Clock::duration baseline{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!runOnce(kTrue, {}, 0)) state.SkipWithError("/usr/bin/true did not run");
        const auto t1 = Clock::now();
        if (!runOnce(kTool, {"trusted"}, 0)) state.SkipWithError("drovane trusted did not run");
        const auto t2 = Clock::now();
        baseline += t1 - t0;
        tool += t2 - t1;
    }
    const auto micros = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["true_us"] = micros(baseline);
    state.counters["drovane_us"] = micros(tool);
    state.counters["ratio"] = micros(tool) / micros(baseline);
}
BENCHMARK(BM_StartupRatio)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
