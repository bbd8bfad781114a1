// The string conversions of cf_string.h.
#include "platform/macos/cf_string.h"

#include <optional>
#include <vector>

#include "platform/macos/utf16.h"

namespace drovane::platform::macos {

CfOwned<CFStringRef> cfString(std::string_view utf8) {
    // From UTF-16 characters, not from the UTF-8 bytes: the platform's UTF-8
    // reader takes a leading U+FEFF for a byte order mark and drops it, and
    // text written to an element must arrive as it was given.
    const std::optional<std::vector<uint16_t>> units = utf16FromUtf8(utf8);
    if (!units) return {};
    static constexpr UniChar kNoCharacters[1] = {0};
    const UniChar* characters = units->empty() ? kNoCharacters : units->data();
    return CfOwned<CFStringRef>(
        CFStringCreateWithCharacters(nullptr, characters, static_cast<CFIndex>(units->size())));
}

std::string utf8Of(CFStringRef string) {
    const CFIndex length = CFStringGetLength(string);
    if (length <= 0) return {};
    const CFRange whole{0, length};

    // The platform's conversion, by length rather than up to a NUL, so that a
    // U+0000 inside the text survives. A loss byte of 0 makes it stop at the
    // first unit it cannot convert; the result is checked as well, so that no
    // encoded surrogate ever reaches the JSON writer.
    const CFIndex most = CFStringGetMaximumSizeForEncoding(length, kCFStringEncodingUTF8);
    if (most > 0) {
        std::string bytes(static_cast<size_t>(most), '\0');
        CFIndex used = 0;
        const CFIndex converted =
            CFStringGetBytes(string, whole, kCFStringEncodingUTF8, 0, false,
                             reinterpret_cast<UInt8*>(bytes.data()), most, &used);
        if (converted == length && used >= 0 && used <= most) {
            bytes.resize(static_cast<size_t>(used));
            if (isValidUtf8(bytes)) return bytes;
        }
    }

    // Text with a lone surrogate: convert the UTF-16 units ourselves.
    std::vector<UniChar> units(static_cast<size_t>(length));
    CFStringGetCharacters(string, whole, units.data());
    return utf8FromUtf16(units);
}

}  // namespace drovane::platform::macos
