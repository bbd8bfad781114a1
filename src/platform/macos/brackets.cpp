// The seam's brackets, which macOS needs no work for.
#include "platform/platform.h"

namespace drovane::platform {

// Every accessibility call is already a synchronous round trip of its own,
// so there is nothing to fetch ahead or to forget afterwards.
void operationBegins(ReadHint) {}
void operationEnds() {}

// Quartz keyboard events carry their characters, so a text needs no
// preparing.
void textTypingBegins(std::string_view) {}
void textTypingEnds() {}

}  // namespace drovane::platform
