// One command line of the command loop, as decoded from its JSON object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace drovane {

// Absent fields stay absent here: the loop applies the defaults, so a
// command can tell "x": 0 from no "x" at all.
struct Cmd {
    std::string kind;
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> toX;
    std::optional<double> toY;
    std::optional<double> wheel;
    std::optional<std::string> value;
    std::optional<std::string> name;
    std::optional<std::vector<std::string>> mods;
    std::optional<int32_t> pid;
    std::optional<double> winX;
    std::optional<double> winY;

    bool operator==(const Cmd&) const = default;
};

}  // namespace drovane
