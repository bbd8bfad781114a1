#include "pipe_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace drovane {

namespace {

using Clock = std::chrono::steady_clock;

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Reads what is available on fd into `to`; closes fd at its end.
void drain(int& fd, std::string& to) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            to.append(buffer, static_cast<size_t>(n));
            if (static_cast<size_t>(n) < sizeof buffer) return;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        closeFd(fd);  // end of output, or an error
        return;
    }
}

int remainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// Waits until one of the open descriptors is ready (input for writing, the
// outputs for reading) and serves the outputs. Returns false on time-out.
// *writable tells whether input may be written now.
bool pump(PipeProcess& p, bool wantWrite, int timeoutMs, bool* writable) {
    pollfd fds[3];
    nfds_t count = 0;
    int inIndex = -1, outIndex = -1, errIndex = -1;
    if (wantWrite && p.in >= 0) {
        inIndex = static_cast<int>(count);
        fds[count++] = {p.in, POLLOUT, 0};
    }
    if (p.out >= 0) {
        outIndex = static_cast<int>(count);
        fds[count++] = {p.out, POLLIN, 0};
    }
    if (p.err >= 0) {
        errIndex = static_cast<int>(count);
        fds[count++] = {p.err, POLLIN, 0};
    }
    if (writable) *writable = false;
    if (count == 0) return true;
    int ready;
    do {
        ready = ::poll(fds, count, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return false;
    if (outIndex >= 0 && fds[outIndex].revents != 0) drain(p.out, p.outBuffer);
    if (errIndex >= 0 && fds[errIndex].revents != 0) drain(p.err, p.errBuffer);
    if (inIndex >= 0 && fds[inIndex].revents != 0 && writable) *writable = true;
    return true;
}

}  // namespace

PipeProcess::PipeProcess(PipeProcess&& other) noexcept
    : pid(std::exchange(other.pid, -1)),
      in(std::exchange(other.in, -1)),
      out(std::exchange(other.out, -1)),
      err(std::exchange(other.err, -1)),
      outBuffer(std::move(other.outBuffer)),
      errBuffer(std::move(other.errBuffer)) {}

PipeProcess& PipeProcess::operator=(PipeProcess&& other) noexcept {
    if (this != &other) {
        PipeProcess old(std::move(*this));  // ends the program held so far
        pid = std::exchange(other.pid, -1);
        in = std::exchange(other.in, -1);
        out = std::exchange(other.out, -1);
        err = std::exchange(other.err, -1);
        outBuffer = std::move(other.outBuffer);
        errBuffer = std::move(other.errBuffer);
    }
    return *this;
}

PipeProcess::~PipeProcess() {
    closeFd(in);
    closeFd(out);
    closeFd(err);
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        int status;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
    }
}

PipeProcess startProcess(const std::string& path, const std::vector<std::string>& args,
                         const Environment& environment) {
    PipeProcess p;
    int inPipe[2], outPipe[2], errPipe[2];
    if (::pipe2(inPipe, O_CLOEXEC) != 0) return p;
    if (::pipe2(outPipe, O_CLOEXEC) != 0) {
        ::close(inPipe[0]);
        ::close(inPipe[1]);
        return p;
    }
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1]}) ::close(fd);
        return p;
    }

    std::vector<std::string> envText;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool overridden = false;
        for (const auto& [key, value] : environment) overridden = overridden || key == name;
        if (!overridden) envText.push_back(entry);
    }
    for (const auto& [key, value] : environment) envText.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    // A wrapper command (a memory checker, say) may run the program: its
    // words, split at spaces, go in front of the program's own command line.
    std::vector<std::string> argText;
    if (const char* wrapper = std::getenv("DROVANE_TEST_WRAPPER")) {
        std::istringstream words(wrapper);
        for (std::string word; words >> word;) argText.push_back(word);
    }
    const std::string program = argText.empty() ? path : argText.front();
    argText.push_back(path);
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the child's copies; the originals close.
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    pid_t pid = -1;
    const int spawned =
        ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(inPipe[0]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (spawned != 0) {
        for (int fd : {inPipe[1], outPipe[0], errPipe[0]}) ::close(fd);
        return p;
    }
    p.pid = pid;
    p.in = inPipe[1];
    p.out = outPipe[0];
    p.err = errPipe[0];
    for (int fd : {p.in, p.out, p.err}) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return p;
}

bool writeInput(PipeProcess& p, std::string_view bytes) {
    // A program that closed its input must not kill the test with SIGPIPE.
    static const bool ignored = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)ignored;
    while (!bytes.empty()) {
        if (p.in < 0) return false;
        const ssize_t n = ::write(p.in, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            bool writable = false;
            pump(p, true, -1, &writable);
            continue;
        }
        return false;
    }
    return true;
}

void closeInput(PipeProcess& p) { closeFd(p.in); }

void closeOutput(PipeProcess& p) {
    closeFd(p.out);
    p.outBuffer.clear();
}

std::optional<std::string> readLine(PipeProcess& p, std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        const size_t lf = p.outBuffer.find('\n');
        if (lf != std::string::npos) {
            std::string line = p.outBuffer.substr(0, lf);
            p.outBuffer.erase(0, lf + 1);
            return line;
        }
        if (p.out < 0) return std::nullopt;
        if (!pump(p, false, remainingMs(deadline), nullptr)) return std::nullopt;
    }
}

ProcessResult finishProcess(PipeProcess& p, std::chrono::milliseconds timeout) {
    ProcessResult result;
    const Clock::time_point deadline = Clock::now() + timeout;
    closeInput(p);
    while (p.out >= 0 || p.err >= 0) {
        if (!pump(p, false, remainingMs(deadline), nullptr)) {
            result.timedOut = true;
            ::kill(p.pid, SIGKILL);
            break;
        }
    }
    closeFd(p.out);
    closeFd(p.err);
    if (p.pid > 0) {
        int status = 0;
        rusage usage{};
        while (::wait4(p.pid, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        p.pid = -1;
        if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
        result.maxRssKb = usage.ru_maxrss;
    }
    result.out = std::move(p.outBuffer);
    result.err = std::move(p.errBuffer);
    p.outBuffer.clear();
    p.errBuffer.clear();
    return result;
}

ProcessResult runProcess(const std::string& path, const std::vector<std::string>& args,
                         std::string_view input, const Environment& environment,
                         std::chrono::milliseconds timeout) {
    PipeProcess p = startProcess(path, args, environment);
    if (p.pid < 0) return {};
    writeInput(p, input);
    return finishProcess(p, timeout);
}

}  // namespace drovane
