#include "platform/macos/cf.h"

#include <vector>

#include "platform/macos/utf16.h"

namespace drovane::platform::macos {

CfOwned<CFStringRef> cfString(std::string_view utf8) {
    const char* bytes = utf8.empty() ? "" : utf8.data();
    return CfOwned<CFStringRef>(CFStringCreateWithBytes(
        nullptr, reinterpret_cast<const UInt8*>(bytes), static_cast<CFIndex>(utf8.size()),
        kCFStringEncodingUTF8, false));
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
