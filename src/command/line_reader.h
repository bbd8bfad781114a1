// Splitting standard input into lines, straight from the file descriptor in
// large reads.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace drovane {

inline constexpr size_t kReadChunk = 64 * 1024;
// After a line longer than this the buffer is given back, so one huge
// command does not keep its memory for the rest of the run.
inline constexpr size_t kKeptBuffer = 1024 * 1024;

struct LineReader {
    int fd = 0;
    std::vector<char> buffer;  // unread bytes are [start, end)
    size_t start = 0;
    size_t end = 0;
    size_t scanned = 0;  // bytes after start already known to hold no line feed
    bool atEnd = false;
};

// The next line, without its line feed or carriage return and line feed; a
// last line that ends without a line feed counts too. False at the end of
// input (a read error counts as the end). The view stays valid until the
// next call.
bool nextLine(LineReader& reader, std::string_view& line);

}  // namespace drovane
