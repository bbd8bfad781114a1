// Values as short text, so that a table of cases can say what it expects
// of each in one line.
#pragma once

#include <string>

#include "platform/value.h"

namespace drovane {

// none, "text", int 7, double 7, true, point(1, 2), size(3, 4), boxed
// other, element(name), unknown, [a, b], {key: value}.
std::string textOf(const platform::Value& value);

}  // namespace drovane
