// Baseline for the round-trip benchmark: answers every input line with "0"
// at once, doing nothing else. Reads and writes the way drovane does (large
// reads, one write per reply), so the difference is drovane's own work.
#include <cstring>
#include <unistd.h>

int main() {
    static char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) return 0;
        const char* at = buffer;
        const char* end = buffer + n;
        while (const void* lf = std::memchr(at, '\n', static_cast<size_t>(end - at))) {
            if (::write(STDOUT_FILENO, "0\n", 2) != 2) return 0;
            at = static_cast<const char*>(lf) + 1;
        }
    }
}
