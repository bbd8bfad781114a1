// The one instance of the loader's state.
#include "platform/linux/loader/state.h"

#include <type_traits>

namespace drovane::platform::linux_desktop {

static_assert(std::is_trivially_destructible_v<LoaderState>);

namespace {

// Initialized as a constant: no work at start, none at exit.
constinit LoaderState state;

}  // namespace

LoaderState& loaderState() { return state; }

}  // namespace drovane::platform::linux_desktop
