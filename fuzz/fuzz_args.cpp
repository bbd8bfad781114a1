// The one-shot subcommands and the parsers of their arguments.
//
// The input is the argument list after the program path, the arguments
// separated by NUL bytes (as they can never contain one); its first byte
// picks the subcommand name, or leaves the first argument as written. For
// "cursor" the next sixteen bytes are the pointer position, two doubles.
//
// Checked: the process identifier parser agrees with strtoll under the
// documented rules (optional sign, ASCII digits only, within 32 bits); the
// coordinate parser agrees with strtod in the C locale (no leading white
// space, whole text consumed); the pointer line of "cursor" and the wheel
// conversion truncate as documented; each subcommand prints exactly one line
// of its own form with the matching exit status; references balance. The
// sanitizers catch any undefined conversion on the way.
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ax/probe.h"
#include "command/args.h"
#include "command/subcommands.h"
#include "input/pointer.h"
#include "support.h"

namespace drovane::fuzz {
namespace {

std::optional<int32_t> referencePid(const std::string& text) {
    size_t digits = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    if (digits == text.size()) return std::nullopt;
    for (size_t i = digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size() || errno == ERANGE) return std::nullopt;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// The process never changes its locale, so plain strtod reads in the C one.
std::optional<double> referenceCoordinate(const std::string& text) {
    if (text.empty() || std::strchr(" \t\n\v\f\r", text[0]) != nullptr || text[0] == '\0')
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

bool sameBits(std::optional<double> a, std::optional<double> b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || std::bit_cast<uint64_t>(*a) == std::bit_cast<uint64_t>(*b);
}

void checkParsers(const std::string& text) {
    require(parsePid(text) == referencePid(text), "parsePid disagrees with strtoll");
    require(sameBits(parseCoordinate(text), referenceCoordinate(text)),
            "parseCoordinate disagrees with strtod");
}

// The documented truncation of "cursor": toward zero, NaN as 0, beyond the
// 64-bit range the nearest end.
int64_t referenceTruncate(double v) {
    if (std::isnan(v)) return 0;
    const long double t = std::trunc(static_cast<long double>(v));
    if (t >= 9223372036854775807.0L) return std::numeric_limits<int64_t>::max();
    if (t <= -9223372036854775808.0L) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(t);
}

int32_t referenceWheel(double v) {
    if (std::isnan(v)) return 0;
    const double t = std::trunc(v);
    if (t >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (t <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(t);
}

double doubleAt(const uint8_t* bytes) {
    uint64_t bits = 0;
    std::memcpy(&bits, bytes, sizeof bits);
    return std::bit_cast<double>(bits);
}

void checkConversions(const uint8_t* data, size_t size) {
    if (size < 16) return;
    const double x = doubleAt(data);
    const double y = doubleAt(data + 8);
    require(truncateToInt64(x) == referenceTruncate(x), "truncateToInt64");
    require(truncateToInt64(y) == referenceTruncate(y), "truncateToInt64");
    require(wheelPixels(x) == referenceWheel(x), "wheelPixels");
    require(wheelPixels(y) == referenceWheel(y), "wheelPixels");
}

// "cursor" with the pointer at the two doubles of `data`, when the scene
// can carry them (JSON has finite numbers only).
void checkCursor(const uint8_t* data, size_t size) {
    if (size < 16) return;
    const double x = doubleAt(data);
    const double y = doubleAt(data + 8);
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    const nlohmann::json scene = {{"pointer", {{"x", x}, {"y", y}}}};
    loadScene(scene.dump());
    const Balance before = balanceNow();
    std::optional<int> status;
    const std::string out = captureStdout([&status] {
        const std::vector<std::string> args = {"drovane", "cursor", "1", "2"};
        status = runSubcommand(args);
    });
    requireBalanced(before, "cursor");
    require(status == 0, "cursor exit status");
    require(out == std::to_string(referenceTruncate(x)) + "," +
                       std::to_string(referenceTruncate(y)) + "\n",
            "cursor line");
}

constexpr const char* kNames[] = {"windows", "axtree",   "axprobe", "raise",  "axclick",
                                  "axdouble", "axmenu", "trusted", "cursor"};
constexpr size_t kNameCount = std::size(kNames);
constexpr size_t kCursor = 8;
static_assert(std::string_view(kNames[kCursor]) == "cursor");

bool isOneLine(const std::string& out) {
    return !out.empty() && out.back() == '\n' && out.find('\n') == out.size() - 1;
}

void checkSubcommand(const std::vector<std::string>& args) {
    useDesktopScene();
    const Balance before = balanceNow();
    std::optional<int> status;
    const std::string out = captureStdout([&] { status = runSubcommand(args); });
    requireBalanced(before, "subcommand");
    requireRecordIsJson();

    const std::string& name = args[1];
    size_t which = 0;
    while (which < kNameCount && name != kNames[which]) ++which;
    if (which == kNameCount) {
        require(!status && out.empty(), "a first argument that names no subcommand did something");
        return;
    }
    require(status.has_value(), "a subcommand left it to the loop");
    require(isOneLine(out), "a subcommand printed other than one line");
    const std::string text = out.substr(0, out.size() - 1);
    if (name == "windows" || name == "axtree" || name == "axprobe") {
        require(*status == 0, "a report ended with a status other than 0");
        const bool failure = name == "axprobe" && text == kHitTestFailed;
        require(failure || (isStrictJson(text) && text.front() == '['),
                "a report is not a JSON array");
    } else if (name == "trusted") {
        require(*status == 0 && text == "1", "trusted");
    } else if (name == "cursor") {
        require(*status == 0 && text == "512,-384", "cursor");
    } else {
        require((text == "1" && *status == 0) || (text == "0" && *status == 1),
                "an action's line and status disagree");
    }
}

}  // namespace
}  // namespace drovane::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    drovane::fuzz::startTool();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace drovane::fuzz;
    if (size == 0) return 0;

    // Every piece, and the whole input with its NUL bytes, through both parsers.
    const std::string whole(reinterpret_cast<const char*>(data), size);
    checkParsers(whole);
    std::vector<std::string> args = {"drovane"};
    const size_t pick = data[0] % (kNameCount + 1);
    if (pick < kNameCount) args.emplace_back(kNames[pick]);
    size_t start = 1;
    for (size_t i = 1; i <= size; ++i) {
        if (i == size || data[i] == '\0') {
            args.emplace_back(reinterpret_cast<const char*>(data) + start, i - start);
            checkParsers(args.back());
            start = i + 1;
        }
    }
    checkConversions(data + 1, size - 1);
    // The pointer of "cursor" comes from the input; everything else runs
    // over the fixed desktop.
    if (pick == kCursor) {
        checkCursor(data + 1, size - 1);
    } else {
        checkSubcommand(args);
    }
    return 0;
}
