// operationBegins / operationEnds: the accessibility side keeps what it
// learns from one to the other (atspi/session.h). The X side keeps nothing
// per operation.
#include "platform/linux/atspi/session.h"
#include "platform/platform.h"

namespace drovane::platform {

void operationBegins(ReadHint hint) { linux_desktop::beginOperation(hint); }

void operationEnds() { linux_desktop::endOperation(); }

}  // namespace drovane::platform
