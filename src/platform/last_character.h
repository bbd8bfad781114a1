// Where the last user-perceived character of a text begins: what a delete
// key erases. Shared by the core's backspace through accessibility and the
// simulated desktop's text fields, so both erase alike.
#pragma once

#include <cstddef>
#include <string_view>

namespace drovane::platform {

// The byte offset where the last extended grapheme cluster of `text` begins
// (a letter with its combining marks, a whole emoji sequence or flag); 0 for
// the empty text. A byte that does not decode stands as a character of its
// own.
size_t lastCharacterStart(std::string_view text);

}  // namespace drovane::platform
