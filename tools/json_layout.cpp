#include "tools/json_layout.h"

namespace tools {

namespace {

/// One line, with a space after each comma and colon.
std::string flat(const nlohmann::ordered_json& v) {
    if (!v.is_structured()) return v.dump();
    std::string out = v.is_object() ? "{" : "[";
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ", ";
        first = false;
        if (v.is_object()) out += nlohmann::ordered_json(it.key()).dump() + ": ";
        out += flat(*it);
    }
    return out + (v.is_object() ? "}" : "]");
}

/// `column` is where the value starts on its line, `indent` the depth of its own line.
void layout(const nlohmann::ordered_json& v, size_t indent, size_t column, size_t width,
            std::string& out) {
    std::string line = flat(v);
    if (!v.is_structured() || v.empty() || column + line.size() <= width) {
        out += line;
        return;
    }
    const std::string pad(indent + 2, ' ');
    const bool object = v.is_object();
    out += object ? "{\n" : "[\n";
    size_t i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        out += pad;
        std::string key = object ? nlohmann::ordered_json(it.key()).dump() + ": " : "";
        out += key;
        layout(*it, indent + 2, pad.size() + key.size(), width, out);
        out += i + 1 < v.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + (object ? "}" : "]");
}

}  // namespace

std::string layoutJson(const nlohmann::ordered_json& value, size_t width) {
    std::string out;
    layout(value, 0, 0, width, out);
    out += "\n";
    return out;
}

}  // namespace tools
