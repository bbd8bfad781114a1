// SetTextContents, the DeleteText + InsertText fallback, and the read back
// that decides whether the write took.
#include "platform/linux/atspi/text_writes.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/atspi/call.h"
#include "platform/linux/atspi/names.h"

namespace drovane::platform::linux_desktop {

namespace {

// The element's text as it answers now, after what was just written.
std::optional<std::string> readBack(Session& s, const ObjectRef& o) {
    forgetFacts(s);
    const Fact<std::string>* held = settleWith(s, [&] { return textOf(s.memo, o); });
    if (!held || !held->ok()) return std::nullopt;
    return held->value;
}

LengthUnit insertUnitFor(Session& s, const ObjectRef& o) {
    const Fact<std::string>* name = settleWith(s, [&] { return toolkitNameOf(s.memo, o.bus); });
    return name && name->ok() ? insertUnitOf(name->value) : LengthUnit::utf8Bytes;
}

// DeleteText over the whole text and InsertText at 0, in one wave: the
// application handles them in order.
AxError replaceText(Session& s, const ObjectRef& o, std::string_view text) {
    const LengthUnit unit = insertUnitFor(s, o);
    forgetFacts(s);
    const Fact<int32_t>* count = settleWith(s, [&] { return characterCountOf(s.memo, o); });
    if (!count || !count->ok()) return count ? count->error : AxError::cannotComplete;
    const std::string owned(text);
    std::vector<MessageHandle> calls;
    calls.push_back(withArguments(newMethodCall(o, atspi_name::kEditableText, "DeleteText"), "ii", int32_t{0},
                                  count->value));
    calls.push_back(withArguments(newMethodCall(o, atspi_name::kEditableText, "InsertText"), "isi", int32_t{0},
                                  owned.c_str(), insertLength(text, unit)));
    if (!calls[0] || !calls[1]) return AxError::cannotComplete;
    std::vector<CallResult> results = sendCalls(s.silent, calls);
    for (const CallResult& result : results) {
        if (!result.ok && result.failure != CallFailure::other) return attributeError(result.failure);
    }
    return AxError::success;
}

}  // namespace

AxError writeText(Session& s, const ObjectRef& o, std::string_view text) {
    const std::string owned(text);
    MessageHandle set = withArguments(newMethodCall(o, atspi_name::kEditableText, "SetTextContents"), "s",
                                      owned.c_str());
    // Whatever it answers (Firefox answers true and changes nothing), the
    // text it holds after tells.
    const AxError answered = callForTrue(s.silent, std::move(set), AxError::attributeUnsupported);
    if (answered == AxError::attributeUnsupported || answered == AxError::cannotComplete) return answered;
    if (readBack(s, o) == owned) return AxError::success;
    const AxError replaced = replaceText(s, o, text);
    if (replaced != AxError::success) return replaced;
    return readBack(s, o) == owned ? AxError::success : AxError::failure;
}

LengthUnit insertUnitOf(std::string_view toolkitName) {
    return toolkitName.starts_with("Qt") || toolkitName.starts_with("qt") ? LengthUnit::utf16Units
                                                                         : LengthUnit::utf8Bytes;
}

int32_t insertLength(std::string_view text, LengthUnit unit) {
    size_t length = text.size();
    if (unit == LengthUnit::utf16Units) {
        length = 0;
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            // A lead byte starts a character; four-byte ones need a surrogate pair.
            if ((byte & 0xC0) != 0x80) length += byte >= 0xF0 ? 2 : 1;
        }
    }
    return static_cast<int32_t>(std::min<size_t>(length, std::numeric_limits<int32_t>::max()));
}

}  // namespace drovane::platform::linux_desktop
