// The macOS backend run against the stand-in of tests/macos_api/fake: its
// conversions, its batching of reads and its reference balance. What macOS
// itself answers is not tested here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "fake/apple_fake.h"
#include "platform/owned.h"
#include "platform/platform.h"

namespace drovane {
namespace {

namespace fake = apple_fake;
using platform::Error;
using platform::Kind;
using platform::Owned;
using platform::Read;
using platform::Ref;
using platform::WriteValue;

constexpr Error kFailure = -25200;
constexpr Error kIllegalArgument = -25201;
constexpr Error kCannotComplete = -25204;
constexpr Error kUnsupported = -25205;

Ref ref(CFTypeRef value) { return static_cast<Ref>(value); }

// The UTF-16 characters of a platform string; "?" for anything else.
std::u16string charactersOf(CFTypeRef value) {
    if (!value || CFGetTypeID(value) != CFStringGetTypeID()) return u"?";
    const auto string = static_cast<CFStringRef>(value);
    std::u16string characters(static_cast<size_t>(CFStringGetLength(string)), u'\0');
    std::vector<UniChar> units(characters.size());
    CFStringGetCharacters(string, CFRange{0, CFStringGetLength(string)}, units.data());
    std::copy(units.begin(), units.end(), characters.begin());
    return characters;
}

class MacosBackend : public ::testing::Test {
protected:
    void SetUp() override {
        fake::reset();
        liveBefore_ = fake::liveObjects();
        badBefore_ = fake::badReleases();
    }
    void TearDown() override {
        kept_.clear();
        fake::reset();
        EXPECT_EQ(fake::liveObjects(), liveBefore_) << "references leaked or over-released";
        EXPECT_EQ(fake::badReleases(), badBefore_) << "released what was not owned";
    }

    // Keeps an object the fake handed out until the test ends.
    template <class T>
    T keep(T value) {
        kept_.emplace_back(ref(value));
        return value;
    }

private:
    std::vector<Owned> kept_;
    int64_t liveBefore_ = 0;
    int64_t badBefore_ = 0;
};

// The values of a batch, released with it.
struct Batch {
    std::vector<Read> reads;
    explicit Batch(size_t n) : reads(n) {}
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch() {
        for (const auto& r : reads) platform::release(r.value);
    }
};

TEST_F(MacosBackend, TellsTheKindOfEveryValue) {
    const struct {
        const char* what;
        CFTypeRef value;
        Kind kind;
    } cases[] = {
        {"no value", nullptr, Kind::none},
        {"string", keep(fake::string(u"s")), Kind::string},
        {"integer", keep(fake::integer(1)), Kind::number},
        {"real", keep(fake::real(1.5)), Kind::number},
        {"boolean", kCFBooleanTrue, Kind::boolean},
        {"element", keep(fake::element()), Kind::element},
        {"array", keep(fake::array({})), Kind::list},
        {"dictionary", keep(fake::dictionary({})), Kind::dictionary},
        {"boxed point", keep(fake::boxedPoint(1, 2)), Kind::boxedPoint},
        {"boxed size", keep(fake::boxedSize(3, 4)), Kind::boxedSize},
        {"boxed range", keep(fake::boxedRange()), Kind::boxedOther},
        {"null object", fake::nullObject(), Kind::other},
    };
    for (const auto& c : cases) {
        const Kind kind = platform::kindOf(ref(c.value));
        EXPECT_EQ(kind, c.kind) << c.what;
        const bool boxed =
            c.kind == Kind::boxedPoint || c.kind == Kind::boxedSize || c.kind == Kind::boxedOther;
        EXPECT_EQ(platform::isBoxed(kind), boxed) << c.what;
    }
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
            const Owned value(ref(fake::string(std::u16string_view(c.text))));
            EXPECT_EQ(platform::stringOf(value.get()), c.utf8) << c.what;
        }
    }
    EXPECT_EQ(platform::stringOf(ref(keep(fake::integer(5)))), "");
    EXPECT_EQ(platform::stringOf(nullptr), "");
}

TEST_F(MacosBackend, ReadsNumbersAndBooleans) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr int64_t max = std::numeric_limits<int64_t>::max();
    const struct {
        const char* what;
        CFTypeRef value;
        double number;  // NaN: not a number
        bool integral;
        int64_t integer;
    } cases[] = {
        {"integer", keep(fake::integer(42)), 42, true, 42},
        {"negative integer", keep(fake::integer(-5)), -5, true, -5},
        {"largest integer", keep(fake::integer(max)), static_cast<double>(max), true, max},
        {"whole real", keep(fake::real(3.0)), 3, true, 3},
        {"fraction", keep(fake::real(2.5)), 2.5, false, 0},
        {"real beyond int64", keep(fake::real(1e19)), 1e19, false, 0},
        {"string", keep(fake::string(u"7")), nan, false, 0},
        {"boolean", kCFBooleanTrue, nan, false, 0},
        {"no value", nullptr, nan, false, 0},
    };
    for (const auto& c : cases) {
        const double number = platform::numberOf(ref(c.value));
        if (std::isnan(c.number)) {
            EXPECT_TRUE(std::isnan(number)) << c.what;
        } else {
            EXPECT_EQ(number, c.number) << c.what;
        }
        int64_t out = -1;
        EXPECT_EQ(platform::integerOf(ref(c.value), &out), c.integral) << c.what;
        EXPECT_EQ(out, c.integral ? c.integer : -1) << c.what;
    }
    EXPECT_TRUE(platform::booleanOf(ref(kCFBooleanTrue)));
    EXPECT_FALSE(platform::booleanOf(ref(keep(fake::integer(1)))));
    EXPECT_FALSE(platform::booleanOf(nullptr));
}

TEST_F(MacosBackend, ReadsListsDictionariesAndBoxedGeometry) {
    const CFStringRef press = keep(fake::string(u"AXPress"));
    const CFStringRef pick = keep(fake::string(u"AXPick"));
    const Ref list = ref(keep(fake::array({press, pick})));
    EXPECT_EQ(platform::listCount(list), 2u);
    EXPECT_EQ(platform::listItem(list, 1), ref(pick));
    EXPECT_EQ(platform::listItem(list, 2), nullptr);
    EXPECT_EQ(platform::listCount(ref(press)), 0u);

    // A window entry as the window server gives it, keyed by its constants.
    const Ref bounds = ref(keep(fake::dictionary({
        {keep(fake::string("X")), keep(fake::real(10.5))},
        {keep(fake::string("Y")), keep(fake::integer(25))},
        {keep(fake::string("Width")), keep(fake::integer(1512))},
        {keep(fake::string("Height")), keep(fake::integer(957))},
    })));
    const CFNumberRef number = keep(fake::integer(7));
    const Ref window = ref(keep(fake::dictionary({
        {kCGWindowNumber, number},
        {kCGWindowBounds, bounds},
        {keep(fake::string("custom")), press},
    })));
    EXPECT_EQ(platform::dictionaryItem(window, platform::kWindowNumber), ref(number));
    EXPECT_EQ(platform::dictionaryItem(window, platform::kWindowBounds), bounds);
    EXPECT_EQ(platform::dictionaryItem(window, "custom"), ref(press));
    EXPECT_EQ(platform::dictionaryItem(window, platform::kWindowName), nullptr);
    EXPECT_EQ(platform::dictionaryItem(list, "custom"), nullptr);

    platform::Rect rect;
    ASSERT_TRUE(platform::rectFromDictionary(bounds, &rect));
    EXPECT_EQ(rect.x, 10.5);
    EXPECT_EQ(rect.y, 25);
    EXPECT_EQ(rect.width, 1512);
    EXPECT_EQ(rect.height, 957);
    EXPECT_FALSE(platform::rectFromDictionary(window, &rect));
    EXPECT_FALSE(platform::rectFromDictionary(list, &rect));

    const Ref point = ref(keep(fake::boxedPoint(3, -4)));
    const Ref size = ref(keep(fake::boxedSize(300, 200)));
    platform::Point p{9, 9};
    platform::Size s{9, 9};
    EXPECT_TRUE(platform::boxedPointOf(point, &p));
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, -4);
    EXPECT_TRUE(platform::boxedSizeOf(size, &s));
    EXPECT_EQ(s.width, 300);
    EXPECT_EQ(s.height, 200);
    // The wrong shape writes nothing.
    platform::Point untouched{9, 9};
    EXPECT_FALSE(platform::boxedPointOf(size, &untouched));
    EXPECT_EQ(untouched.x, 9);
    EXPECT_EQ(untouched.y, 9);
}

TEST_F(MacosBackend, BatchReadsEachElementInOneRoundTrip) {
    const AXUIElementRef button = keep(fake::element());
    fake::setAttribute(button, "AXRole", keep(fake::string(u"AXButton")));
    fake::setAttributeError(button, "AXTitle", static_cast<AXError>(kCannotComplete));
    fake::setAttribute(button, "AXValue", nullptr);  // read succeeds without a value
    fake::setActionNames(button, keep(fake::array({keep(fake::string(u"AXPress"))})));
    const AXUIElementRef gone = keep(fake::element());
    fake::setMultipleError(gone, static_cast<AXError>(kCannotComplete));

    const Ref elements[] = {ref(button), nullptr, ref(gone)};
    const std::string_view names[] = {"AXRole", platform::kActionNames, "AXTitle", "AXMissing",
                                      "AXValue"};
    Batch batch(3 * 5);
    platform::readBatch(elements, names, batch.reads);

    EXPECT_EQ(fake::calls().multipleReads, 2);  // the null element is not asked
    EXPECT_EQ(fake::calls().singleReads, 0);
    EXPECT_EQ(fake::calls().actionNameReads, 2);

    const auto& r = batch.reads;
    EXPECT_EQ(r[0].error, 0);
    EXPECT_EQ(platform::stringOf(r[0].value), "AXButton");
    EXPECT_EQ(r[1].error, 0);
    ASSERT_EQ(platform::listCount(r[1].value), 1u);
    EXPECT_EQ(platform::stringOf(platform::listItem(r[1].value, 0)), "AXPress");
    EXPECT_EQ(r[2].error, kCannotComplete);
    EXPECT_EQ(r[2].value, nullptr);
    EXPECT_EQ(r[3].error, kUnsupported);
    EXPECT_EQ(r[3].value, nullptr);
    EXPECT_EQ(r[4].error, 0);
    EXPECT_EQ(r[4].value, nullptr);

    for (size_t n = 5; n < 10; ++n) {
        EXPECT_EQ(r[n].error, kIllegalArgument) << n;
        EXPECT_EQ(r[n].value, nullptr) << n;
    }

    // A multiple read that fails as a whole fails each of its attributes;
    // the action names are read apart and still arrive.
    for (size_t n : {10u, 12u, 13u, 14u}) {
        EXPECT_EQ(r[n].error, kCannotComplete) << n;
        EXPECT_EQ(r[n].value, nullptr) << n;
    }
    EXPECT_EQ(r[11].error, 0);
    EXPECT_EQ(platform::kindOf(r[11].value), Kind::list);
}

TEST_F(MacosBackend, BatchOfOneAttributeUsesTheSingleRead) {
    const AXUIElementRef element = keep(fake::element());
    fake::setAttribute(element, "AXRole", keep(fake::string(u"AXRow")));
    fake::setActionNamesError(element, static_cast<AXError>(kCannotComplete));
    const Ref elements[] = {ref(element)};
    const std::string_view names[] = {platform::kActionNames, "AXRole"};
    Batch batch(2);
    platform::readBatch(elements, names, batch.reads);

    EXPECT_EQ(fake::calls().singleReads, 1);
    EXPECT_EQ(fake::calls().multipleReads, 0);
    EXPECT_EQ(batch.reads[0].error, kCannotComplete);
    EXPECT_EQ(batch.reads[0].value, nullptr);
    EXPECT_EQ(batch.reads[1].error, 0);
    EXPECT_EQ(platform::stringOf(batch.reads[1].value), "AXRow");
}

TEST_F(MacosBackend, BatchAnswerShortOfEntriesFailsTheRest) {
    const AXUIElementRef element = keep(fake::element());
    fake::setAttribute(element, "AXRole", keep(fake::string(u"AXRow")));
    fake::setAttribute(element, "AXTitle", keep(fake::string(u"Name")));
    fake::setMultipleShort(element, 1);
    const Ref elements[] = {ref(element)};
    const std::string_view names[] = {"AXRole", "AXTitle"};
    Batch batch(2);
    platform::readBatch(elements, names, batch.reads);

    EXPECT_EQ(platform::stringOf(batch.reads[0].value), "AXRow");
    EXPECT_EQ(batch.reads[1].error, kFailure);
    EXPECT_EQ(batch.reads[1].value, nullptr);
}

TEST_F(MacosBackend, WritesBooleansNumbersAndStrings) {
    const AXUIElementRef element = keep(fake::element());
    const Ref target = ref(element);

    EXPECT_EQ(platform::axSetAttribute(target, "AXSelected", WriteValue{}), 0);
    EXPECT_EQ(fake::lastWritten(), static_cast<CFTypeRef>(kCFBooleanTrue));

    WriteValue number{WriteValue::Type::number, 0.25, {}};
    EXPECT_EQ(platform::axSetAttribute(target, "AXValue", number), 0);
    EXPECT_EQ(platform::kindOf(ref(fake::lastWritten())), Kind::number);
    EXPECT_EQ(platform::numberOf(ref(fake::lastWritten())), 0.25);
    // Written as a double even when whole.
    number.number = 1;
    EXPECT_EQ(platform::axSetAttribute(target, "AXValue", number), 0);
    EXPECT_TRUE(CFNumberIsFloatType(static_cast<CFNumberRef>(fake::lastWritten())));

    // Strings arrive as exactly these UTF-16 characters, nothing dropped.
    const struct {
        const char* what;
        std::string utf8;
        std::u16string characters;
    } strings[] = {
        {"accented", "xy\xC3\xA9", u"xy\u00e9"},
        {"empty", "", u""},
        {"leading U+FEFF", "\xEF\xBB\xBF" "ab", u"\ufeffab"},
        {"U+FEFF alone", "\xEF\xBB\xBF", u"\ufeff"},
        {"emoji", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
        {"U+0000 inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : strings) {
        const WriteValue value{WriteValue::Type::string, 0, c.utf8};
        EXPECT_EQ(platform::axSetAttribute(target, "AXValue", value), 0) << c.what;
        EXPECT_EQ(charactersOf(fake::lastWritten()), c.characters) << c.what;
    }
    EXPECT_EQ(fake::calls().writes, 3 + static_cast<int>(std::size(strings)));
    const WriteValue text = WriteValue{WriteValue::Type::string, 0, "xy"};

    fake::setWriteResult(element, static_cast<AXError>(kCannotComplete));
    EXPECT_EQ(platform::axSetAttribute(target, "AXValue", text), kCannotComplete);

    // Arguments no platform call could take are refused before the call.
    const WriteValue broken{WriteValue::Type::string, 0, "\xFF"};
    EXPECT_EQ(platform::axSetAttribute(target, "AXValue", broken), kIllegalArgument);
    EXPECT_EQ(platform::axSetAttribute(nullptr, "AXValue", text), kIllegalArgument);
    EXPECT_EQ(fake::calls().writes, 4 + static_cast<int>(std::size(strings)));
}

TEST_F(MacosBackend, PerformsActionsAndHitTests) {
    const Ref application = ref(keep(fake::element()));
    EXPECT_EQ(platform::axPerformAction(application, "AXRaise"), 0);
    EXPECT_EQ(platform::axPerformAction(nullptr, "AXRaise"), kIllegalArgument);
    EXPECT_EQ(fake::calls().actions, 1);

    const AXUIElementRef hit = keep(fake::element());
    Ref out = ref(kCFBooleanTrue);
    fake::setHit(kAXErrorSuccess, hit);
    EXPECT_EQ(platform::axElementAtPosition(application, 10.5f, 20.f, &out), 0);
    EXPECT_EQ(out, ref(hit));
    platform::release(out);

    // An element handed out with an error is released, not passed on.
    fake::setHit(static_cast<AXError>(kCannotComplete), hit);
    EXPECT_EQ(platform::axElementAtPosition(application, 1, 2, &out), kCannotComplete);
    EXPECT_EQ(out, nullptr);
}

TEST_F(MacosBackend, MakesApplicationsAndWindowListsOwnedByTheCaller) {
    const Owned application(platform::axApplication(812));
    EXPECT_EQ(platform::kindOf(application.get()), Kind::element);
    const Owned windows(platform::windowList(17, 0));
    EXPECT_EQ(platform::kindOf(windows.get()), Kind::list);
    EXPECT_TRUE(platform::axIsProcessTrusted());
    // The stand-in runtime knows no NSRunningApplication.
    EXPECT_FALSE(platform::activateApplication(812));

    const Ref retained = platform::retain(application.get());
    platform::release(retained);
    platform::release(nullptr);
    EXPECT_EQ(platform::retain(nullptr), nullptr);
}

// AppKit costs start-up, and only activation needs it: nothing else the
// backend does may ask for it.
TEST_F(MacosBackend, AsksForAppKitOnlyToActivate) {
    const Owned application(platform::axApplication(812));
    const AXUIElementRef window = keep(fake::element());
    fake::setAttribute(window, "AXRole", keep(fake::string(u"AXWindow")));
    const Ref elements[] = {ref(window)};
    const std::string_view names[] = {"AXRole", "AXTitle"};
    Batch batch(2);
    platform::readBatch(elements, names, batch.reads);
    EXPECT_EQ(platform::axPerformAction(ref(window), "AXRaise"), 0);
    EXPECT_EQ(platform::axSetAttribute(application.get(), "AXFrontmost", WriteValue{}), 0);
    const Owned windows(platform::windowList(17, 0));
    EXPECT_TRUE(platform::axIsProcessTrusted());
    EXPECT_EQ(fake::calls().appKitLoads, 0);

    platform::activateApplication(812);
    EXPECT_EQ(fake::calls().appKitLoads, 1);
}

}  // namespace
}  // namespace drovane
