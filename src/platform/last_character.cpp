// Where the last character of a text begins.
#include "platform/last_character.h"

#include <utf8proc.h>

namespace drovane::platform {

size_t lastCharacterStart(std::string_view text) {
    size_t start = 0;
    size_t at = 0;
    utf8proc_int32_t previous = -1;
    utf8proc_int32_t state = 0;
    while (at < text.size()) {
        utf8proc_int32_t codepoint = -1;
        const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at);
        const utf8proc_ssize_t length =
            utf8proc_iterate(bytes, static_cast<utf8proc_ssize_t>(text.size() - at), &codepoint);
        const size_t step = length > 0 ? static_cast<size_t>(length) : 1;
        if (length <= 0) {
            start = at;
            previous = -1;
            state = 0;
        } else {
            if (previous < 0 || utf8proc_grapheme_break_stateful(previous, codepoint, &state))
                start = at;
            previous = codepoint;
        }
        at += step;
    }
    return start;
}

}  // namespace drovane::platform
