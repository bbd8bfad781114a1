// Batched reads: one round trip per element, and what each entry of the
// platform's answer becomes.
#include <functional>
#include <string>
#include <vector>

#include "backend_fixture.h"
#include "platform/macos/element.h"
#include "platform/platform.h"
#include "value_text.h"

namespace drovane {
namespace {

using platform::AxError;
using platform::ElementRef;
using platform::Read;

constexpr AXError kCannotComplete = static_cast<AXError>(-25204);

ElementRef handleOn(AXUIElementRef element) {
    return platform::macos::retainElement(element);
}

// A read as "error: value".
std::string readText(const Read& read) {
    return std::to_string(static_cast<int32_t>(read.error)) + ": " + textOf(read.value);
}

std::vector<Read> readAll(std::span<const ElementRef> elements,
                          std::span<const std::string_view> names) {
    std::vector<Read> reads(elements.size() * names.size());
    platform::readBatch(elements, names, reads);
    return reads;
}

TEST_F(MacosBackend, BatchReadsEachElementInOneRoundTrip) {
    const AXUIElementRef button = keep(fake::element("button"));
    fake::setAttribute(button, "AXRole", keep(fake::string(u"AXButton")));
    fake::setAttributeError(button, "AXTitle", kCannotComplete);
    fake::setAttribute(button, "AXValue", nullptr);  // read succeeds without a value
    fake::setActionNames(button, keep(fake::array({keep(fake::string(u"AXPress"))})));
    const AXUIElementRef gone = keep(fake::element("gone"));
    fake::setMultipleError(gone, kCannotComplete);

    const ElementRef elements[] = {handleOn(button), nullptr, handleOn(gone)};
    const std::string_view names[] = {"AXRole", platform::kActionNames, "AXTitle", "AXMissing",
                                      "AXValue"};
    const std::vector<Read> reads = readAll(elements, names);

    EXPECT_EQ(fake::calls().multipleReads, 2);  // the null element is not asked
    EXPECT_EQ(fake::calls().singleReads, 0);
    EXPECT_EQ(fake::calls().actionNameReads, 2);
    const std::vector<std::string> expected = {
        "0: \"AXButton\"", "0: [\"AXPress\"]", "-25204: none", "-25205: none", "0: none",
        // The null element: every name refused.
        "-25201: none", "-25201: none", "-25201: none", "-25201: none", "-25201: none",
        // A multiple read that fails as a whole fails each of its attributes;
        // the action names are read apart and still arrive.
        "-25204: none", "0: []", "-25204: none", "-25204: none", "-25204: none"};
    ASSERT_EQ(reads.size(), expected.size());
    for (size_t i = 0; i < reads.size(); ++i) EXPECT_EQ(readText(reads[i]), expected[i]) << i;
}

// The same attribute read in a batch (one multiple read) and alone (the
// single read): the multiple read marks a missing value with the null
// object and a failed attribute with a boxed error, so those two mean "no
// value" and "error" there, and are plain values anywhere else.
TEST_F(MacosBackend, EntriesOfAMultipleReadAreValuesNoValueOrErrors) {
    const auto value = [this](CFTypeRef object) {
        return [this, object](AXUIElementRef element) {
            fake::setAttribute(element, "AXSubject", keep(object));
        };
    };
    const struct {
        const char* what;
        std::function<void(AXUIElementRef)> set;
        std::string inBatch;
        std::string alone;
    } cases[] = {
        {"a string", value(fake::string(u"Save")), "0: \"Save\"", "0: \"Save\""},
        {"no value",
         [](AXUIElementRef element) { fake::setAttribute(element, "AXSubject", nullptr); },
         "0: none", "0: none"},
        {"the null object as the value", value(CFRetain(fake::nullObject())), "0: none",
         "0: unknown"},
        {"a boxed error as the value", value(fake::boxedError(kCannotComplete)),
         "-25204: none", "0: boxed other"},
        {"a boxed success as the value: the batch cannot tell a failure apart",
         value(fake::boxedError(kAXErrorSuccess)), "-25200: none", "0: boxed other"},
        {"an error",
         [](AXUIElementRef element) {
             fake::setAttributeError(element, "AXSubject", kCannotComplete);
         },
         "-25204: none", "-25204: none"},
        {"an attribute the element does not have", [](AXUIElementRef) {}, "-25205: none",
         "-25205: none"},
        {"a boxed point", value(fake::boxedPoint(1, 2)), "0: point(1, 2)", "0: point(1, 2)"},
        {"a list of elements", value(fake::array({keep(fake::element("child"))})),
         "0: [element(child)]", "0: [element(child)]"},
    };
    for (const auto& c : cases) {
        const AXUIElementRef element = keep(fake::element("subject"));
        fake::setAttribute(element, "AXRole", keep(fake::string(u"AXGroup")));
        c.set(element);
        const ElementRef handles[] = {handleOn(element)};

        const std::string_view both[] = {"AXRole", "AXSubject"};
        const int multipleBefore = fake::calls().multipleReads;
        EXPECT_EQ(readText(readAll(handles, both)[1]), c.inBatch) << c.what;
        EXPECT_EQ(fake::calls().multipleReads, multipleBefore + 1) << c.what;

        const std::string_view one[] = {"AXSubject"};
        const int singleBefore = fake::calls().singleReads;
        EXPECT_EQ(readText(readAll(handles, one)[0]), c.alone) << c.what;
        EXPECT_EQ(fake::calls().singleReads, singleBefore + 1) << c.what;
    }
}

TEST_F(MacosBackend, BatchOfOneAttributeUsesTheSingleRead) {
    const AXUIElementRef element = keep(fake::element("row"));
    fake::setAttribute(element, "AXRole", keep(fake::string(u"AXRow")));
    fake::setActionNamesError(element, kCannotComplete);
    const ElementRef elements[] = {handleOn(element)};
    const std::string_view names[] = {platform::kActionNames, "AXRole"};
    const std::vector<Read> reads = readAll(elements, names);

    EXPECT_EQ(fake::calls().singleReads, 1);
    EXPECT_EQ(fake::calls().multipleReads, 0);
    EXPECT_EQ(readText(reads[0]), "-25204: none");
    EXPECT_EQ(readText(reads[1]), "0: \"AXRow\"");
}

TEST_F(MacosBackend, BatchAnswerShortOfEntriesFailsTheRest) {
    const AXUIElementRef element = keep(fake::element("row"));
    fake::setAttribute(element, "AXRole", keep(fake::string(u"AXRow")));
    fake::setAttribute(element, "AXTitle", keep(fake::string(u"Name")));
    fake::setMultipleShort(element, 1);
    const ElementRef elements[] = {handleOn(element)};
    const std::string_view names[] = {"AXRole", "AXTitle"};
    const std::vector<Read> reads = readAll(elements, names);

    EXPECT_EQ(readText(reads[0]), "0: \"AXRow\"");
    EXPECT_EQ(readText(reads[1]), "-25200: none");
}

// A name that is not UTF-8 names no attribute; the others are still read,
// in one round trip of their own.
TEST_F(MacosBackend, NameThatIsNotUtf8IsRefused) {
    const AXUIElementRef element = keep(fake::element("row"));
    fake::setAttribute(element, "AXRole", keep(fake::string(u"AXRow")));
    fake::setAttribute(element, "AXTitle", keep(fake::string(u"Name")));
    const ElementRef elements[] = {handleOn(element)};
    const std::string_view names[] = {"AXRole", "\xFF", "AXTitle"};
    const std::vector<Read> reads = readAll(elements, names);

    EXPECT_EQ(fake::calls().multipleReads, 1);
    EXPECT_EQ(readText(reads[0]), "0: \"AXRow\"");
    EXPECT_EQ(readText(reads[1]), "-25201: none");
    EXPECT_EQ(readText(reads[2]), "0: \"Name\"");
}

}  // namespace
}  // namespace drovane
