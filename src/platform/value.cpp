// The readers of numbers and dictionaries in value.h.
#include "platform/value.h"

#include "platform/whole_number.h"

namespace drovane::platform {

std::optional<double> numberIn(const Value& value) {
    if (const double* number = std::get_if<double>(&value.data)) return *number;
    if (const int64_t* number = std::get_if<int64_t>(&value.data)) return static_cast<double>(*number);
    return std::nullopt;
}

std::optional<int64_t> wholeNumberIn(const Value& value) {
    if (const int64_t* number = std::get_if<int64_t>(&value.data)) return *number;
    const double* number = std::get_if<double>(&value.data);
    int64_t whole = 0;
    if (!number || !wholeInt64(*number, &whole)) return std::nullopt;
    return whole;
}

const Value* entryOf(const Dictionary& dictionary, std::string_view key) {
    for (const auto& [name, value] : dictionary)
        if (name == key) return &value;
    return nullptr;
}

}  // namespace drovane::platform
