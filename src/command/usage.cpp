// The help and version texts.
#include "command/usage.h"

#include "platform/output.h"

#ifndef DROVANE_VERSION
#error "DROVANE_VERSION comes from the project's version in CMake"
#endif

namespace drovane {

namespace {

constexpr size_t kFirstArgument = 1;

constexpr std::string_view kDrovaneAbout =
    "Operates other applications for a desktop host that starts it as a child\n"
    "process: synthetic pointer and keyboard input, and the accessibility\n"
    "interface (press, open, scroll, type, raise, dump, probe).";

// What both programs share: the command loop and the subcommands.
constexpr std::string_view kSharedSections =
    "Without a subcommand (or with a first argument that names none), it reads\n"
    "one JSON command per line on standard input until the input ends; each\n"
    "accessibility command answers 1 or 0 on a line of its own.\n"
    "\n"
    "Subcommands (print one result and exit):\n"
    "  windows                          the on-screen windows, as JSON\n"
    "  axtree PID                       an application's accessibility tree, as JSON\n"
    "  axprobe PID X Y [WINX [WINY]]    the element chain under a point, as JSON\n"
    "  raise PID X Y                    raise the window at (X, Y)\n"
    "  axclick|axdouble|axmenu PID X Y  press, open or show the menu under a point\n"
    "  trusted                          1 when the accessibility permission is held\n"
    "  cursor                           the pointer position, e.g. 512,384\n"
    "raise and axclick, axdouble, axmenu print 1 and exit 0 when they took effect,\n"
    "0 and exit 1 when not.\n"
    "\n"
    "As the first argument only:\n"
    "  -h, --help                       this text\n"
    "  --version                        the version";

}  // namespace

const ToolIdentity& drovaneIdentity() {
    static const ToolIdentity identity{.name = "drovane", .about = kDrovaneAbout, .more = ""};
    return identity;
}

InformationRequest informationRequestOf(std::span<const std::string> args) {
    if (args.size() <= kFirstArgument) return InformationRequest::none;
    const std::string& first = args[kFirstArgument];
    if (first == "--help" || first == "-h") return InformationRequest::help;
    if (first == "--version") return InformationRequest::version;
    return InformationRequest::none;
}

std::string usageText(const ToolIdentity& identity) {
    std::string text = "Usage: " + std::string(identity.name) + " [SUBCOMMAND [ARGUMENTS]]\n";
    text += identity.about;
    text += "\n\n";
    text += kSharedSections;
    if (!identity.more.empty()) {
        text += "\n\n";
        text += identity.more;
    }
    text += "\n\nSee " + std::string(identity.name) + "(1) and the protocol document installed with it.";
    return text;
}

std::string versionLine(const ToolIdentity& identity) {
    return std::string(identity.name) + " " DROVANE_VERSION;
}

std::optional<int> answerInformationRequest(std::span<const std::string> args,
                                            const ToolIdentity& identity) {
    switch (informationRequestOf(args)) {
        case InformationRequest::help:
            printLine(usageText(identity));
            return 0;
        case InformationRequest::version:
            printLine(versionLine(identity));
            return 0;
        case InformationRequest::none:
            break;
    }
    return std::nullopt;
}

}  // namespace drovane
