// The positional arguments of the subcommands: process identifiers and
// coordinates.
#include "command/args.h"

#include <cstdlib>
#include <limits>
#include <locale.h>
#if defined(__APPLE__)
#include <xlocale.h>
#endif

namespace drovane {

std::optional<int32_t> parsePid(const std::string& text) {
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at == text.size()) return std::nullopt;

    // Accumulated on the negative side, which holds one more value, so that
    // the most negative identifier reads without overflowing.
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    int32_t value = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<int32_t>(c - '0');
        if (value < (kMin + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative) return value;
    if (value == kMin) return std::nullopt;
    return -value;
}

namespace {

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

bool isStrtodSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::optional<double> parseCoordinate(const std::string& text) {
    if (text.empty() || isStrtodSpace(text.front())) return std::nullopt;
    const char* begin = text.c_str();
    char* end = nullptr;
    // Out-of-range values come back as ±HUGE_VAL (infinity) or as the nearest
    // tiny value, with ERANGE; both are taken as the value read.
    // The tool never changes its own locale, so should a locale object be
    // unavailable, plain strtod still reads in the C locale.
    const locale_t locale = cLocale();
    const double value = locale != nullptr ? strtod_l(begin, &end, locale) : std::strtod(begin, &end);
    if (end != begin + text.size()) return std::nullopt;
    return value;
}

const std::string& argumentAt(std::span<const std::string> args, size_t position) {
    static const std::string kMissing;
    return position < args.size() ? args[position] : kMissing;
}

}  // namespace drovane
