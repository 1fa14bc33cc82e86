#pragma once
// Draws the 3D world of the loaded scenes: every enabled camera in turn (clearing as it says,
// sky where it asks for one), the mesh renderers with their materials lit by the directional
// light and the ambient light, fog from the render settings, particles and world labels.
// All GL state of the 3D picture is set here.

#include "engine/engine.h"
#include "platform/desktop/font.h"
#include "platform/desktop/gl_program.h"
#include "platform/desktop/particle_field.h"
#include "platform/desktop/quad_batch.h"
#include "platform/desktop/texture_cache.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class BlobShadow;
class Camera;
class Light;
class Mesh;
struct Material;
class TextMesh;
namespace ui {
class Text;
}
}  // namespace engine

namespace platform::desktop {

class WorldRenderer {
public:
    WorldRenderer(QuadBatch& batch, const Font& font, TextureCache& textures);
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;
    bool valid() const { return program_.valid() && sky_.valid(); }

    /// Draws the world into the bound framebuffer of `size` pixels.
    void draw(engine::Engine& engine, engine::Vec2 size);
    /// Lets the particles follow a frame of the game that is not drawn.
    void follow(engine::Engine& engine);
    /// Triangles drawn in the last frame (for the benchmark's report).
    size_t trianglesDrawn() const { return triangles_; }

private:
    struct GpuMesh {
        std::weak_ptr<engine::Mesh> source;
        size_t vertexCount = 0;
        GLuint vao = 0, vbo = 0, ebo = 0;
        std::vector<std::pair<size_t, size_t>> ranges;  // first index and count per sub-mesh
    };
    struct Item {
        const GpuMesh* mesh;
        size_t subMesh;
        const engine::Material* material;
        engine::Mat4 model;
        engine::Vec3 centre;
        float radius;
        float depth;
    };
    struct Label {
        const engine::ui::Text* text;
        engine::Mat4 model;
    };
    struct Shadow {
        const engine::BlobShadow* shadow;
        engine::Vec3 position;
    };
    struct Walk;

    void gather(engine::Engine& engine);
    void visit(const engine::GameObject& object, const engine::Mat4& parent, Walk& walk);
    const GpuMesh& gpuMesh(const std::shared_ptr<engine::Mesh>& mesh);
    void drawCamera(const engine::Camera& camera, engine::Engine& engine, engine::Vec2 size);
    void drawItem(const Item& item);
    void drawShadows(const engine::Mat4& viewProj);
    void drawSky(const engine::Mat4& viewProj, const engine::Camera& camera,
                 const engine::RenderSettings& settings);

    QuadBatch& batch_;
    const Font& font_;
    TextureCache& textures_;
    GlProgram program_;
    GlProgram sky_;
    GLuint skyVao_ = 0;
    struct Uniforms {
        GLint model, viewProj, normalMatrix, color, emission, uv0, uv1, texCount, tex0, tex1,
            lightDir, lightColor, ambient, cameraPos, fogMode, fogParams, fogColor;
    } u_{};
    std::unordered_map<const engine::Mesh*, GpuMesh> meshes_;
    std::vector<Item> items_;
    std::vector<const Item*> opaque_;
    std::vector<const Item*> transparent_;
    std::vector<Label> labels_;
    std::vector<Shadow> shadows_;
    std::vector<const engine::Camera*> cameras_;
    const engine::Light* light_ = nullptr;
    ParticleField particles_;
    size_t triangles_ = 0;
    int64_t frame_ = 0;
    int64_t lastEngineFrame_ = -1;
};

}  // namespace platform::desktop
