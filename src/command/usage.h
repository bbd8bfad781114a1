// The two first arguments that ask about the program instead of running it:
// -h/--help and --version.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace drovane {

// Who the program says it is. drovane and drovane-sim are one tool over two
// desktops; each prints the shared synopsis under its own name and adds what
// only it has.
struct ToolIdentity {
    std::string_view name;   // as it calls itself, and the name of its manual page
    std::string_view about;  // what the program is, after the synopsis
    std::string_view more;   // its own sections after the shared ones; may be empty
};

// The plain tool.
const ToolIdentity& drovaneIdentity();

enum class InformationRequest { none, help, version };

// What args[1] asks for. Only the exact first argument counts, so that every
// other command line keeps its meaning (an unknown one starts the loop).
InformationRequest informationRequestOf(std::span<const std::string> args);

// The --help text, without a final line feed.
std::string usageText(const ToolIdentity& identity);

// The --version line: the name and the project's version.
std::string versionLine(const ToolIdentity& identity);

// Prints what args[1] asks for. Returns the exit status, or nothing when
// args ask for neither.
std::optional<int> answerInformationRequest(std::span<const std::string> args,
                                            const ToolIdentity& identity);

}  // namespace drovane
