// Times commands started one after another in turn, so a busy machine
// slows them all alike: the one-shot benchmark's stopwatch, which adds no
// shell of its own to the figures.
//
//   time_interleaved RUNS COMMAND [ARGS...] [--- COMMAND [ARGS...]]...
//
// Each command is started RUNS times with posix_spawn (input and output on
// /dev/null) and waited for. One line per command, in the order given:
// median and mean wall time in microseconds, the runs that did not exit
// with status 0, and the command.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <numeric>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Command {
    std::vector<char*> argv;  // null-terminated
    std::vector<double> micros;
    int failures = 0;
};

// Wall time of one run in microseconds; negative when it did not exit with 0.
double runOnce(Command& command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned =
        posix_spawnp(&pid, command.argv[0], &actions, nullptr, command.argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    const auto t1 = std::chrono::steady_clock::now();
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const double micros = std::chrono::duration<double, std::micro>(t1 - t0).count();
    return ok ? micros : -micros;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: time_interleaved RUNS COMMAND [ARGS...] [--- COMMAND...]...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<Command> commands(1);
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "---") {
            commands.emplace_back();
            continue;
        }
        commands.back().argv.push_back(argv[i]);
    }
    for (Command& command : commands) {
        if (command.argv.empty()) {
            std::fprintf(stderr, "time_interleaved: an empty command\n");
            return 2;
        }
        command.argv.push_back(nullptr);
    }
    for (int r = 0; r < runs; ++r) {
        for (Command& command : commands) {
            const double micros = runOnce(command);
            if (micros < 0) ++command.failures;
            command.micros.push_back(micros < 0 ? -micros : micros);
        }
    }
    for (const Command& command : commands) {
        const double mean = std::accumulate(command.micros.begin(), command.micros.end(), 0.0) /
                            static_cast<double>(command.micros.size());
        std::printf("%.1f %.1f %d", median(command.micros), mean, command.failures);
        for (char* const* arg = command.argv.data(); *arg; ++arg) std::printf(" %s", *arg);
        std::printf("\n");
    }
    return 0;
}
