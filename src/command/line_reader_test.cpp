// The line reader: splits, long lines and the end of input.
#include "command/line_reader.h"

#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace drovane {
namespace {

// A file holding `bytes`, read from its start.
struct InputFile {
    FILE* file = std::tmpfile();
    explicit InputFile(const std::string& bytes) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fflush(file);
        std::rewind(file);
        ::lseek(fileno(file), 0, SEEK_SET);
    }
    ~InputFile() { std::fclose(file); }
    int fd() const { return fileno(file); }
};

std::vector<std::string> linesOf(const std::string& bytes) {
    InputFile input(bytes);
    LineReader reader;
    reader.fd = input.fd();
    std::vector<std::string> lines;
    std::string_view line;
    while (nextLine(reader, line)) lines.emplace_back(line);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, Splitting) {
    const std::vector<std::pair<std::string, Lines>> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"\n\n", {"", ""}},
        {"\r\n", {""}},
        {"a\r", {"a\r"}},           // a carriage return alone is kept
        {"a\r\r\n", {"a\r"}},       // only the one before the line feed goes
        {"a\rb\n", {"a\rb"}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        {"  \n", {"  "}},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(linesOf(bytes), expected) << testing::PrintToString(bytes);
    }
}

TEST(LineReader, LinesAcrossReadBoundaries) {
    Lines expected;
    std::string bytes;
    for (size_t i = 0; bytes.size() < 5 * kReadChunk; ++i) {
        std::string line(i * 37 % 1000, static_cast<char>('a' + i % 26));
        bytes += line + (i % 3 == 0 ? "\r\n" : "\n");
        expected.push_back(line);
    }
    EXPECT_EQ(linesOf(bytes), expected);
}

TEST(LineReader, GivesBackTheMemoryOfAHugeLine) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string huge(20 * 1024 * 1024, 'h');
    std::thread writer([&] {
        const std::string bytes = "first\n" + huge + "\r\n";
        for (size_t at = 0; at < bytes.size();) {
            const ssize_t n = ::write(fds[1], bytes.data() + at, bytes.size() - at);
            if (n <= 0) return;
            at += static_cast<size_t>(n);
        }
    });
    LineReader reader;
    reader.fd = fds[0];
    std::string_view line;
    ASSERT_TRUE(nextLine(reader, line));
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(nextLine(reader, line));
    EXPECT_EQ(line.size(), huge.size());
    EXPECT_TRUE(line == huge);
    EXPECT_GT(reader.buffer.size(), kKeptBuffer);
    writer.join();
    ASSERT_EQ(::write(fds[1], "after\n", 6), 6);
    ASSERT_TRUE(nextLine(reader, line));
    EXPECT_EQ(line, "after");
    EXPECT_LE(reader.buffer.size(), kKeptBuffer);
    ::close(fds[1]);
    EXPECT_FALSE(nextLine(reader, line));
    ::close(fds[0]);
}

TEST(LineReader, ReadsFromAPipeAsInputArrives) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    LineReader reader;
    reader.fd = fds[0];
    std::string_view line;
    ASSERT_EQ(::write(fds[1], "one\ntw", 6), 6);
    ASSERT_TRUE(nextLine(reader, line));
    EXPECT_EQ(line, "one");
    ASSERT_EQ(::write(fds[1], "o\n", 2), 2);
    ASSERT_TRUE(nextLine(reader, line));
    EXPECT_EQ(line, "two");
    ::close(fds[1]);
    EXPECT_FALSE(nextLine(reader, line));
    ::close(fds[0]);
}

}  // namespace
}  // namespace drovane
