// Standard output, unbuffered.
#include "platform/output.h"

#include <cerrno>
#include <csignal>
#include <string>
#include <unistd.h>

namespace drovane {

namespace {

void writeAll(const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

}  // namespace

void printLine(std::string_view text) {
    // Short lines (the replies) are sent with one system call, so a host
    // never reads half a reply.
    if (text.size() < 256) {
        char buffer[257];
        text.copy(buffer, text.size());
        buffer[text.size()] = '\n';
        writeAll(buffer, text.size() + 1);
        return;
    }
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text);
    line.push_back('\n');
    writeAll(line.data(), line.size());
}

void ignoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace drovane
