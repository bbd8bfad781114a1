// Positional arguments of the one-shot subcommands.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace drovane {

// A process identifier: an optional "+" or "-" and ASCII digits only, within
// the signed 32-bit range; nothing otherwise.
std::optional<int32_t> parsePid(const std::string& text);

// A coordinate by the C library's strtod rule in the C locale, whatever the
// locale of the environment: decimal or hexadecimal, optional sign and
// exponent, the words for infinity and not-a-number. The whole text must be
// consumed, and leading white space is refused. A value beyond the range of
// a double reads as infinity of its sign.
std::optional<double> parseCoordinate(const std::string& text);

// The argument at `position`, or the empty text when there is none.
const std::string& argumentAt(std::span<const std::string> args, size_t position);

}  // namespace drovane
