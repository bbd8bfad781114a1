// Decoding command lines: fields, types and what is dropped.
#include "command/decode.h"

#include <gtest/gtest.h>

namespace drovane {

void PrintTo(const Cmd& c, std::ostream* os) {
    auto field = [os](const char* name, const auto& v) {
        if (v) *os << " " << name << "=" << testing::PrintToString(*v);
    };
    *os << "{kind=" << testing::PrintToString(c.kind);
    field("x", c.x);
    field("y", c.y);
    field("toX", c.toX);
    field("toY", c.toY);
    field("wheel", c.wheel);
    field("value", c.value);
    field("name", c.name);
    field("mods", c.mods);
    field("pid", c.pid);
    field("winX", c.winX);
    field("winY", c.winY);
    *os << "}";
}

namespace {

// Builds an expected command field by field.
struct Expect {
    Cmd c;
    explicit Expect(std::string kind) { c.kind = std::move(kind); }
    Expect& x(double v) { return c.x = v, *this; }
    Expect& y(double v) { return c.y = v, *this; }
    Expect& toX(double v) { return c.toX = v, *this; }
    Expect& toY(double v) { return c.toY = v, *this; }
    Expect& wheel(double v) { return c.wheel = v, *this; }
    Expect& value(std::string v) { return c.value = std::move(v), *this; }
    Expect& name(std::string v) { return c.name = std::move(v), *this; }
    Expect& mods(std::vector<std::string> v) { return c.mods = std::move(v), *this; }
    Expect& pid(int32_t v) { return c.pid = v, *this; }
    Expect& winX(double v) { return c.winX = v, *this; }
    Expect& winY(double v) { return c.winY = v, *this; }
    operator std::optional<Cmd>() const { return c; }
};

struct Case {
    std::string line;
    std::optional<Cmd> expected;  // nothing: the line fails
};

const std::optional<Cmd> kFails;

TEST(DecodeCmd, Table) {
    const std::vector<Case> cases = {
        // The whole record, and only "kind".
        {R"({"kind":"axclick","x":1,"y":2.5,"toX":-3,"toY":4e2,"wheel":-0.5,"value":"v","name":"n","mods":["cmd","x"],"pid":812,"winX":100,"winY":50})",
         Expect("axclick").x(1).y(2.5).toX(-3).toY(400).wheel(-0.5).value("v").name("n")
             .mods({"cmd", "x"}).pid(812).winX(100).winY(50)},
        {R"({"kind":"click"})", Expect("click")},
        {R"(  {"kind":"click"}	)", Expect("click")},
        {"{\"kind\":\"click\"}\r", Expect("click")},
        // Any string is a kind, the empty one and unknown ones included.
        {R"({"kind":""})", Expect("")},
        {R"({"kind":"Click"})", Expect("Click")},
        {R"({"kind":"\u0063lick\n"})", Expect("click\n")},
        // "kind" missing, null or not a string.
        {R"({})", kFails},
        {R"({"x":1})", kFails},
        {R"({"kind":null})", kFails},
        {R"({"kind":5})", kFails},
        {R"({"kind":["click"]})", kFails},
        {R"({"Kind":"click"})", kFails},
        // Absent, null and values.
        {R"({"kind":"k","x":null,"y":null,"value":null,"mods":null,"pid":null,"winY":null})",
         Expect("k")},
        {R"({"kind":"k","x":0})", Expect("k").x(0)},
        {R"({"kind":"k","x":100.0,"y":-0})", Expect("k").x(100).y(0)},
        {R"({"kind":"k","x":"100"})", kFails},
        {R"({"kind":"k","y":true})", kFails},
        {R"({"kind":"k","wheel":[1]})", kFails},
        {R"({"kind":"k","winX":{}})", kFails},
        {R"({"kind":"k","value":""})", Expect("k").value("")},
        {R"({"kind":"k","value":"a\"b\\c\u00e9\ud83d\ude00"})",
         Expect("k").value("a\"b\\c\xC3\xA9\xF0\x9F\x98\x80")},
        {R"({"kind":"k","value":5})", kFails},
        {R"({"kind":"k","name":false})", kFails},
        // mods: strings only; empty is not absent.
        {R"({"kind":"k","mods":[]})", Expect("k").mods({})},
        {R"({"kind":"k","mods":["cmd","shift"]})", Expect("k").mods({"cmd", "shift"})},
        {R"({"kind":"k","mods":["cmd",1]})", kFails},
        {R"({"kind":"k","mods":["cmd",null]})", kFails},
        {R"({"kind":"k","mods":[["cmd"]]})", kFails},
        {R"({"kind":"k","mods":[{"a":"cmd"}]})", kFails},
        {R"({"kind":"k","mods":"cmd"})", kFails},
        // pid: a whole number within 32 bits, however written.
        {R"({"kind":"k","pid":-5})", Expect("k").pid(-5)},
        {R"({"kind":"k","pid":2147483647})", Expect("k").pid(INT32_MAX)},
        {R"({"kind":"k","pid":-2147483648})", Expect("k").pid(INT32_MIN)},
        {R"({"kind":"k","pid":2147483648})", kFails},
        {R"({"kind":"k","pid":-2147483649})", kFails},
        {R"({"kind":"k","pid":3000000000})", kFails},
        {R"({"kind":"k","pid":18446744073709551616})", kFails},
        {R"({"kind":"k","pid":1.5})", kFails},
        {R"({"kind":"k","pid":5.0})", Expect("k").pid(5)},
        {R"({"kind":"k","pid":5e0})", Expect("k").pid(5)},
        {R"({"kind":"k","pid":50E-1})", Expect("k").pid(5)},
        {R"({"kind":"k","pid":-0})", Expect("k").pid(0)},
        {R"({"kind":"k","pid":-0.0})", Expect("k").pid(0)},
        {R"({"kind":"k","pid":2147483647.0})", Expect("k").pid(INT32_MAX)},
        {R"({"kind":"k","pid":2147483647.5})", kFails},
        {R"({"kind":"k","pid":1e400})", kFails},
        {R"({"kind":"k","pid":"5"})", kFails},
        {R"({"kind":"k","pid":true})", kFails},
        // Numbers beyond a double fail; huge integers give the nearest double.
        {R"({"kind":"k","x":1e400})", kFails},
        {R"({"kind":"k","x":-1e400})", kFails},
        {R"({"kind":"k","x":1e-400})", Expect("k").x(0)},
        {R"({"kind":"k","wheel":1e19})", Expect("k").wheel(1e19)},
        {R"({"kind":"k","wheel":18446744073709551615})", Expect("k").wheel(18446744073709551616.0)},
        {R"({"kind":"k","wheel":-9223372036854775809})", Expect("k").wheel(-9223372036854775808.0)},
        {R"({"kind":"k","x":9007199254740993})", Expect("k").x(9007199254740992.0)},
        {R"({"kind":"k","x":123456789012345678901234567890})",
         Expect("k").x(123456789012345678901234567890.0)},
        {R"({"kind":"k","x":NaN})", kFails},
        {R"({"kind":"k","x":Infinity})", kFails},
        {R"({"kind":"k","x":-Infinity})", kFails},
        {R"({"kind":"k","x":+1})", kFails},
        {R"({"kind":"k","x":01})", kFails},
        {R"({"kind":"k","x":1.})", kFails},
        {R"({"kind":"k","x":.5})", kFails},
        {R"({"kind":"k","x":0x10})", kFails},
        // Keys are case-sensitive; unknown keys are ignored whatever they hold.
        {R"({"kind":"k","PID":"nonsense","X":1})", Expect("k")},
        {R"({"kind":"k","extra":[1,[2,{"pid":"x","kind":null}]],"more":{"x":"y"},"pid":3})",
         Expect("k").pid(3)},
        {R"({"extra":{"kind":"nested"},"kind":"k"})", Expect("k")},
        // A repeated key: the last occurrence counts, earlier ones are ignored.
        {R"({"kind":"a","kind":"b"})", Expect("b")},
        {R"({"kind":"k","pid":1.5,"pid":7})", Expect("k").pid(7)},
        {R"({"kind":"k","pid":7,"pid":1.5})", kFails},
        {R"({"kind":"k","x":1,"x":null})", Expect("k")},
        {R"({"kind":"k","mods":["a",1],"mods":["b"]})", Expect("k").mods({"b"})},
        {R"({"kind":"k","mods":["a","b"],"mods":["c"]})", Expect("k").mods({"c"})},
        {R"({"kind":"k","mods":["a"],"mods":[2]})", kFails},
        {R"({"kind":5,"kind":"k"})", Expect("k")},
        // Not one object.
        {R"([{"kind":"click"}])", kFails},
        {R"("click")", kFails},
        {R"(5)", kFails},
        {R"(null)", kFails},
        {R"({"kind":"click"}{"kind":"click"})", kFails},
        {R"({"kind":"click"} {"kind":"click"})", kFails},
        {R"({"kind":"click"},)", kFails},
        {R"({"kind":"click"} x)", kFails},
        {R"({"kind":"click")", kFails},
        {R"({"kind":"click",})", kFails},
        {R"({kind:"click"})", kFails},
        {R"({'kind':'click'})", kFails},
        {R"({"kind":"click"} // comment)", kFails},
        {R"(/* c */ {"kind":"click"})", kFails},
        {"", kFails},
        {"   ", kFails},
        // Control characters must be escaped; lone surrogates are refused.
        {"{\"kind\":\"a\tb\"}", kFails},
        {R"({"kind":"k","value":"\ud800"})", kFails},
        {R"({"kind":"k","value":"\udc00x"})", kFails},
        // A NUL byte is never JSON, not even after a complete object.
        {std::string("{\"kind\":\"click\"}\0", 17), kFails},
        {std::string("{\"kind\":\"cl\0ick\"}", 17), kFails},
        {std::string("\0", 1), kFails},
        // A byte order mark at the very start is ignored; anywhere else it
        // is not JSON.
        {"\xEF\xBB\xBF{\"kind\":\"click\"}", Expect("click")},
        {" \xEF\xBB\xBF{\"kind\":\"click\"}", kFails},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeCmd(c.line), c.expected) << testing::PrintToString(c.line);
    }
}

TEST(DecodeCmd, DeepNestingUnderAnUnknownKeyIsPassedOver) {
    const size_t depth = 1'000'000;
    std::string line = R"({"kind":"k","deep":)";
    line.append(depth, '[');
    line.append(depth, ']');
    line += R"(,"pid":4})";
    EXPECT_EQ(decodeCmd(line), std::optional<Cmd>(Expect("k").pid(4)));

    line = R"({"kind":"k","deep":)";
    line.append(depth, '[');  // never closed
    EXPECT_EQ(decodeCmd(line), kFails);

    std::string objects = R"({"kind":"k","x":)";
    for (size_t i = 0; i < depth; ++i) objects += R"({"a":)";
    objects += "1";
    objects.append(depth, '}');
    objects += "}";
    EXPECT_EQ(decodeCmd(objects), kFails);  // x is an object
}

TEST(DecodeCmd, DeepArrayAtTheTopFailsAtOnce) {
    EXPECT_EQ(decodeCmd(std::string(1'000'000, '[')), kFails);
}

TEST(DecodeCmd, HugeStrings) {
    const std::string big(20 * 1024 * 1024, 'a');
    EXPECT_EQ(decodeCmd(R"({"kind":"text","value":")" + big + R"("})"),
              std::optional<Cmd>(Expect("text").value(big)));
    EXPECT_EQ(decodeCmd(R"({"kind":"text","junk":")" + big + R"("})"),
              std::optional<Cmd>(Expect("text")));
    EXPECT_EQ(decodeCmd(R"({"kind":"text","value":")" + big), kFails);
}

}  // namespace
}  // namespace drovane
