// A whole input stream through the command loop, read from a file
// descriptor as the tool reads its standard input, over a small desktop.
// An input that starts with a NUL byte is expanded into a long stream
// (streamOf).
//
// Checked: the loop ends with status 0; standard output holds only "0" and
// "1" lines, exactly one for each line that decodes to an accessibility
// command (counted here with the decoder itself over lines split by a plain
// reading of the line rules); every reference is released; the desktop's
// record stays JSON.
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

#include "command/decode.h"
#include "command/loop.h"
#include "command/utf8.h"
#include "support.h"

namespace drovane::fuzz {
namespace {

// Lines end at a line feed, which goes with a carriage return before it; a
// last line without a line feed counts; empty lines are skipped.
size_t expectedReplies(std::string_view input) {
    size_t replies = 0;
    while (!input.empty()) {
        const size_t lf = input.find('\n');
        std::string_view line = input.substr(0, lf);
        input.remove_prefix(lf == std::string_view::npos ? input.size() : lf + 1);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) continue;
        const std::string text = isValidUtf8(line) ? std::string(line) : replaceInvalidUtf8(line);
        const auto cmd = decodeCmd(text);
        if (cmd && isAccessibilityKind(cmd->kind)) ++replies;
    }
    return replies;
}

// An input that starts with a NUL byte stands for a long stream, so that
// lines cross the reads of the line reader (64 KiB) without seeds of that
// size: NUL, a count k, a part, NUL, a tail give the part repeated up to at
// least k * 512 bytes, then the tail. The part is repeated at most 4096
// times: a stream of a million tiny lines only measures how slow the
// sanitizers make the decoder (linear, and fast without them).
std::string_view streamOf(std::string_view input, std::string& storage) {
    if (input.size() < 2 || input[0] != '\0') return input;
    const size_t length = static_cast<size_t>(static_cast<unsigned char>(input[1])) * 512;
    input.remove_prefix(2);
    const size_t end = input.find('\0');
    const std::string_view part = input.substr(0, end);
    const std::string_view tail =
        end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    storage.clear();
    if (!part.empty()) {
        for (size_t repeats = 0; storage.size() < length && repeats < 4096; ++repeats) {
            storage.append(part);
        }
    }
    storage.append(tail);
    return storage;
}

int inputFile() {
    static const int file = ::memfd_create("fuzz-stdin", MFD_CLOEXEC);
    require(file >= 0, "memfd_create");
    return file;
}

}  // namespace
}  // namespace drovane::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    drovane::fuzz::startTool();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace drovane;
    using namespace drovane::fuzz;
    static std::string storage;
    const std::string_view input =
        streamOf(std::string_view(reinterpret_cast<const char*>(data), size), storage);

    const int in = inputFile();
    require(::ftruncate(in, 0) == 0, "empty the input file");
    size_t written = 0;
    while (written < input.size()) {
        const ssize_t n = ::pwrite(in, input.data() + written, input.size() - written,
                                   static_cast<off_t>(written));
        require(n > 0, "write the input file");
        written += static_cast<size_t>(n);
    }
    require(::lseek(in, 0, SEEK_SET) == 0, "rewind the input file");

    useDesktopScene();
    const Balance before = balanceNow();
    int status = -1;
    const std::string out = captureStdout([&status, in] { status = runLoop(in); });
    requireBalanced(before, "runLoop");
    require(status == 0, "the loop ended with a status other than 0");

    size_t replies = 0;
    for (size_t at = 0; at < out.size(); at += 2) {
        require(out.size() - at >= 2 && (out[at] == '0' || out[at] == '1') && out[at + 1] == '\n',
                "standard output holds something other than reply lines");
        ++replies;
    }
    require(replies == expectedReplies(input), "replies do not pair with accessibility commands");
    requireRecordIsJson();
    return 0;
}
