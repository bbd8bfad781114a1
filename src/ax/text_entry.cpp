#include "ax/text_entry.h"

#include <string>

#include "ax/readers.h"
#include "platform/last_character.h"

namespace drovane {

bool axType(int32_t pid, std::string_view text, bool backspace) {
    Owned application(platform::axApplication(pid));
    Owned focused = axCopy(application.get(), "AXFocusedUIElement");
    if (platform::kindOf(focused.get()) != platform::Kind::element) return false;
    std::string value = axString(focused.get(), "AXValue");
    if (backspace) {
        if (value.empty()) return true;
        value.resize(platform::lastCharacterStart(value));
    } else {
        value.append(text);
    }
    return platform::axSetAttribute(focused.get(), "AXValue",
                                    platform::WriteValue{platform::WriteValue::Type::string, 0,
                                                         value}) == platform::kSuccess;
}

}  // namespace drovane
