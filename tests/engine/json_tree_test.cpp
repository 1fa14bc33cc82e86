// Content's compact tree holds what nlohmann's parser reads from the same text: kinds of
// numbers, unescaped strings, members in order, the last of a repeated key, and refusal of
// what is not JSON.

#include "engine/json_tree.h"
#include "engine/safe_json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using engine::JsonNode;

// Compares a node with nlohmann's value of the same text, down to every member.
void expectSame(const JsonNode& node, const nlohmann::json& j, const std::string& where) {
    // The path grows with every descent, so a failure deep in a document names its spot, such as
    // root.components[0].type.
    SCOPED_TRACE(where);
    switch (j.type()) {
        case nlohmann::json::value_t::null: EXPECT_TRUE(node.isNull()); break;
        case nlohmann::json::value_t::boolean:
            // ASSERT_TRUE leaves only this call, before an accessor is used on a node of the wrong
            // kind; the caller still goes on to the next member or element.
            ASSERT_TRUE(node.isBoolean());
            EXPECT_EQ(node.boolean(), j.get<bool>());
            break;
        case nlohmann::json::value_t::number_integer:
            ASSERT_TRUE(node.isInteger());
            EXPECT_EQ(node.integer(), j.get<int64_t>());
            break;
        // nlohmann reads an integer without a minus sign as unsigned, so "7" comes here and "-7"
        // goes to the case above. The node has to draw the same line.
        case nlohmann::json::value_t::number_unsigned:
            ASSERT_TRUE(node.isUnsigned());
            EXPECT_EQ(node.unsignedInteger(), j.get<uint64_t>());
            break;
        case nlohmann::json::value_t::number_float:
            ASSERT_TRUE(node.isFloat());
            // Exact equality is meant: both parsers must round to the same double. A tolerance
            // would let 5e-324 pass as zero.
            EXPECT_EQ(node.number(), j.get<double>());
            break;
        case nlohmann::json::value_t::string:
            ASSERT_TRUE(node.isString());
            EXPECT_EQ(node.string(), j.get<std::string>());
            break;
        case nlohmann::json::value_t::array:
            ASSERT_TRUE(node.isArray());
            // Equal sizes are required before indexing, so that node[i] stays within the node's
            // elements.
            ASSERT_EQ(node.size(), j.size());
            for (size_t i = 0; i < j.size(); ++i)
                expectSame(node[i], j[i], where + "[" + std::to_string(i) + "]");
            break;
        case nlohmann::json::value_t::object:
            ASSERT_TRUE(node.isObject());
            // Together with the lookup of every key below, equal sizes rule out extra members. For
            // {"a": 1, "b": 2, "a": 3} the node must count 2, not 3.
            ASSERT_EQ(node.size(), j.size());
            // nlohmann's default object goes through its keys sorted, so this loop says nothing
            // about the order in the text; KeepsMembersInTheOrderOfTheText checks that.
            for (auto& [key, value] : j.items()) {
                const JsonNode* member = node.find(key);
                ASSERT_NE(member, nullptr) << key;
                EXPECT_EQ(member->key(), key);
                expectSame(*member, value, where + "." + key);
            }
            break;
        default: FAIL() << "unexpected kind";
    }
}

class TreeOfText : public ::testing::TestWithParam<const char*> {};

TEST_P(TreeOfText, HoldsWhatNlohmannReads) {
    const std::string text = GetParam();
    std::string problem;
    auto tree = engine::safe_json::parseTree(text, problem);
    ASSERT_TRUE(tree) << problem;
    expectSame(tree->root(), nlohmann::json::parse(text), "root");
}

// Here nlohmann has already dropped the earlier values of repeated keys, so this checks the
// copying of a finished value and not the tree's own parsing.
TEST_P(TreeOfText, AlikeWhenCopiedFromNlohmannsValue) {
    const auto j = nlohmann::json::parse(GetParam());
    auto tree = engine::JsonTree::fromJson(j);
    ASSERT_TRUE(tree);
    expectSame(tree->root(), j, "root");
}

// Both tests above run on every row, and a row must be valid JSON because nlohmann's parse throws
// otherwise. 18446744073709551615 is the largest 64-bit unsigned integer, while the thirty-digit
// number fits no integer type and is read as a double. The last row writes 20 members under 17
// different keys, so its tree must have 17.
INSTANTIATE_TEST_SUITE_P(
    Table, TreeOfText,
    ::testing::Values(
        "7", "-7", "18446744073709551615", "1.7976931348623157e308", "5e-324",
        "123456789012345678901234567890", "-0.5e-3", "true", "null", "\"\"", "[]", "{}",
        R"("caf\u00e9 \ud83d\ude00 \"quoted\" \\ \n")",
        R"({"name": "Part", "position": [1, -2, 3.5], "children": [{"name": "A"}, {}, []],
            "components": [{"type": "GroupPath", "points": [[0, 0, 0], [0, 0, 10]]}]})",
        R"([[[[[]]]], {"a": {"b": {"c": [1, {"d": null}]}}}, "tail"])",
        // A repeated key keeps its last value, at any size of object.
        R"({"a": 1, "b": 2, "a": 3})",
        R"({"k0": 0, "k1": 1, "k2": 2, "k3": 3, "k4": 4, "k5": 5, "k6": 6, "k7": 7, "k8": 8,
            "k9": 9, "k10": 10, "k11": 11, "k12": 12, "k13": 13, "k14": 14, "k15": 15,
            "k16": 16, "k3": "again", "k16": [16], "k0": {"zero": 0}})"));

TEST(JsonTree, KeepsMembersInTheOrderOfTheText) {
    auto tree = engine::JsonTree::parse(R"({"zeta": 1, "alpha": 2, "mid": 3})");
    ASSERT_TRUE(tree);
    // Sorted keys would give "alpha mid zeta ", so the expected string can only come from the
    // order of the text.
    std::string keys;
    for (const JsonNode& member : tree->root()) keys += std::string(member.key()) + " ";
    EXPECT_EQ(keys, "zeta alpha mid ");
}

TEST(JsonTree, HasNoMembersOutsideArraysAndObjects) {
    auto tree = engine::JsonTree::parse(R"({"s": "text", "n": 4})");
    ASSERT_TRUE(tree);
    const JsonNode& s = *tree->root().find("s");
    EXPECT_EQ(s.size(), 0u);
    // Equal iterators make a loop over a string or number run zero times, so callers need not
    // check the kind first.
    EXPECT_EQ(s.begin(), s.end());
    EXPECT_EQ(s.find("t"), nullptr);
    EXPECT_EQ(tree->root().find("missing"), nullptr);
}

class NotJson : public ::testing::TestWithParam<const char*> {};

TEST_P(NotJson, IsRefusedAsNlohmannRefusesIt) {
    std::string problem;
    EXPECT_FALSE(engine::safe_json::parseTree(GetParam(), problem));
    EXPECT_EQ(problem, "is not valid JSON");
    EXPECT_FALSE(engine::safe_json::parse(GetParam(), problem));
}

INSTANTIATE_TEST_SUITE_P(Table, NotJson,
                         ::testing::Values("", "   ", "{", "[1, 2", "{\"a\" 1}", "[1] [2]", "1e999",
                                           "\"\xff\xfe\"", "// comment\n{}", "{\"a\": 1,}",
                                           "\"\\ud83d\""));

TEST(JsonTree, KeepsTheBoundsOfOutsideText) {
    std::string problem;
    EXPECT_FALSE(engine::safe_json::parseTree(std::string(300, '[') + std::string(300, ']'),
                                              problem));
    EXPECT_EQ(problem, "is nested deeper than 256 levels");
    // The two quotes bring the text to kMaxBytes + 2 bytes. It is valid JSON otherwise, so only
    // the size can refuse it.
    std::string huge = "\"" + std::string(engine::safe_json::kMaxBytes, 'x') + "\"";
    EXPECT_FALSE(engine::safe_json::parseTree(huge, problem));
    EXPECT_EQ(problem, fmt::format("is larger than {} bytes", engine::safe_json::kMaxBytes));
    // As deep as allowed is read.
    auto deepest = engine::safe_json::parseTree(std::string(256, '[') + std::string(256, ']'),
                                                problem);
    ASSERT_TRUE(deepest);
    const JsonNode* n = &deepest->root();
    int depth = 1;
    // Each array but the innermost holds exactly one element. Starting from 1 for the outermost,
    // 255 descents reach the empty array, whose size of 0 ends the loop at 256.
    while (n->size() == 1) {
        n = &(*n)[0];
        ++depth;
    }
    EXPECT_EQ(depth, 256);
    // One level more is refused, also where the text is broken further on, as parse() says.
    for (std::string tail : {std::string(257, ']'), std::string("x")}) {
        EXPECT_FALSE(engine::safe_json::parseTree(std::string(257, '[') + tail, problem));
        EXPECT_EQ(problem, "is nested deeper than 256 levels");
        EXPECT_FALSE(engine::safe_json::parse(std::string(257, '[') + tail, problem));
        EXPECT_EQ(problem, "is nested deeper than 256 levels");
    }
    // Brackets inside strings are no nesting.
    EXPECT_TRUE(engine::safe_json::parseTree("[\"" + std::string(300, '[') + "\"]", problem));
}

}  // namespace
