#pragma once
// Materials and the renderer that draws a mesh with them. A material is shared data
// ("Materials/Road" -> content/Materials/Road.json); a renderer asked for its own material
// gets a private copy, as the water scroll and the balloon fades need.

#include "engine/engine.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct TextureSlot {
    std::string texture;  // resource path of the picture
    Vec2 offset{0.f};
    Vec2 scale{1.f};
};

struct Material {
    std::string name;
    Color color = Color::white();
    std::map<std::string, TextureSlot, std::less<>> textures;  // "_MainTex", "_MainTex2", ...
    /// 0: lit by the lights; 1: shows its colour whatever the light (glows, sky shapes).
    float emission = 0.f;
    bool hasTexture(std::string_view slot) const { return textures.count(slot) > 0; }
};

/// Loads (once) the material resource at `path`; null when it is missing.
std::shared_ptr<Material> loadMaterial(std::string_view path);

class MeshRenderer : public Component {
public:
    /// Resource paths of the materials, one per sub-mesh.
    std::vector<std::string> materials;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials();
    std::shared_ptr<Material> sharedMaterial() {
        auto& m = sharedMaterials();
        return m.empty() ? nullptr : m.front();
    }
    void setSharedMaterial(std::shared_ptr<Material> m);
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    /// This renderer's own copy of its first material (made on first use).
    Material* material();
    /// Own copies of all its materials.
    std::vector<std::shared_ptr<Material>>& ownMaterials();

    void visitFields(FieldVisitor& v) override { v.field("materials", materials); }

private:
    bool resolved_ = false;
    bool own_ = false;
    std::vector<std::shared_ptr<Material>> shared_;
};

}  // namespace engine
