// The help and version of drovane-sim.
#include "platform/sim/sim_usage.h"

#include <string_view>

namespace drovane::sim {

namespace {

constexpr std::string_view kAbout =
    "The drovane tool over a simulated desktop read from a scene file, for\n"
    "testing a host without a real desktop: same protocol, same replies, and\n"
    "a record of what the tool did to the desktop.";

constexpr std::string_view kMore =
    "Checking a scene (runs nothing):\n"
    "  drovane-sim --check-scene FILE   print the scene's warnings; exit 0 when it\n"
    "                                   is usable, 3 when not\n"
    "\n"
    "Environment:\n"
    "  DROVANE_SIM_SCENE=FILE   the scene (JSON); unset or empty: the empty desktop\n"
    "  DROVANE_SIM_RECORD=FILE  append what the tool does, one JSON object a line\n"
    "  DROVANE_SIM_TRACE=1      also record each attribute read and its result\n"
    "\n"
    "Exit status 3 when the scene or the record file cannot be used; the reason\n"
    "goes to standard error. Otherwise as drovane.";

}  // namespace

const ToolIdentity& simIdentity() {
    static const ToolIdentity identity{.name = "drovane-sim", .about = kAbout, .more = kMore};
    return identity;
}

}  // namespace drovane::sim
