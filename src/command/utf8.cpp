// Making command text valid UTF-8.
#include "command/utf8.h"

#include <cstdint>
#include <cstring>

namespace drovane {

namespace {

struct Sequence {
    size_t length;  // of the well-formed sequence, or of the ill-formed subpart
    bool valid;
};

// The sequence that starts at p[0] (n > 0 bytes left).
Sequence sequenceAt(const unsigned char* p, size_t n) {
    const unsigned char lead = p[0];
    if (lead < 0x80) return {1, true};
    size_t trailing = 0;
    // The range of the first trailing byte excludes overlong forms,
    // surrogates and code points past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {1, false};
    }
    for (size_t i = 1; i <= trailing; ++i) {
        if (i >= n || p[i] < low || p[i] > high) return {i, false};
        low = 0x80;
        high = 0xBF;
    }
    return {trailing + 1, true};
}

// Bytes from the start of `text` that are plain ASCII, eight at a time.
size_t asciiPrefix(const unsigned char* p, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        if ((word & 0x8080808080808080ULL) != 0) break;
    }
    while (i < n && p[i] < 0x80) ++i;
    return i;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        i += asciiPrefix(p + i, n - i);
        if (i == n) break;
        const Sequence s = sequenceAt(p + i, n - i);
        if (!s.valid) return false;
        i += s.length;
    }
    return true;
}

std::string replaceInvalidUtf8(std::string_view text) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    std::string out;
    out.reserve(n + n / 2);
    size_t i = 0;
    while (i < n) {
        const Sequence s = sequenceAt(p + i, n - i);
        if (s.valid) {
            out.append(text.substr(i, s.length));
        } else {
            out.append(kReplacement);
        }
        i += s.length;
    }
    return out;
}

}  // namespace drovane
