// The two pieces of process-wide input state, made once at start-up and
// only read afterwards: the event source every synthesized event is built
// from, and the table of named keys.
#pragma once

#include "input/key_codes.h"
#include "platform/platform.h"

namespace drovane {

// The shared event source; null when the platform gave none, in which case
// events are created without a source. Never released: it lives as long as
// the process.
extern platform::Ref src;

// The named keys (see key_codes.h); empty until buildKeyCodes() runs.
extern KeyCodes keyCodes;

// Creates `src` in the HID-system state. Whether it worked is not checked:
// every event-creating call accepts a missing source.
void createEventSource();

// Fills `keyCodes` from the fixed table.
void buildKeyCodes();

}  // namespace drovane
