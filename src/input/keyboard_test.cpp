// Typing text and pressing named keys, checked in the simulated desktop's
// record.
#include "input/keyboard.h"

#include "input/key_codes.h"
#include "input/sim_input_test_support.h"
#include "platform/macos/quartz_numbers.h"
#include "platform/sim/record_lines.h"

namespace drovane {
namespace {

using Lines = std::vector<std::string>;

using sim::lines::key;
// The down-up pair and pause of one typed piece; `json` is the text as the
// record writes it.
void typed(Lines& out, const std::string& json, size_t units) {
    const std::string extra = R"(,"text":)" + json + R"(,"units":)" + std::to_string(units);
    out.push_back(key(true, 0, extra));
    out.push_back(key(false, 0, extra));
    out.push_back(R"({"op":"pause","us":2000})");
}
std::string repeat(std::string_view piece, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += piece;
    return out;
}

// Text typed system-wide and the pieces it must arrive in: each piece's
// record text and its UTF-16 units, one key press and pause apiece.
struct TypingCase {
    const char* what;
    std::string text;
    std::vector<std::pair<std::string, size_t>> pieces;
};

void expectTyped(const std::vector<TypingCase>& cases) {
    for (const TypingCase& c : cases) {
        sim::clearRecord();
        typeText(c.text, std::nullopt);
        Lines expected;
        for (const auto& [json, units] : c.pieces) typed(expected, json, units);
        EXPECT_EQ(sim::record(), expected) << c.what;
    }
}

using KeyboardTest = InputTest;

TEST_F(KeyboardTest, TypesOneUserPerceivedCharacterPerKeyPress) {
    const std::string acute = "\xCC\x81";                    // U+0301, 1 unit
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
                               "\xF0\x9F\x91\xA7";           // man ZWJ woman ZWJ girl, 8 units
    const std::string flag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";  // regional indicators F R
    const std::string grin = "\xF0\x9F\x98\x80";                   // U+1F600, 2 units
    const std::vector<TypingCase> cases = {
        {"empty", "", {}},
        {"two letters", "ab", {{R"("a")", 1}, {R"("b")", 1}}},
        {"combining accent", "e" + acute, {{"\"e" + acute + "\"", 2}}},
        {"outside the BMP", grin, {{"\"" + grin + "\"", 2}}},
        {"zwj sequence", family, {{"\"" + family + "\"", 8}}},
        {"flag", flag, {{"\"" + flag + "\"", 4}}},
        {"crlf is one character", "\r\n", {{R"("\r\n")", 2}}},
        {"line feed", "\n", {{R"("\n")", 1}}},
        {"tab then letter", "\tx", {{R"("\t")", 1}, {R"("x")", 1}}},
        {"invalid byte", "a\xFF", {{R"("a")", 1}, {"\"\xEF\xBF\xBD\"", 1}}},
    };
    expectTyped(cases);
}

TEST_F(KeyboardTest, SplitsACharacterTooLongForOneEventAtCodePoints) {
    const std::string acute = "\xCC\x81";                // 1 unit
    const std::string stem = "\xF0\x9D\x85\xA5";         // U+1D165, a combining mark, 2 units
    const std::vector<TypingCase> cases = {
        {"exactly 20 units stays whole",
         "a" + repeat(acute, 19) + "b",
         {{"\"a" + repeat(acute, 19) + "\"", 20}, {R"("b")", 1}}},
        {"21 units become 20 and 1",
         "a" + repeat(acute, 20),
         {{"\"a" + repeat(acute, 19) + "\"", 20}, {"\"" + acute + "\"", 1}}},
        {"45 units become 20, 20 and 5",
         "a" + repeat(acute, 44),
         {{"\"a" + repeat(acute, 19) + "\"", 20},
          {"\"" + repeat(acute, 20) + "\"", 20},
          {"\"" + repeat(acute, 5) + "\"", 5}}},
        {"a surrogate pair is never cut",
         "a" + repeat(acute, 18) + stem + "z",
         {{"\"a" + repeat(acute, 18) + "\"", 19}, {"\"" + stem + "\"", 2}, {R"("z")", 1}}},
        {"pairs up to the limit",
         "a" + repeat(acute, 17) + stem + stem,
         {{"\"a" + repeat(acute, 17) + stem + "\"", 20}, {"\"" + stem + "\"", 2}}},
    };
    expectTyped(cases);
}

TEST_F(KeyboardTest, TypesToTheProcess) {
    typeText("a", 812);
    const std::string extra = R"(,"text":"a","units":1)";
    EXPECT_EQ(record(), (Lines{key(true, 0, extra, "812"), key(false, 0, extra, "812"),
                               R"({"op":"pause","us":2000})"}));
}

TEST_F(KeyboardTest, SkipsACharacterWhoseEventsCannotBothBeCreated) {
    // Creations: a down 0, a up 1, b down 2, b up 3, c down 4, c up 5.
    sim::failEventCreation(2);  // b's down
    typeText("abc", std::nullopt);
    Lines expected;
    typed(expected, R"("a")", 1);
    typed(expected, R"("c")", 1);
    EXPECT_EQ(record(), expected);

    sim::clearRecord();
    sim::failEventCreation(3);  // b's up: its down is released unposted
    typeText("abc", std::nullopt);
    EXPECT_EQ(record(), expected);
}

class PressKeyTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        buildKeyCodes();
    }
};

TEST_F(PressKeyTest, Table) {
    using Mods = std::optional<std::vector<std::string>>;
    struct Case {
        std::string name;
        Mods mods;
        Lines expected;
    };
    const std::string flags = sim::lines::flags(1179648);
    const std::vector<Case> cases = {
        {"return", std::nullopt, {key(true, 36), key(false, 36)}},
        {"fwd-delete", Mods{std::vector<std::string>{}}, {key(true, 117), key(false, 117)}},
        {"page-down",
         Mods{{"cmd", "shift"}},
         {key(true, 121, flags), key(false, 121, flags)}},
        // No recognised modifier: the events keep the flags of their creation.
        {"tab", Mods{{"fn"}}, {key(true, 48), key(false, 48)}},
        {"Return", std::nullopt, {}},
        {"a", std::nullopt, {}},
        {"enter", Mods{{"cmd"}}, {}},
        {" esc", std::nullopt, {}},
        {"", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        sim::clearRecord();
        pressKey(c.name, std::nullopt, c.mods);
        EXPECT_EQ(record(), c.expected) << c.name;
    }
}

// The record names a key the way a host names it.
TEST_F(PressKeyTest, EveryNamedKeyIsNamedInTheRecord) {
    for (const auto& [name, named] : makeKeyCodes()) {
        sim::clearRecord();
        pressKey(name, std::nullopt, std::nullopt);
        const std::string code = std::to_string(platform::quartz::keyCodeOf(named));
        const std::string expected = R"("keyCode":)" + code + R"(,"key":")" + name + '"';
        ASSERT_EQ(record().size(), 2u) << name;
        EXPECT_NE(record()[0].find(expected), std::string::npos) << record()[0];
    }
}

TEST_F(PressKeyTest, ToTheProcessWithNoPause) {
    pressKey("esc", 5, std::vector<std::string>{"ctrl"});
    const std::string extra = sim::lines::flags(262144);
    EXPECT_EQ(record(), (Lines{key(true, 53, extra, "5"), key(false, 53, extra, "5")}));
}

TEST_F(PressKeyTest, NothingWhenEitherEventCannotBeCreated) {
    for (int failing : {0, 1}) {
        sim::clearRecord();
        sim::failEventCreation(failing);
        pressKey("space", std::nullopt, std::nullopt);
        EXPECT_TRUE(record().empty()) << failing;
    }
}

}  // namespace
}  // namespace drovane
