#include "engine/json_tree.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_set>

namespace engine {

double JsonNode::number() const {
    switch (kind_) {
        case Kind::Integer: return static_cast<double>(value_.integer);
        case Kind::Unsigned: return static_cast<double>(value_.unsignedInteger);
        case Kind::Float: return value_.floating;
        default: return 0.0;
    }
}

const JsonNode* JsonNode::find(std::string_view name) const {
    if (!isObject()) return nullptr;
    for (const JsonNode& member : *this)
        if (member.key() == name) return &member;
    return nullptr;
}

// Takes the parser's events. The finished values of the containers still open wait on a
// stack; when a container closes, its members move to the tree side by side and the
// container itself takes their place on the stack.
class JsonTreeBuilder {
public:
    using json = nlohmann::json;

    explicit JsonTreeBuilder(size_t charCapacity) : tree_(new JsonTree) {
        // No string of a text is longer than its written form, so the text's length holds
        // them all and the slices never move.
        // Left unfilled by new char[] (the web build's library has no
        // make_unique_for_overwrite).
        tree_->chars_.reset(new char[charCapacity + 1]);
        capacity_ = charCapacity;
    }
    /// Room for the values of a text of `bytes` (content writes a value in 14 bytes or more),
    /// so that the nodes are rarely moved as they grow.
    void expect(size_t bytes) {
        constexpr size_t kBytesPerValue = 12;
        tree_->nodes_.reserve(bytes / kBytesPerValue + 1);
    }
    void limitDepth(size_t maxDepth) { maxDepth_ = maxDepth; }

    bool null() { return push(JsonNode::Kind::Null); }
    bool boolean(bool v) {
        JsonNode& n = pushNode(JsonNode::Kind::Boolean);
        n.value_.boolean = v;
        return true;
    }
    bool number_integer(json::number_integer_t v) {
        pushNode(JsonNode::Kind::Integer).value_.integer = v;
        return true;
    }
    bool number_unsigned(json::number_unsigned_t v) {
        pushNode(JsonNode::Kind::Unsigned).value_.unsignedInteger = v;
        return true;
    }
    bool number_float(json::number_float_t v, const json::string_t&) {
        pushNode(JsonNode::Kind::Float).value_.floating = v;
        return true;
    }
    bool string(json::string_t& s) {
        const char* chars = keep(s);
        if (!chars) return false;
        JsonNode& n = pushNode(JsonNode::Kind::String);
        n.value_.chars = chars;
        n.size_ = static_cast<uint32_t>(s.size());
        return true;
    }
    bool binary(json::binary_t&) { return false; }  // not in JSON text
    bool start_object(size_t) { return open(JsonNode::Kind::Object); }
    bool start_array(size_t) { return open(JsonNode::Kind::Array); }
    bool key(json::string_t& s) {
        key_ = keep(s);
        keySize_ = static_cast<uint32_t>(s.size());
        return key_ != nullptr;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

    /// The tree, once the events of one whole value have come.
    std::unique_ptr<JsonTree> finish() {
        if (waiting_.size() != 1 || !open_.empty()) return nullptr;
        place(waiting_.data(), 1);
        return std::move(tree_);
    }

    /// Gives the events of `j` as the parser would.
    void walk(const json& j) {
        switch (j.type()) {
            case json::value_t::object:
                open(JsonNode::Kind::Object);
                for (auto& [name, value] : j.items()) {
                    std::string k = name;
                    key(k);
                    walk(value);
                }
                close();
                break;
            case json::value_t::array:
                open(JsonNode::Kind::Array);
                for (const auto& value : j) walk(value);
                close();
                break;
            case json::value_t::string: {
                std::string s = j.get<std::string>();
                string(s);
                break;
            }
            case json::value_t::boolean: boolean(j.get<bool>()); break;
            case json::value_t::number_integer: number_integer(j.get<int64_t>()); break;
            case json::value_t::number_unsigned: number_unsigned(j.get<uint64_t>()); break;
            case json::value_t::number_float: number_float(j.get<double>(), {}); break;
            default: null(); break;
        }
    }

private:
    struct Open {
        size_t first;  // its first member on the waiting stack
        const char* key;
        uint32_t keySize;
        JsonNode::Kind kind;
    };

    const char* keep(const std::string& s) {
        if (s.size() > capacity_ - used_) return nullptr;
        char* at = tree_->chars_.get() + used_;
        std::memcpy(at, s.data(), s.size());
        used_ += s.size();
        return at;
    }

    JsonNode& pushNode(JsonNode::Kind kind) {
        JsonNode& n = waiting_.emplace_back();
        n.kind_ = kind;
        n.key_ = key_;
        n.keySize_ = keySize_;
        key_ = nullptr;
        keySize_ = 0;
        return n;
    }
    bool push(JsonNode::Kind kind) {
        pushNode(kind);
        return true;
    }

    bool open(JsonNode::Kind kind) {
        if (open_.size() >= maxDepth_) return false;
        open_.push_back({waiting_.size(), key_, keySize_, kind});
        key_ = nullptr;
        keySize_ = 0;
        return true;
    }

    bool close() {
        Open o = open_.back();
        open_.pop_back();
        JsonNode* members = waiting_.data() + o.first;
        size_t count = waiting_.size() - o.first;
        if (o.kind == JsonNode::Kind::Object) count = keepLastOfEachKey(members, count);
        size_t first = place(members, count);
        waiting_.resize(o.first);
        JsonNode& n = waiting_.emplace_back();
        n.kind_ = o.kind;
        n.key_ = o.key;
        n.keySize_ = o.keySize;
        n.size_ = static_cast<uint32_t>(count);
        n.value_.offset = static_cast<int64_t>(first);  // made relative when it is placed
        return true;
    }

    // A later member of the same name replaces an earlier one, as in nlohmann's objects.
    static size_t keepLastOfEachKey(JsonNode* members, size_t count) {
        auto repeated = [&](size_t i) {
            for (size_t k = i + 1; k < count; ++k)
                if (members[k].key() == members[i].key()) return true;
            return false;
        };
        constexpr size_t kFewMembers = 16;
        std::vector<bool> drop;
        bool any = false;
        if (count <= kFewMembers) {
            for (size_t i = 0; i + 1 < count; ++i)
                if (repeated(i)) {
                    drop.resize(count);
                    drop[i] = any = true;
                }
        } else {
            std::unordered_set<std::string_view> seen;
            drop.resize(count);
            for (size_t i = count; i-- > 0;)
                if (!seen.insert(members[i].key()).second) drop[i] = any = true;
        }
        if (!any) return count;
        size_t kept = 0;
        for (size_t i = 0; i < count; ++i)
            if (!drop[i]) members[kept++] = members[i];
        return kept;
    }

    // Moves finished values to the end of the tree; a container's member offset, absolute
    // until now, becomes relative to where the container lands.
    size_t place(const JsonNode* values, size_t count) {
        std::vector<JsonNode>& nodes = tree_->nodes_;
        size_t first = nodes.size();
        nodes.insert(nodes.end(), values, values + count);
        for (size_t i = first; i < nodes.size(); ++i)
            if (nodes[i].isArray() || nodes[i].isObject())
                nodes[i].value_.offset -= static_cast<int64_t>(i);
        return first;
    }

    std::unique_ptr<JsonTree> tree_;
    size_t maxDepth_ = SIZE_MAX;
    size_t capacity_ = 0;
    size_t used_ = 0;
    std::vector<JsonNode> waiting_;
    std::vector<Open> open_;
    const char* key_ = nullptr;
    uint32_t keySize_ = 0;
};

std::unique_ptr<JsonTree> JsonTree::parse(std::string_view text, size_t maxDepth) {
    JsonTreeBuilder builder(text.size());
    builder.expect(text.size());
    builder.limitDepth(maxDepth);
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) return nullptr;
    return builder.finish();
}

namespace {
size_t textBytes(const nlohmann::json& j) {
    size_t bytes = 0;
    if (j.is_string()) bytes += j.get_ref<const std::string&>().size();
    if (j.is_object())
        for (auto& [name, value] : j.items()) bytes += name.size() + textBytes(value);
    if (j.is_array())
        for (const auto& value : j) bytes += textBytes(value);
    return bytes;
}
}  // namespace

std::unique_ptr<JsonTree> JsonTree::fromJson(const nlohmann::json& j) {
    JsonTreeBuilder builder(textBytes(j));
    builder.walk(j);
    return builder.finish();
}

}  // namespace engine
