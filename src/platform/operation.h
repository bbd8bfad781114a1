// The bracket of one accessibility operation of the core: the backend hears
// where it begins and ends (platform.h), however the operation returns.
// Operations nest: only the outermost one is passed on, so a building block
// that brackets itself can also run inside a larger operation.
#pragma once

#include "platform/platform.h"

namespace drovane::platform {

class Operation {
public:
    explicit Operation(ReadHint hint = {});
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;
    ~Operation();
};

}  // namespace drovane::platform
