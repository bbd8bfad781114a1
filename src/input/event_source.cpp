#include "input/event_source.h"

namespace drovane {

namespace {

// The state table that combines every hardware event source of the HID
// system.
constexpr int32_t kHidSystemState = 1;

}  // namespace

platform::Ref src = nullptr;
KeyCodes keyCodes;

void createEventSource() { src = platform::eventSourceCreate(kHidSystemState); }

void buildKeyCodes() { keyCodes = makeKeyCodes(); }

}  // namespace drovane
