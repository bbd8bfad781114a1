// Running a program with its standard input, output and error on pipes, for
// tests (and anything else) that drive the real binaries the way a host
// does: write a command, read its reply while the program keeps running.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace drovane {

using Environment = std::vector<std::pair<std::string, std::string>>;

struct ProcessResult {
    int exitStatus = -1;  // -1 when the program did not exit normally
    int signal = 0;       // the signal that ended it, if one did
    bool timedOut = false;
    std::string out;      // standard output not already taken by readLine
    std::string err;      // all of standard error
    long maxRssKb = 0;    // peak resident memory of the program
};

// A running program. Move-only; a program still running when its holder
// goes is killed and reaped, so a failing test leaves nothing behind.
struct PipeProcess {
    pid_t pid = -1;
    int in = -1;   // our end of its standard input (non-blocking)
    int out = -1;  // our end of its standard output
    int err = -1;  // our end of its standard error
    std::string outBuffer;  // output read but not yet handed out
    std::string errBuffer;

    PipeProcess() = default;
    PipeProcess(PipeProcess&& other) noexcept;
    PipeProcess& operator=(PipeProcess&& other) noexcept;
    PipeProcess(const PipeProcess&) = delete;
    PipeProcess& operator=(const PipeProcess&) = delete;
    ~PipeProcess();
};

// Starts `path` with the arguments after argv[0] and the current
// environment plus `environment` (which overrides). pid is -1 on failure.
// When DROVANE_TEST_WRAPPER is set, its words (split at spaces) start the
// command line and `path` runs under them, e.g. under a memory checker.
PipeProcess startProcess(const std::string& path, const std::vector<std::string>& args = {},
                         const Environment& environment = {});

// Writes all of `bytes` to the program's input, collecting its output
// meanwhile so that neither side can block the other. False when the
// program stopped reading.
bool writeInput(PipeProcess& process, std::string_view bytes);

// Closes the program's input: it sees the end of input.
void closeInput(PipeProcess& process);

// Closes our end of its output, as a host that stops listening does.
void closeOutput(PipeProcess& process);

// The next line of output without its line feed, waiting at most
// `timeout`; nothing on time-out or when the output ended first.
std::optional<std::string> readLine(PipeProcess& process, std::chrono::milliseconds timeout);

// Closes the input, reads both outputs to their end and waits for the
// program, killing it after `timeout`.
ProcessResult finishProcess(PipeProcess& process,
                            std::chrono::milliseconds timeout = std::chrono::seconds(60));

// The whole run in one call: start, write `input`, finish.
ProcessResult runProcess(const std::string& path, const std::vector<std::string>& args,
                         std::string_view input, const Environment& environment = {},
                         std::chrono::milliseconds timeout = std::chrono::seconds(60));

}  // namespace drovane
