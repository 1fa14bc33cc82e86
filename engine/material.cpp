#include "engine/material.h"

#include "engine/log.h"

#include <nlohmann/json.hpp>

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
Vec2 readPair(const nlohmann::json& j, Vec2 fallback) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return fallback;
    return {j[0].get<float>(), j[1].get<float>()};
}

// A slot is a picture path, or {"texture": path, "scale": [u, v], "offset": [u, v]}.
void readSlot(const nlohmann::json& value, TextureSlot& slot) {
    if (value.is_string()) {
        slot.texture = value.get<std::string>();
    } else if (value.is_object()) {
        if (auto t = value.find("texture"); t != value.end() && t->is_string())
            slot.texture = t->get<std::string>();
        if (auto sc = value.find("scale"); sc != value.end()) slot.scale = readPair(*sc, slot.scale);
        if (auto of = value.find("offset"); of != value.end())
            slot.offset = readPair(*of, slot.offset);
    }
}

}  // namespace

std::shared_ptr<Material> loadMaterial(std::string_view path) {
    auto& c = cache();
    if (auto it = c.find(path); it != c.end()) return it->second;
    std::shared_ptr<Material> m;
    if (auto text = resources().readText(path, ".json")) {
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (!j.is_object()) {
            log::error("Material '{}' is not a JSON object", path);
        } else {
            m = std::make_shared<Material>();
            m->name = std::string(path);
            if (auto col = j.find("color"); col != j.end() && col->is_array() && col->size() >= 3) {
                m->color = {col->at(0).get<float>(), col->at(1).get<float>(),
                            col->at(2).get<float>(),
                            col->size() > 3 ? col->at(3).get<float>() : 1.f};
            }
            if (auto e = j.find("emission"); e != j.end() && e->is_number())
                m->emission = std::clamp(e->get<float>(), 0.f, 1.f);
            if (auto tex = j.find("textures"); tex != j.end() && tex->is_object()) {
                for (auto& [slot, value] : tex->items()) readSlot(value, m->textures[slot]);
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
