// How drovane-sim introduces itself on --help and --version.
#pragma once

#include "command/usage.h"

namespace drovane::sim {

// drovane-sim: its name, and the scene, record and trace settings and the
// scene check that the plain tool does not have.
const ToolIdentity& simIdentity();

}  // namespace drovane::sim
