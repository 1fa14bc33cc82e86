// Numbers read from outside JSON are range-checked before they are converted: a value the
// type cannot hold reads as nothing, never as a wrapped or undefined one.

#include "engine/safe_json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// A text and what each width must read from it; nullopt means that the read must return false.
struct Number {
    const char* text;
    std::optional<int64_t> asInt64;
    std::optional<int> asInt;
};

class NumbersRead : public ::testing::TestWithParam<Number> {};

// A template, because read() takes both nlohmann's values and the nodes of the compact tree, and
// both must obey the same table.
template <class Json>
void expectRead(const Json& j, const Number& n) {
    int64_t wide = 0;
    int narrow = 0;
    EXPECT_EQ(engine::safe_json::read(j, wide), n.asInt64.has_value());
    // The value is compared only after a read that should succeed; a refused read is judged by its
    // result alone.
    if (n.asInt64) {
        EXPECT_EQ(wide, *n.asInt64);
    }
    EXPECT_EQ(engine::safe_json::read(j, narrow), n.asInt.has_value());
    if (n.asInt) {
        EXPECT_EQ(narrow, *n.asInt);
    }
}

TEST_P(NumbersRead, OnlyWhenTheTypeHoldsThem) {
    expectRead(nlohmann::json::parse(GetParam().text), GetParam());
}

TEST_P(NumbersRead, AlikeFromContentsCompactTree) {
    std::string problem;
    auto tree = engine::safe_json::parseTree(GetParam().text, problem);
    ASSERT_TRUE(tree) << problem;
    expectRead(tree->root(), GetParam());
}

constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
constexpr int64_t kHighest = std::numeric_limits<int64_t>::max();

// A number written as a float is accepted if it is whole and in range: -2147483648.0 fits an int,
// while 7.5 fits neither type. 2147483648 is one past the largest int and reads only as 64 bits. A
// string of digits is not a number.
INSTANTIATE_TEST_SUITE_P(
    Table, NumbersRead,
    ::testing::Values(Number{"2147483647", 2147483647, 2147483647},
                      Number{"2147483648", 2147483648, std::nullopt},
                      Number{"-2147483648.0", -2147483648LL, -2147483647 - 1},
                      Number{"7.5", std::nullopt, std::nullopt},
                      Number{"9223372036854775807", kHighest, std::nullopt},
                      Number{"9223372036854775808", std::nullopt, std::nullopt},
                      // 2^63 as a double: one past the largest 64-bit integer.
                      Number{"9.2233720368547758e18", std::nullopt, std::nullopt},
                      Number{"-9.2233720368547758e18", kLowest, std::nullopt},
                      Number{"1e300", std::nullopt, std::nullopt},
                      Number{"\"12\"", std::nullopt, std::nullopt}));

}  // namespace
