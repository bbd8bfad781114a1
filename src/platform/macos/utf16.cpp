// The conversions of utf16.h.
#include "platform/macos/utf16.h"

#include <utf8proc.h>

namespace drovane::platform::macos {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void appendUtf8(std::string& out, char32_t codePoint) {
    utf8proc_uint8_t bytes[4];
    const auto length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(codePoint), bytes);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

void appendUtf16(std::vector<uint16_t>& out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        out.push_back(static_cast<uint16_t>(codePoint));
        return;
    }
    const char32_t offset = codePoint - 0x10000;
    out.push_back(static_cast<uint16_t>(0xD800 + (offset >> 10)));
    out.push_back(static_cast<uint16_t>(0xDC00 + (offset & 0x3FF)));
}

// Hands every code point of the bytes to `each`, in order; false, and no
// further code points, at the first sequence that is not well-formed.
template <class Each>
bool forEachCodePoint(std::string_view bytes, Each each) {
    const auto* at = reinterpret_cast<const utf8proc_uint8_t*>(bytes.data());
    auto left = static_cast<utf8proc_ssize_t>(bytes.size());
    while (left > 0) {
        utf8proc_int32_t codePoint = 0;
        const utf8proc_ssize_t used = utf8proc_iterate(at, left, &codePoint);
        if (used <= 0) return false;
        each(static_cast<char32_t>(codePoint));
        at += used;
        left -= used;
    }
    return true;
}

}  // namespace

std::string utf8FromUtf16(std::span<const uint16_t> units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const uint16_t unit = units[i];
        if (isHighSurrogate(unit) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            const char32_t high = unit - 0xD800u;
            const char32_t low = units[i + 1] - 0xDC00u;
            appendUtf8(out, 0x10000 + (high << 10) + low);
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::optional<std::vector<uint16_t>> utf16FromUtf8(std::string_view utf8) {
    std::vector<uint16_t> units;
    units.reserve(utf8.size());
    const auto append = [&units](char32_t codePoint) { appendUtf16(units, codePoint); };
    if (!forEachCodePoint(utf8, append)) return std::nullopt;
    return units;
}

bool isValidUtf8(std::string_view bytes) {
    return forEachCodePoint(bytes, [](char32_t) {});
}

}  // namespace drovane::platform::macos
