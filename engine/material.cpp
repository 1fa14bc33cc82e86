/*
 * Loads materials from JSON resources into a cache keyed by path, and gives each renderer the list
 * it draws with. A renderer resolves its paths through that cache on first use, so renderers
 * naming the same path share one object until one asks for its own. The private copies then
 * replace the shared pointers in the same list, so later reads see them too.
 */
#include "engine/material.h"

#include "engine/json_fields.h"
#include "engine/log.h"
#include "engine/safe_json.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer, "MeshRenderer");

namespace {
std::map<std::string, std::shared_ptr<Material>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> c;
    static bool hooked = false;
    // The hook is added once per engine; resetting the flag inside it lets the next engine
    // register its own. Without an engine the cache still works, and a later call adds the hook.
    if (!hooked && Engine::exists()) {
        hooked = true;
        Engine::current().addTeardownHook([] {
            cache().clear();
            hooked = false;
        });
    }
    return c;
}
// A slot is a picture path, or {"texture": path, "scale": [u, v], "offset": [u, v]}; false
// (logged) for anything else.
bool readSlot(const JsonNode& value, TextureSlot& slot, std::string_view context) {
    if (safe_json::read(value, slot.texture)) return true;
    if (!value.isObject()) {
        log::warn("{}: a texture is a resource path or an object", context);
        return false;
    }
    JsonFieldReader fields(value, nullptr, std::string(context));
    fields.field("texture", slot.texture);
    fields.field("scale", slot.scale);
    fields.field("offset", slot.offset);
    return true;
}

}  // namespace

std::shared_ptr<Material> loadMaterial(std::string_view path) {
    auto& c = cache();
    if (auto it = c.find(path); it != c.end()) return it->second;
    std::shared_ptr<Material> m;
    if (auto text = resources().readText(path, ".json")) {
        std::string problem;
        auto j = safe_json::parseTree(*text, problem);
        if (!j || !j->root().isObject()) {
            log::error("Material '{}' {}", path, j ? "is not a JSON object" : problem);
        } else {
            std::string context = fmt::format("Material '{}'", path);
            m = std::make_shared<Material>();
            m->name = std::string(path);
            JsonFieldReader fields(j->root(), nullptr, context);
            fields.field("color", m->color);
            fields.field("emission", m->emission);
            m->emission = std::clamp(m->emission, 0.f, 1.f);
            if (const JsonNode* tex = j->root().find("textures"); tex && tex->isObject()) {
                for (const JsonNode& value : *tex) {
                    TextureSlot slot;
                    // A bad slot is left out while the rest of the material is kept.
                    if (readSlot(value, slot, fmt::format("{} texture '{}'", context, value.key())))
                        m->textures[std::string(value.key())] = slot;
                }
            }
        }
    }
    // Null is cached too, so a missing or malformed file is not tried again until the cache is
    // cleared.
    c.emplace(std::string(path), m);
    return m;
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::sharedMaterials() {
    if (!resolved_) {
        resolved_ = true;
        shared_.clear();
        // A failed load stays as a null entry, so index i still matches path i.
        for (auto& p : materials) shared_.push_back(loadMaterial(p));
    }
    return shared_;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    // Resolving first keeps the slots after the first, and stops a later read from loading the
    // paths over the new material.
    sharedMaterials();
    if (shared_.empty())
        shared_.push_back(std::move(m));
    else
        shared_[0] = std::move(m);
    // The next request for own materials copies the list again, so the material given here is not
    // edited through material().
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
        // A null entry becomes a default material, so callers can write to each one.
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
