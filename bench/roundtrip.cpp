// The tool as a host sees it, through its pipes:
//  - round trip of one accessibility command (write a line, read the reply)
//    against a bare program that answers "0" to every line;
//  - peak memory of a long session (100k against 1M lines: it must stay
//    flat).
// Start-up is measured in startup.cpp.
#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const std::string kEchoZero = std::string(DROVANE_BENCH_TOOLS) + "/echo_zero";

struct Child {
    pid_t pid = -1;
    int in = -1;   // its standard input, ours to write
    int out = -1;  // its standard output, ours to read
};

// A pipe whose ends a spawned child does not inherit (it gets dup2'd copies).
// pipe2 would do it in one call, but macOS lacks it.
bool closeOnExecPipe(int ends[2]) {
    if (::pipe(ends) != 0) return false;
    return ::fcntl(ends[0], F_SETFD, FD_CLOEXEC) == 0 && ::fcntl(ends[1], F_SETFD, FD_CLOEXEC) == 0;
}

// Starts `argv[0]`. With `inputFile`, standard input comes from that file
// and standard output goes nowhere; otherwise both are pipes.
Child spawnChild(const std::vector<std::string>& args, const char* inputFile = nullptr) {
    Child child;
    int inPipe[2] = {-1, -1}, outPipe[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (inputFile) {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputFile, O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    } else {
        if (!closeOnExecPipe(inPipe) || !closeOnExecPipe(outPipe)) std::abort();
        posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    }
    std::vector<std::string> text = args;
    std::vector<char*> argv;
    for (std::string& a : text) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        child.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (!inputFile) {
        ::close(inPipe[0]);
        ::close(outPipe[1]);
        child.in = inPipe[1];
        child.out = outPipe[0];
    }
    return child;
}

rusage waitChild(Child& child) {
    if (child.in >= 0) ::close(child.in);
    if (child.out >= 0) ::close(child.out);
    rusage usage{};
    int status = 0;
    while (::wait4(child.pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    return usage;
}

bool roundTrip(const Child& child, const std::string& line) {
    if (::write(child.in, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        return false;
    }
    char reply[16];
    size_t got = 0;
    while (got == 0 || reply[got - 1] != '\n') {
        const ssize_t n = ::read(child.out, reply + got, sizeof reply - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// The two programs answer in turn, one line each per iteration, so that
// both see the same load of the machine; the counters give each one's mean
// round trip and their ratio.
void BM_RoundTrip(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Child baseline = spawnChild({kEchoZero});
    Child tool = spawnChild({DROVANE_BIN});
    const std::string line = R"({"kind":"axclick","pid":812,"x":300,"y":200})" "\n";
    Clock::duration baselineTime{}, toolTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool baselineOk = roundTrip(baseline, line);
        const auto t1 = Clock::now();
        const bool toolOk = roundTrip(tool, line);
        const auto t2 = Clock::now();
        if (!baselineOk || !toolOk) {
            state.SkipWithError("no reply");
            break;
        }
        baselineTime += t1 - t0;
        toolTime += t2 - t1;
    }
    waitChild(baseline);
    waitChild(tool);
    const double n = static_cast<double>(state.iterations());
    const double baselineUs = std::chrono::duration<double, std::micro>(baselineTime).count() / n;
    const double toolUs = std::chrono::duration<double, std::micro>(toolTime).count() / n;
    state.counters["echo_zero_us"] = baselineUs;
    state.counters["drovane_us"] = toolUs;
    state.counters["ratio"] = toolUs / baselineUs;
}
BENCHMARK(BM_RoundTrip)->Repetitions(5)->UseRealTime();

// Peak memory of one session of `range(0)` lines, a mix of every kind of
// line a host sends, malformed ones included.
void BM_PeakMemory(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("drovane-bench-" + std::to_string(::getpid()) + ".jsonl");
    {
        const std::vector<std::string> mix = {
            R"({"kind":"axclick","pid":812,"x":300,"y":200})",
            R"({"kind":"click","x":300,"y":200,"pid":812})",
            R"({"kind":"text","value":"hello world","pid":812})",
            R"({"kind":"key","name":"return","mods":["cmd"]})",
            R"({"kind":"drag","x":1,"y":2,"toX":30,"toY":40})",
            R"({"kind":"axtext","pid":812,"value":"abc"})",
            R"({"kind":"scroll","wheel":-3})",
            R"({"kind":"click","x":"bad"})",
            "not json at all",
            R"({"kind":"move","x":1,"y":2,"extra":[[[[1]]]]})",
        };
        std::ofstream out(file, std::ios::binary);
        for (size_t i = 0; i < count; ++i) out << mix[i % mix.size()] << '\n';
    }
    long maxRss = 0;
    for (auto _ : state) {
        Child child = spawnChild({DROVANE_BIN}, file.c_str());
        maxRss = waitChild(child).ru_maxrss;
    }
    std::filesystem::remove(file);
    state.counters["maxrss_kB"] = static_cast<double>(maxRss);
    state.counters["per_line"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_PeakMemory)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
