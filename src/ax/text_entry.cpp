// Text entry through the focused element's value.
#include "ax/text_entry.h"

#include <string>

#include "ax/readers.h"
#include "platform/last_character.h"
#include "platform/operation.h"

namespace drovane {

bool axType(int32_t pid, std::string_view text, Backspace backspace) {
    const platform::Operation operation;
    const ElementRef application = platform::axApplication(pid);
    const std::string_view focus[] = {"AXFocusedUIElement"};
    const ElementRef focused = elementFrom(readMany(std::span(&application, 1), focus).front());
    if (!focused) return false;
    std::string value = axString(focused, "AXValue");
    if (backspace == Backspace::yes) {
        if (value.empty()) return true;
        value.resize(platform::lastCharacterStart(value));
    } else {
        value.append(text);
    }
    return platform::axSetAttribute(focused, "AXValue", platform::Value(std::move(value))) ==
           platform::AxError::success;
}

}  // namespace drovane
