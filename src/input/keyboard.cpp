// Typing text character by character, and pressing named keys.
#include "input/keyboard.h"

#include <array>
#include <span>

#include <utf8proc.h>

#include "input/deliver.h"
#include "input/key_codes.h"
#include "input/modifiers.h"

namespace drovane {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code units of one key event: a whole character, or a piece of one
// that is too long for a single event.
struct Piece {
    std::array<char16_t, kMaxUnitsPerEvent> units{};
    size_t size = 0;
};

// The two events of one key press, down then up.
std::array<platform::InputEvent, 2> keyPress() {
    std::array<platform::InputEvent, 2> pair;
    pair[0].type = platform::EventType::keyDown;
    pair[1].type = platform::EventType::keyUp;
    return pair;
}

// A character whose two events cannot both be made is skipped, pause and
// all.
void typePiece(std::span<const char16_t> units, std::optional<int32_t> pid) {
    std::array<platform::InputEvent, 2> pair = keyPress();
    for (platform::InputEvent& event : pair) event.text = units;
    if (deliver(pair, pid)) platform::pause(kTypingPauseUs);
}

size_t utf16Length(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

void appendUtf16(Piece& piece, char32_t cp) {
    if (cp >= 0x10000) {
        const char32_t v = cp - 0x10000;
        piece.units[piece.size++] = static_cast<char16_t>(0xD800 + (v >> 10));
        piece.units[piece.size++] = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
        piece.units[piece.size++] = static_cast<char16_t>(cp);
    }
}

// Tells the desktop where a text's keys begin and end, also when typing
// stops early.
struct TypingBracket {
    explicit TypingBracket(std::string_view text) { platform::textTypingBegins(text); }
    TypingBracket(const TypingBracket&) = delete;
    TypingBracket& operator=(const TypingBracket&) = delete;
    ~TypingBracket() { platform::textTypingEnds(); }
};

}  // namespace

void typeText(std::string_view text, std::optional<int32_t> pid) {
    if (text.empty()) return;
    const TypingBracket bracket(text);
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    const auto size = static_cast<utf8proc_ssize_t>(text.size());
    utf8proc_ssize_t at = 0;
    utf8proc_int32_t state = 0;
    utf8proc_int32_t previous = -1;
    Piece piece;
    while (at < size) {
        utf8proc_int32_t cp = 0;
        utf8proc_ssize_t n = utf8proc_iterate(bytes + at, size - at, &cp);
        if (n < 0) {
            cp = kReplacement;
            n = 1;
        }
        at += n;
        const bool breaks =
            previous >= 0 && utf8proc_grapheme_break_stateful(previous, cp, &state);
        // A character ends at a cluster break. Inside a cluster, a code
        // point that would overflow the event limit starts a new piece, so a
        // long cluster goes out in as few pieces as fit, cut only between
        // code points.
        if (piece.size > 0 &&
            (breaks || piece.size + utf16Length(static_cast<char32_t>(cp)) > kMaxUnitsPerEvent)) {
            typePiece({piece.units.data(), piece.size}, pid);
            piece.size = 0;
        }
        appendUtf16(piece, static_cast<char32_t>(cp));
        previous = cp;
    }
    if (piece.size > 0) typePiece({piece.units.data(), piece.size}, pid);
}

void pressKey(std::string_view name, std::optional<int32_t> pid,
              const std::optional<std::vector<std::string>>& mods) {
    const auto key = keyCodes.find(name);
    if (key == keyCodes.end()) return;
    std::array<platform::InputEvent, 2> pair = keyPress();
    const platform::Modifiers modifiers = modifierFlags(mods);
    for (platform::InputEvent& event : pair) {
        event.key = key->second;
        // No recognised modifier leaves the desktop's own state on the events.
        if (modifiers != 0) event.modifiers = modifiers;
    }
    deliver(pair, pid);
}

}  // namespace drovane
