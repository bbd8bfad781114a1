// CoreFoundation objects as the seam's values: every kind an application
// can answer with, odd ones included, and the element handles made on the
// way.
#include <cstdint>
#include <limits>
#include <string>

#include "backend_fixture.h"
#include "platform/macos/cf_values.h"
#include "platform/macos/element.h"
#include "value_text.h"

namespace drovane {
namespace {

using platform::macos::valueOf;

TEST_F(MacosBackend, ConvertsEveryKindOfObject) {
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();
    constexpr uint64_t kWidest = std::numeric_limits<uint64_t>::max();
    const auto text = [this](const char* utf8) {
        return keep(fake::string(std::string_view(utf8)));
    };
    const struct {
        const char* what;
        CFTypeRef object;
        std::string value;
    } cases[] = {
        {"no object", nullptr, "none"},
        {"string", text("AXButton"), "\"AXButton\""},
        {"integer", keep(fake::integer(42)), "int 42"},
        {"negative integer", keep(fake::integer(-5)), "int -5"},
        {"largest integer", keep(fake::integer(kMost)), "int 9223372036854775807"},
        {"smallest integer", keep(fake::integer(kLeast)), "int -9223372036854775808"},
        {"whole real stays a double", keep(fake::real(3.0)), "double 3"},
        {"fraction", keep(fake::real(2.5)), "double 2.5"},
        {"real beyond int64", keep(fake::real(1e19)), "double 1e+19"},
        {"integer just beyond int64: the nearest double", keep(fake::wideInteger(1ULL << 63)),
         "double 9223372036854775808"},
        {"widest integer: the nearest double", keep(fake::wideInteger(kWidest)),
         "double 18446744073709551616"},
        {"true", kCFBooleanTrue, "true"},
        {"false", kCFBooleanFalse, "false"},
        {"element", keep(fake::element("button")), "element(button)"},
        {"empty list", keep(fake::array({})), "[]"},
        {"nested lists",
         keep(fake::array({keep(fake::array({text("a")})), keep(fake::integer(1)),
                           keep(fake::element("row"))})),
         "[[\"a\"], int 1, element(row)]"},
        {"dictionary, in the order it lists its entries",
         keep(fake::dictionary({{text("b"), keep(fake::integer(1))},
                                {text("a"), keep(fake::real(0.5))}})),
         "{b: int 1, a: double 0.5}"},
        {"entries under a key that is not a string are left out",
         keep(fake::dictionary({{keep(fake::integer(1)), text("number key")},
                                {text("kept"), kCFBooleanTrue},
                                {keep(fake::element("key")), text("element key")},
                                {fake::nullObject(), text("null key")}})),
         "{kept: true}"},
        {"key with a lone surrogate",
         keep(fake::dictionary(
             {{keep(fake::string(std::u16string{u'k', char16_t(0xD800)})), kCFBooleanFalse}})),
         "{k\xEF\xBF\xBD: false}"},
        {"dictionary in a dictionary in a list",
         keep(fake::array({keep(fake::dictionary(
             {{text("kCGWindowBounds"),
               keep(fake::dictionary({{text("X"), keep(fake::real(10.5))},
                                      {text("Y"), keep(fake::integer(25))}}))}}))})),
         "[{kCGWindowBounds: {X: double 10.5, Y: int 25}}]"},
        {"boxed point", keep(fake::boxedPoint(3, -4)), "point(3, -4)"},
        {"boxed size", keep(fake::boxedSize(300, 200.5)), "size(300, 200.5)"},
        {"boxed range", keep(fake::boxedRange()), "boxed other"},
        {"boxed error, outside a multiple read",
         keep(fake::boxedError(static_cast<AXError>(-25204))), "boxed other"},
        {"null object", fake::nullObject(), "unknown"},
        {"null object in a list", keep(fake::array({fake::nullObject()})), "[unknown]"},
    };
    for (const auto& c : cases) EXPECT_EQ(textOf(valueOf(c.object)), c.value) << c.what;
}

TEST_F(MacosBackend, StringsArriveAsUtf8WithLoneSurrogatesReplaced) {
    const struct {
        const char* what;
        std::u16string text;
        std::string utf8;
    } cases[] = {
        {"empty", u"", ""},
        {"ascii", u"OK", "OK"},
        {"U+0000 inside", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {"accent and euro", u"\u00e9\u20ac", "\xC3\xA9\xE2\x82\xAC"},
        {"emoji", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"lone high surrogate", std::u16string{u'x', char16_t(0xD800)}, "x\xEF\xBF\xBD"},
        {"lone low surrogate inside", std::u16string{u'a', char16_t(0xDC00), u'b'},
         "a\xEF\xBF\xBD"
         "b"},
    };
    // Whether the platform's own conversion stops at a lone surrogate or
    // writes it out, the text arrives the same.
    for (const auto mode : {fake::LoneSurrogate::stops, fake::LoneSurrogate::encoded}) {
        fake::setLoneSurrogate(mode);
        for (const auto& c : cases) {
            const platform::macos::CfOwned<CFStringRef> string(
                fake::string(std::u16string_view(c.text)));
            const platform::Value value = valueOf(string.get());
            ASSERT_NE(platform::stringIn(value), nullptr) << c.what;
            EXPECT_EQ(*platform::stringIn(value), c.utf8) << c.what;
        }
    }
}

// An element in an answer outlives the answer: its handle holds it, and lets
// it go with the last copy.
TEST_F(MacosBackend, ElementHandlesHoldTheirElement) {
    const int64_t before = fake::liveObjects();
    platform::Value value;
    {
        const platform::macos::CfOwned<AXUIElementRef> row(fake::element("row"));
        const platform::macos::CfOwned<CFArrayRef> children(fake::array({row.get()}));
        value = valueOf(children.get());
    }
    EXPECT_EQ(fake::liveObjects(), before + 1);
    ASSERT_EQ(textOf(value), "[element(row)]");
    const platform::ElementRef copy = *platform::elementIn(platform::listIn(value)->front());
    value = platform::Value();
    EXPECT_EQ(fake::liveObjects(), before + 1);
    EXPECT_EQ(fake::nameOf(platform::macos::axElementOf(copy)), "row");
}

TEST_F(MacosBackend, HandlesCompareByTheElementTheyName) {
    const AXUIElementRef window = keep(fake::element("window"));
    const AXUIElementRef button = keep(fake::element("button"));
    const auto handle = [](AXUIElementRef element) {
        return platform::macos::retainElement(element);
    };
    const platform::ElementRef first = handle(window);
    const struct {
        const char* what;
        platform::ElementRef a;
        platform::ElementRef b;
        bool same;
    } cases[] = {
        {"one handle", first, first, true},
        {"two handles on one element", first, handle(window), true},
        {"two elements", first, handle(button), false},
        {"a null handle", first, nullptr, false},
        {"two null handles", nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::sameElement(c.a, c.b), c.same) << c.what;
        EXPECT_EQ(platform::sameElement(c.b, c.a), c.same) << c.what;
        if (c.same) {
            EXPECT_EQ(platform::elementHash(c.a), platform::elementHash(c.b)) << c.what;
        }
    }
    EXPECT_EQ(platform::elementHash(nullptr), 0u);
}

}  // namespace
}  // namespace drovane
