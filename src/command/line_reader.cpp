// Reading standard input line by line, lines of any length included.
#include "command/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace drovane {

namespace {

// Moves the unread bytes to the front and makes room for one more read,
// growing (geometrically, for long lines) or giving back a buffer that a
// long line left behind.
void makeRoom(LineReader& r) {
    const size_t unread = r.end - r.start;
    if (r.buffer.size() > kKeptBuffer && unread + kReadChunk <= 2 * kReadChunk) {
        std::vector<char> fresh(2 * kReadChunk);
        std::memcpy(fresh.data(), r.buffer.data() + r.start, unread);
        r.buffer.swap(fresh);
    } else if (r.start > 0) {
        std::memmove(r.buffer.data(), r.buffer.data() + r.start, unread);
    }
    r.start = 0;
    r.end = unread;
    if (r.buffer.size() - r.end < kReadChunk) {
        r.buffer.resize(std::max(2 * r.buffer.size(), r.end + kReadChunk));
    }
}

void fill(LineReader& r) {
    makeRoom(r);
    for (;;) {
        const ssize_t n = ::read(r.fd, r.buffer.data() + r.end, r.buffer.size() - r.end);
        if (n > 0) {
            r.end += static_cast<size_t>(n);
            return;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A host may hand over a non-blocking descriptor: wait for input.
            pollfd p{r.fd, POLLIN, 0};
            if (::poll(&p, 1, -1) >= 0 || errno == EINTR) continue;
        }
        r.atEnd = true;
        return;
    }
}

}  // namespace

bool nextLine(LineReader& r, std::string_view& line) {
    for (;;) {
        const char* base = r.buffer.data();
        const size_t from = r.start + r.scanned;
        const void* lf = r.end > from ? std::memchr(base + from, '\n', r.end - from) : nullptr;
        if (lf != nullptr) {
            const size_t at = static_cast<size_t>(static_cast<const char*>(lf) - base);
            size_t length = at - r.start;
            if (length > 0 && base[at - 1] == '\r') --length;
            line = std::string_view(base + r.start, length);
            r.start = at + 1;
            r.scanned = 0;
            return true;
        }
        r.scanned = r.end - r.start;
        if (r.atEnd) {
            if (r.start == r.end) return false;
            line = std::string_view(base + r.start, r.end - r.start);
            r.start = r.end;
            r.scanned = 0;
            return true;
        }
        fill(r);
    }
}

}  // namespace drovane
