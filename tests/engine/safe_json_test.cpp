// Numbers read from outside JSON are range-checked before they are converted: a value the
// type cannot hold reads as nothing, never as a wrapped or undefined one.

#include "engine/safe_json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

struct Number {
    const char* text;
    std::optional<int64_t> asInt64;
    std::optional<int> asInt;
};

class NumbersRead : public ::testing::TestWithParam<Number> {};

TEST_P(NumbersRead, OnlyWhenTheTypeHoldsThem) {
    auto j = nlohmann::json::parse(GetParam().text);
    int64_t wide = 0;
    int narrow = 0;
    EXPECT_EQ(engine::safe_json::read(j, wide), GetParam().asInt64.has_value());
    if (GetParam().asInt64) {
        EXPECT_EQ(wide, *GetParam().asInt64);
    }
    EXPECT_EQ(engine::safe_json::read(j, narrow), GetParam().asInt.has_value());
    if (GetParam().asInt) {
        EXPECT_EQ(narrow, *GetParam().asInt);
    }
}

constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
constexpr int64_t kHighest = std::numeric_limits<int64_t>::max();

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
