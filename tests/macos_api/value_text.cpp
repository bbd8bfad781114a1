// The text of value_text.h.
#include "value_text.h"

#include "fake/apple_fake.h"
#include "platform/macos/element.h"

namespace drovane {

namespace {

using apple_fake::numberText;

struct Texts {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(const std::string& text) const { return "\"" + text + "\""; }
    std::string operator()(double number) const { return "double " + numberText(number); }
    std::string operator()(int64_t number) const { return "int " + std::to_string(number); }
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    std::string operator()(const platform::Boxed& boxed) const {
        const std::string pair =
            "(" + numberText(boxed.first) + ", " + numberText(boxed.second) + ")";
        switch (boxed.shape) {
            case platform::Boxed::Shape::point: return "point" + pair;
            case platform::Boxed::Shape::size: return "size" + pair;
            case platform::Boxed::Shape::other: break;
        }
        return "boxed other";
    }
    std::string operator()(const platform::ElementRef& element) const {
        if (!element) return "null element";
        return "element(" + apple_fake::nameOf(platform::macos::axElementOf(element)) + ")";
    }
    std::string operator()(const platform::List& list) const {
        std::string text = "[";
        for (const platform::Value& item : list) {
            if (text.size() > 1) text += ", ";
            text += textOf(item);
        }
        return text + "]";
    }
    std::string operator()(const platform::Dictionary& dictionary) const {
        std::string text = "{";
        for (const auto& [key, value] : dictionary) {
            if (text.size() > 1) text += ", ";
            text += key + ": " + textOf(value);
        }
        return text + "}";
    }
    std::string operator()(platform::Unknown) const { return "unknown"; }
};

}  // namespace

std::string textOf(const platform::Value& value) { return std::visit(Texts{}, value.data); }

}  // namespace drovane
