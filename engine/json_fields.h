#pragma once
// Reading and writing the listed fields of components and records as JSON.

#include "engine/fields.h"
#include "engine/json_tree.h"

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Finds the object a reference path names ("." is the resource root, "A/B" lies below it).
using PathResolver = std::function<GameObject*(std::string_view path)>;

/// Reads fields from a JSON object. Unknown members and values of the wrong kind are logged
/// with the context and the field keeps its value.
class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(const JsonNode& object, PathResolver resolver, std::string context);
    /// Reads from a copy of `object` made for the reader.
    JsonFieldReader(const nlohmann::json& object, PathResolver resolver, std::string context);

    void value(std::string_view name, ValuePtr v) override;
    void enumeration(std::string_view name, EnumAccess& e) override;
    void reference(std::string_view name, RefAccess& r) override;
    void asset(std::string_view name, AssetAccess& a) override;
    void list(std::string_view name, ListAccess& l) override;
    void record(std::string_view name, RecordAccess& r) override;

    /// Logs the members that no field read (besides `ignored`).
    void reportUnknown(std::initializer_list<std::string_view> ignored = {}) const;

    JsonFieldReader(const JsonFieldReader&) = delete;
    JsonFieldReader& operator=(const JsonFieldReader&) = delete;

private:
    /// Reads one element of a list (`index` set) or a record's object, within `parent`.
    JsonFieldReader(const JsonNode* object, const JsonNode* single, const JsonFieldReader& parent,
                    std::string_view name, std::optional<size_t> index);
    const JsonNode* member(std::string_view name);
    bool wasUsed(const JsonNode& value) const;
    void bad(std::string_view name, std::string_view expected) const;
    /// Where the fields come from, for messages; a nested reader's is worked out from its
    /// parent's only when there is something to say.
    std::string context() const;

    std::unique_ptr<JsonTree> copy_;
    const JsonNode* object_ = nullptr;
    const JsonNode* single_ = nullptr;  // reading one list element
    PathResolver ownResolver_;
    const PathResolver* resolver_ = &ownResolver_;  // the outermost reader's
    std::string context_;
    const JsonFieldReader* parent_ = nullptr;
    std::string_view nestedName_;
    std::optional<size_t> elementIndex_;
    // The members read, by address: components list a few dozen fields at most.
    static constexpr size_t kUsedInPlace = 24;
    std::array<const JsonNode*, kUsedInPlace> usedInPlace_{};
    size_t usedCount_ = 0;
    std::vector<const JsonNode*> usedBeyond_;
};

/// Writes fields into a JSON object; references become paths relative to `root`.
class JsonFieldWriter final : public FieldVisitor {
public:
    JsonFieldWriter(nlohmann::json& out, const GameObject* root);

    void value(std::string_view name, ValuePtr v) override;
    void enumeration(std::string_view name, EnumAccess& e) override;
    void reference(std::string_view name, RefAccess& r) override;
    void asset(std::string_view name, AssetAccess& a) override;
    void list(std::string_view name, ListAccess& l) override;
    void record(std::string_view name, RecordAccess& r) override;

private:
    void put(std::string_view name, nlohmann::json v);
    nlohmann::json& out_;
    const GameObject* root_;
};

/// Path of `target` relative to `root` ("." for the root itself), or nothing when it does
/// not lie in the tree.
std::optional<std::string> pathWithin(const GameObject& root, const GameObject& target);

/// The whole tree as JSON, in the form the resource loader reads.
nlohmann::json treeToJson(const GameObject& root);

}  // namespace engine
