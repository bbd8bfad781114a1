// Writing the uploaded keymaps.
#include "platform/linux/wayland/keymap_text.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace drovane::platform::linux_desktop {

namespace {

// XKB keycodes are the input event codes plus 8.
constexpr uint32_t kXkbOffset = 8;
// The spare keys follow the highest fixed key with room to spare, and end
// where XKB's classic keycode range does.
constexpr uint32_t kFirstSpareKey = 130;

struct FixedKey {
    uint32_t code;
    std::string_view symbol;
};

// The named keys and modifiers at the codes of a PC keyboard.
constexpr std::array kNamedKeys = {
    FixedKey{28, "Return"}, FixedKey{15, "Tab"},   FixedKey{57, "space"},  FixedKey{14, "BackSpace"},
    FixedKey{1, "Escape"},  FixedKey{105, "Left"}, FixedKey{106, "Right"}, FixedKey{108, "Down"},
    FixedKey{103, "Up"},    FixedKey{104, "Prior"}, FixedKey{109, "Next"}, FixedKey{102, "Home"},
    FixedKey{107, "End"},   FixedKey{111, "Delete"},
    FixedKey{kShiftKey, "Shift_L"}, FixedKey{kControlKey, "Control_L"}, FixedKey{kAltKey, "Alt_L"},
    FixedKey{kSuperKey, "Super_L"},
};

// a-z in alphabetical order, at their places on a US keyboard.
constexpr std::array<uint32_t, 26> kLetterKeys = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                  49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
// 0-9.
constexpr std::array<uint32_t, 10> kDigitKeys = {11, 2, 3, 4, 5, 6, 7, 8, 9, 10};

std::optional<uint32_t> fixedKeyOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return kLetterKeys[c - U'a'];
    if (c >= U'0' && c <= U'9') return kDigitKeys[c - U'0'];
    switch (c) {
        case U' ': return 57;
        case U'\t': return 15;
        case U'\n':
        case U'\r': return 28;
        default: return std::nullopt;
    }
}

void appendKey(std::string& symbols, std::string& keycodes, uint32_t code, std::string_view symbol) {
    char line[96];
    std::snprintf(line, sizeof line, "  <K%u> = %u;\n", code, code + kXkbOffset);
    keycodes += line;
    std::snprintf(line, sizeof line, "  key <K%u> { [ %.*s ] };\n", code, static_cast<int>(symbol.size()),
                  symbol.data());
    symbols += line;
}

std::string codePointSymbol(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U%04X", static_cast<unsigned>(c));
    return name;
}

}  // namespace

bool hasFixedKey(char32_t c) { return fixedKeyOf(c).has_value(); }

bool typable(char32_t c) {
    if (hasFixedKey(c)) return true;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    return c <= 0x10FFFF;
}

uint32_t keyOf(Key key) {
    switch (key) {
        case Key::returnKey: return 28;
        case Key::tab: return 15;
        case Key::space: return 57;
        case Key::deleteBackward: return 14;
        case Key::escape: return 1;
        case Key::leftArrow: return 105;
        case Key::rightArrow: return 106;
        case Key::downArrow: return 108;
        case Key::upArrow: return 103;
        case Key::pageUp: return 104;
        case Key::pageDown: return 109;
        case Key::home: return 102;
        case Key::end: return 107;
        case Key::forwardDelete: return 111;
    }
    return 0;
}

uint32_t modifierMask(Modifiers modifiers) {
    uint32_t mask = 0;
    if (modifiers & kShift) mask |= 1u << 0;
    if (modifiers & kControl) mask |= 1u << 2;
    if (modifiers & kOption) mask |= 1u << 3;
    if (modifiers & kCommand) mask |= 1u << 6;
    return mask;
}

UploadKeymap keymapWith(std::span<const char32_t> extras) {
    UploadKeymap keymap;
    std::string keycodes;
    std::string symbols;
    for (const FixedKey& key : kNamedKeys) appendKey(symbols, keycodes, key.code, key.symbol);
    for (char32_t c = U'a'; c <= U'z'; ++c)
        appendKey(symbols, keycodes, kLetterKeys[c - U'a'], std::string(1, static_cast<char>(c)));
    for (char32_t c = U'0'; c <= U'9'; ++c) appendKey(symbols, keycodes, kDigitKeys[c - U'0'], codePointSymbol(c));
    for (char32_t c = 0; c < 0x80; ++c)
        if (const std::optional<uint32_t> key = fixedKeyOf(c)) keymap.keyOf.emplace(c, *key);

    uint32_t next = kFirstSpareKey;
    for (const char32_t c : extras) {
        if (next == kFirstSpareKey + kSpareKeys) break;
        if (!typable(c) || hasFixedKey(c) || keymap.keyOf.contains(c)) continue;
        appendKey(symbols, keycodes, next, codePointSymbol(c));
        keymap.keyOf.emplace(c, next);
        ++next;
    }

    keymap.text = "xkb_keymap {\n"
                  "xkb_keycodes \"drovane\" {\n  minimum = 8;\n  maximum = 255;\n" + keycodes + "};\n"
                  "xkb_types \"drovane\" { include \"complete\" };\n"
                  "xkb_compatibility \"drovane\" { include \"complete\" };\n"
                  "xkb_symbols \"drovane\" {\n" + symbols +
                  "  modifier_map Shift { <K42> };\n"
                  "  modifier_map Control { <K29> };\n"
                  "  modifier_map Mod1 { <K56> };\n"
                  "  modifier_map Mod4 { <K125> };\n"
                  "};\n"
                  "};\n";
    return keymap;
}

}  // namespace drovane::platform::linux_desktop
