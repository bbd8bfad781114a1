// The nesting of operations (operation.h).
#include "platform/operation.h"

namespace drovane::platform {

namespace {

// Operations open now; the tool runs one command at a time on one thread.
int depth = 0;

}  // namespace

Operation::Operation(ReadHint hint) {
    if (depth++ == 0) operationBegins(hint);
}

Operation::~Operation() {
    if (--depth == 0) operationEnds();
}

}  // namespace drovane::platform
