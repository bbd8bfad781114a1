#include "input/key_codes.h"

#include "platform/platform.h"

namespace drovane {

KeyCodes makeKeyCodes() {
    KeyCodes codes;
    for (const platform::NamedKey& key : platform::kNamedKeys) codes.emplace(key.name, key.code);
    return codes;
}

}  // namespace drovane
