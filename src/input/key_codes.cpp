// The table of named keys.
#include "input/key_codes.h"

namespace drovane {

KeyCodes keyCodes;

KeyCodes makeKeyCodes() {
    KeyCodes codes;
    for (const platform::NamedKey& key : platform::kNamedKeys) codes.emplace(key.name, key.key);
    return codes;
}

void buildKeyCodes() { keyCodes = makeKeyCodes(); }

}  // namespace drovane
