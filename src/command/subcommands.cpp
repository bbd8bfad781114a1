// The one-shot subcommands: their arguments, output and exit status.
#include "command/subcommands.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "ax/actions.h"
#include "ax/probe.h"
#include "ax/raise.h"
#include "ax/tree.h"
#include "ax/windows.h"
#include "command/args.h"
#include "input/truncate.h"
#include "platform/output.h"
#include "platform/platform.h"

namespace drovane {

namespace {

// Argument positions.
constexpr size_t kName = 1;
constexpr size_t kPid = 2;
constexpr size_t kX = 3;
constexpr size_t kY = 4;
constexpr size_t kWinX = 5;
constexpr size_t kWinY = 6;

enum class Subcommand { windows, axtree, axprobe, raise, axclick, axdouble, axmenu, trusted, cursor };

constexpr std::array<std::pair<std::string_view, Subcommand>, 9> kSubcommands = {{
    {"windows", Subcommand::windows},
    {"axtree", Subcommand::axtree},
    {"axprobe", Subcommand::axprobe},
    {"raise", Subcommand::raise},
    {"axclick", Subcommand::axclick},
    {"axdouble", Subcommand::axdouble},
    {"axmenu", Subcommand::axmenu},
    {"trusted", Subcommand::trusted},
    {"cursor", Subcommand::cursor},
}};

struct Target {
    int32_t pid = 0;
    platform::Point at;
};

Target targetOf(std::span<const std::string> args) {
    return {
        .pid = parsePid(argumentAt(args, kPid)).value_or(0),
        .at = {parseCoordinate(argumentAt(args, kX)).value_or(0),
               parseCoordinate(argumentAt(args, kY)).value_or(0)},
    };
}

// A window origin coordinate exists only when its position was given; a
// missing one reads as absent, like an unparsable one.
std::optional<double> originAt(std::span<const std::string> args, size_t position) {
    if (args.size() <= position) return std::nullopt;
    return parseCoordinate(args[position]);
}

// The hit-test of these subcommands never picks a window by its origin.
constexpr std::optional<platform::Point> kNoWindow;

int reportResult(bool ok) {
    printLine(ok ? "1" : "0");
    return ok ? 0 : 1;
}

std::string pointerLine() {
    const platform::Point at = platform::pointerPosition().value_or(platform::Point{});
    return std::to_string(truncateToInt64(at.x)) + "," + std::to_string(truncateToInt64(at.y));
}

int run(Subcommand subcommand, std::span<const std::string> args) {
    switch (subcommand) {
        case Subcommand::windows:
            listWindows();
            return 0;
        case Subcommand::axtree:
            axTree(parsePid(argumentAt(args, kPid)).value_or(0), kDefaultMaxNodes);
            return 0;
        case Subcommand::axprobe: {
            const Target target = targetOf(args);
            axProbe(target.pid, target.at, windowOrigin(originAt(args, kWinX), originAt(args, kWinY)));
            return 0;
        }
        case Subcommand::raise: {
            const Target target = targetOf(args);
            return reportResult(axRaise(target.pid, target.at));
        }
        case Subcommand::axclick: {
            const Target target = targetOf(args);
            return reportResult(axClick(target.pid, target.at, kNoWindow));
        }
        case Subcommand::axdouble: {
            const Target target = targetOf(args);
            return reportResult(axDoubleClick(target.pid, target.at, kNoWindow));
        }
        case Subcommand::axmenu: {
            const Target target = targetOf(args);
            return reportResult(axShowMenu(target.pid, target.at, kNoWindow));
        }
        case Subcommand::trusted:
            printLine(platform::axIsProcessTrusted() ? "1" : "0");
            return 0;
        case Subcommand::cursor:
            printLine(pointerLine());
            return 0;
    }
    return 0;
}

}  // namespace

int64_t truncateToInt64(double value) {
    return truncateSaturating<int64_t>(value);
}

std::optional<int> runSubcommand(std::span<const std::string> args) {
    if (args.size() <= kName) return std::nullopt;
    for (const auto& [name, subcommand] : kSubcommands) {
        if (args[kName] == name) return run(subcommand, args);
    }
    return std::nullopt;
}

}  // namespace drovane
