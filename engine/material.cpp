#include "engine/material.h"

#include "engine/json_fields.h"
#include "engine/log.h"
#include "engine/safe_json.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer, "MeshRenderer");

namespace {
std::map<std::string, std::shared_ptr<Material>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> c;
    static bool hooked = false;
    if (!hooked && Engine::exists()) {
        hooked = true;
        Engine::current().addTeardownHook([] {
            cache().clear();
            hooked = false;
        });
    }
    return c;
}
}  // namespace

std::shared_ptr<Material> loadMaterial(std::string_view path) {
    auto& c = cache();
    if (auto it = c.find(path); it != c.end()) return it->second;
    std::shared_ptr<Material> m;
    if (auto text = resources().readText(path, ".json")) {
        std::string problem;
        auto j = safe_json::parse(*text, problem);
        if (!j || !j->is_object()) {
            log::error("Material '{}' {}", path, j ? "is not a JSON object" : problem);
        } else {
            std::string context = fmt::format("Material '{}'", path);
            m = std::make_shared<Material>();
            m->name = std::string(path);
            JsonFieldReader fields(*j, nullptr, context);
            fields.field("color", m->color);
            if (auto tex = j->find("textures"); tex != j->end() && tex->is_object()) {
                for (auto& [slot, value] : tex->items()) {
                    std::string texture;
                    if (safe_json::read(value, texture))
                        m->textures[slot].texture = texture;
                    else
                        log::warn("{}: texture '{}' is not a resource path", context, slot);
                }
            }
        }
    }
    c.emplace(std::string(path), m);
    return m;
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::sharedMaterials() {
    if (!resolved_) {
        resolved_ = true;
        shared_.clear();
        for (auto& p : materials) shared_.push_back(loadMaterial(p));
    }
    return shared_;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    sharedMaterials();
    if (shared_.empty())
        shared_.push_back(std::move(m));
    else
        shared_[0] = std::move(m);
    own_ = false;
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    resolved_ = true;
    shared_ = std::move(m);
    own_ = false;
}

std::vector<std::shared_ptr<Material>>& MeshRenderer::ownMaterials() {
    sharedMaterials();
    if (!own_) {
        for (auto& m : shared_) m = std::make_shared<Material>(m ? *m : Material{});
        own_ = true;
    }
    return shared_;
}

Material* MeshRenderer::material() {
    auto& own = ownMaterials();
    if (own.empty()) own.push_back(std::make_shared<Material>());
    return own.front().get();
}

}  // namespace engine
