// Writes: the seam's values as the CoreFoundation objects written, and what
// is refused before any call.
#include <cstdio>
#include <string>
#include <vector>

#include "backend_fixture.h"
#include "platform/macos/element.h"
#include "platform/platform.h"

namespace drovane {
namespace {

using platform::AxError;
using platform::Value;

constexpr AXError kCannotComplete = static_cast<AXError>(-25204);

// The object written, as text: "kCFBooleanTrue", "double 0.25", "string
// a\u0000b" (UTF-16 units beyond printable ASCII as \uXXXX), or "nothing".
std::string writtenText(CFTypeRef written) {
    if (!written) return "nothing";
    if (written == kCFBooleanTrue) return "kCFBooleanTrue";
    if (written == kCFBooleanFalse) return "kCFBooleanFalse";
    if (CFGetTypeID(written) == CFNumberGetTypeID()) {
        const auto number = static_cast<CFNumberRef>(written);
        double value = 0;
        CFNumberGetValue(number, kCFNumberDoubleType, &value);
        return (CFNumberIsFloatType(number) ? "double " : "integer ") + fake::numberText(value);
    }
    if (CFGetTypeID(written) == CFStringGetTypeID()) {
        const auto string = static_cast<CFStringRef>(written);
        std::vector<UniChar> units(static_cast<size_t>(CFStringGetLength(string)));
        CFStringGetCharacters(string, CFRange{0, CFStringGetLength(string)}, units.data());
        std::string text = "string ";
        for (const UniChar unit : units) {
            if (unit >= 0x20 && unit < 0x7F) {
                text += static_cast<char>(unit);
                continue;
            }
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(unit));
            text += escaped;
        }
        return text;
    }
    return "something else";
}

TEST_F(MacosBackend, WritesBooleansNumbersAndStringsAndRefusesTheRest) {
    const AXUIElementRef element = keep(fake::element("field"));
    const platform::ElementRef target = platform::macos::retainElement(element);
    const struct {
        const char* what;
        Value value;
        std::string written;  // "nothing": refused before any call
    } cases[] = {
        {"true", Value(true), "kCFBooleanTrue"},
        {"false", Value(false), "kCFBooleanFalse"},
        {"fraction", Value(0.25), "double 0.25"},
        {"whole number, still a double", Value(1.0), "double 1"},
        {"integer, written as a double", Value(int64_t{7}), "double 7"},
        // Strings arrive as exactly these UTF-16 characters, nothing dropped.
        {"accented", Value("xy\xC3\xA9"), "string xy\\u00E9"},
        {"empty", Value(""), "string "},
        {"leading U+FEFF", Value("\xEF\xBB\xBF" "ab"), "string \\uFEFFab"},
        {"U+FEFF alone", Value("\xEF\xBB\xBF"), "string \\uFEFF"},
        {"emoji", Value("\xF0\x9F\x98\x80!"), "string \\uD83D\\uDE00!"},
        {"U+0000 inside", Value(std::string("a\0b", 3)), "string a\\u0000b"},
        {"text that is not UTF-8", Value("\xFF"), "nothing"},
        {"none", Value(), "nothing"},
        {"boxed point", Value(platform::Boxed{platform::Boxed::Shape::point, 1, 2}), "nothing"},
        {"element", Value(target), "nothing"},
        {"list", Value(platform::List(std::vector<Value>{Value(true)})), "nothing"},
        {"dictionary", Value(platform::Dictionary{{"a", Value(true)}}), "nothing"},
        {"unknown", Value(platform::Unknown{}), "nothing"},
    };
    for (const auto& c : cases) {
        fake::reset();
        const bool refused = c.written == "nothing";
        EXPECT_EQ(platform::axSetAttribute(target, "AXValue", c.value),
                  refused ? AxError::illegalArgument : AxError::success)
            << c.what;
        EXPECT_EQ(fake::calls().writes, refused ? 0 : 1) << c.what;
        EXPECT_EQ(writtenText(fake::lastWritten()), c.written) << c.what;
    }
}

TEST_F(MacosBackend, WriteAnswersWhatThePlatformAnswers) {
    const AXUIElementRef element = keep(fake::element("field"));
    const platform::ElementRef target = platform::macos::retainElement(element);
    const Value text("xy");

    fake::setWriteResult(element, kCannotComplete);
    EXPECT_EQ(platform::axSetAttribute(target, "AXValue", text), AxError::cannotComplete);
    EXPECT_EQ(fake::calls().writes, 1);

    // Arguments no platform call could take are refused before the call.
    EXPECT_EQ(platform::axSetAttribute(nullptr, "AXValue", text), AxError::illegalArgument);
    EXPECT_EQ(platform::axSetAttribute(target, "AX\xFF", text), AxError::illegalArgument);
    EXPECT_EQ(fake::calls().writes, 1);
}

}  // namespace
}  // namespace drovane
