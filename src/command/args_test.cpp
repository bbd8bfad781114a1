// The parsing of subcommand arguments.
#include "command/args.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace drovane {
namespace {

struct PidCase {
    std::string text;
    std::optional<int32_t> value;
};

TEST(ParsePid, Table) {
    const PidCase cases[] = {
        {"42", 42},
        {"+42", 42},
        {"-42", -42},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"+2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"00000000002147483647", 2147483647},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {" 42", std::nullopt},
        {"42 ", std::nullopt},
        {"\t42", std::nullopt},
        {"42x", std::nullopt},
        {"4 2", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"4.0", std::nullopt},
        {"abc", std::nullopt},
        {"\xd9\xa4\xd9\xa2", std::nullopt},  // Arabic-Indic digits four, two
        {"４２", std::nullopt},              // full-width digits
        {std::string("4\0" "2", 3), std::nullopt},
    };
    for (const PidCase& c : cases) {
        EXPECT_EQ(parsePid(c.text), c.value) << '"' << c.text << '"';
    }
}

struct CoordinateCase {
    std::string text;
    std::optional<double> value;
};

TEST(ParseCoordinate, Table) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const CoordinateCase cases[] = {
        {"10", 10},
        {"10.5", 10.5},
        {"-1279.5", -1279.5},
        {"+3", 3},
        {".5", 0.5},
        {"5.", 5},
        {"1e2", 100},
        {"1E-2", 0.01},
        {"0x10", 16},
        {"0X1p4", 16},
        {"-0x.8", -0.5},
        {"inf", kInf},
        {"-Infinity", -kInf},
        {"INF", kInf},
        {"1e400", kInf},     // beyond a double: infinity, as strtod answers
        {"-1e400", -kInf},
        {"1e-400", 0},       // below the smallest double: zero
        {"", std::nullopt},
        {" 10", std::nullopt},
        {"\t10", std::nullopt},
        {"\n10", std::nullopt},
        {"\v10", std::nullopt},
        {"\f10", std::nullopt},
        {"\r10", std::nullopt},
        {"10 ", std::nullopt},
        {"10\n", std::nullopt},
        {"10px", std::nullopt},
        {"10,5", std::nullopt},  // the decimal point is "." whatever the locale
        {"1e", std::nullopt},
        {"0x", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"abc", std::nullopt},
        {"infinite", std::nullopt},
        {std::string("1\0" "2", 3), std::nullopt},
    };
    for (const CoordinateCase& c : cases) {
        EXPECT_EQ(parseCoordinate(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ParseCoordinate, NotANumberWords) {
    for (const char* text : {"nan", "NaN", "-nan", "nan(123)", "NAN(abc_1)"}) {
        const std::optional<double> value = parseCoordinate(text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_TRUE(std::isnan(*value)) << text;
    }
    EXPECT_EQ(parseCoordinate("nan("), std::nullopt);
}

TEST(ArgumentAt, MissingPositionsReadAsEmptyText) {
    const std::vector<std::string> args = {"drovane", "axtree", "42"};
    EXPECT_EQ(argumentAt(args, 2), "42");
    EXPECT_EQ(argumentAt(args, 3), "");
    EXPECT_EQ(argumentAt(args, 99), "");
}

}  // namespace
}  // namespace drovane
