#pragma once
// A parsed JSON text held compactly for reading once: every value is one fixed-size node in a
// single array (the members of an array or object side by side), every string a slice of one
// character buffer. Building it costs no allocation per value and freeing it a few, whatever
// the size of the text, which keeps loading content linear in its length. Values read as
// nlohmann's do: an object keeps the last of a repeated key, numbers keep the kind (signed,
// unsigned, floating) the parser gave them.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class JsonTree;

/// One value of a JsonTree; valid as long as its tree.
class JsonNode {
public:
    enum class Kind : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBoolean() const { return kind_ == Kind::Boolean; }
    bool isInteger() const { return kind_ == Kind::Integer; }
    bool isUnsigned() const { return kind_ == Kind::Unsigned; }
    bool isFloat() const { return kind_ == Kind::Float; }
    bool isNumber() const { return isInteger() || isUnsigned() || isFloat(); }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    bool boolean() const { return value_.boolean; }
    int64_t integer() const { return value_.integer; }
    uint64_t unsignedInteger() const { return value_.unsignedInteger; }
    /// Any number as a double (as nlohmann's get<double>() gives it).
    double number() const;
    std::string_view string() const { return {value_.chars, size_}; }

    /// Members of an array or object; none for other values.
    size_t size() const { return isArray() || isObject() ? size_ : 0; }
    const JsonNode* begin() const { return isArray() || isObject() ? this + value_.offset : this; }
    const JsonNode* end() const { return begin() + size(); }
    const JsonNode& operator[](size_t i) const { return begin()[i]; }
    /// The member of an object named `name`; null when there is none or this is no object.
    const JsonNode* find(std::string_view name) const;
    /// The name of this value within its object (empty elsewhere).
    std::string_view key() const { return {key_, keySize_}; }

private:
    friend class JsonTree;
    friend class JsonTreeBuilder;

    const char* key_ = nullptr;
    uint32_t keySize_ = 0;
    uint32_t size_ = 0;  // members, or bytes of a string
    Kind kind_ = Kind::Null;
    union {
        bool boolean;
        int64_t integer;
        uint64_t unsignedInteger;
        double floating;
        const char* chars;
        int64_t offset;  // from this node to its first member
    } value_{};
};

class JsonTree {
public:
    /// Parses `text` with nlohmann's parser; null when it is not valid JSON or nests arrays
    /// and objects deeper than `maxDepth`. Content goes through safe_json::parseTree, which
    /// says which.
    static std::unique_ptr<JsonTree> parse(std::string_view text, size_t maxDepth = 256);
    /// The same value as `j`.
    static std::unique_ptr<JsonTree> fromJson(const nlohmann::json& j);

    const JsonNode& root() const { return nodes_.back(); }

private:
    friend class JsonTreeBuilder;
    JsonTree() = default;

    std::vector<JsonNode> nodes_;
    std::unique_ptr<char[]> chars_;
};

}  // namespace engine
