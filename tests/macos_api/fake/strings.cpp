// The stand-in's CoreFoundation strings, with both ways the platform's UTF-8
// conversion may treat a lone surrogate.
#include <utf8proc.h>

#include <cstring>

#include "objects.h"

namespace drovane::apple_fake {

namespace {
LoneSurrogate loneSurrogate = LoneSurrogate::stops;
}  // namespace

void resetStrings() { loneSurrogate = LoneSurrogate::stops; }
void setLoneSurrogate(LoneSurrogate mode) { loneSurrogate = mode; }

}  // namespace drovane::apple_fake

using namespace drovane::apple_fake;

extern "C" {

CFTypeID CFStringGetTypeID(void) { return kString; }
CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars) {
    return string(std::u16string(chars, chars + numChars));
}
CFIndex CFStringGetLength(CFStringRef theString) {
    return static_cast<CFIndex>(objectOf(theString)->text.size());
}
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding) { return length * 3; }

CFIndex CFStringGetBytes(CFStringRef theString, CFRange range, CFStringEncoding, UInt8,
                         Boolean, UInt8* buffer, CFIndex maxBufLen, CFIndex* usedBufLen) {
    const std::u16string text =
        objectOf(theString)->text.substr(static_cast<size_t>(range.location),
                                         static_cast<size_t>(range.length));
    std::string out;
    size_t converted = 0;
    while (converted < text.size()) {
        const char16_t unit = text[converted];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        const bool paired = high && converted + 1 < text.size() &&
                            text[converted + 1] >= 0xDC00 && text[converted + 1] <= 0xDFFF;
        if ((high || low) && !paired && loneSurrogate == LoneSurrogate::stops) break;
        // A lone surrogate that is not refused comes out as its own three bytes.
        const char32_t c = paired ? 0x10000 + ((unit - 0xD800u) << 10) +
                                        (text[converted + 1] - 0xDC00u)
                                  : unit;
        utf8proc_uint8_t bytes[4];
        const auto length = static_cast<size_t>(
            utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), bytes));
        if (static_cast<CFIndex>(out.size() + length) > maxBufLen) break;
        out.append(reinterpret_cast<const char*>(bytes), length);
        converted += paired ? 2 : 1;
    }
    if (buffer) std::memcpy(buffer, out.data(), out.size());
    if (usedBufLen) *usedBufLen = static_cast<CFIndex>(out.size());
    return static_cast<CFIndex>(converted);
}

void CFStringGetCharacters(CFStringRef theString, CFRange range, UniChar* buffer) {
    const std::u16string& text = objectOf(theString)->text;
    for (CFIndex i = 0; i < range.length; ++i) {
        buffer[i] = text[static_cast<size_t>(range.location + i)];
    }
}

}  // extern "C"
