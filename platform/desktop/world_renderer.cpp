/*
 * Turns the loaded scenes into OpenGL draw calls, one camera after another. Both draw and follow
 * count a frame and call gather, which walks the object trees and refills flat lists of mesh
 * items, labels, shadows and cameras; draw then runs its cameras over those same lists. Within a
 * camera the order is opaque items, sky, transparent items, blob shadows, particles, labels, and
 * each stage relies on the depth buffer left by the ones before it. The lists hold plain pointers
 * to scene objects, materials and cached meshes, so the scenes must stay unchanged between gather
 * and the last camera. The GL context has to be current from construction to destruction, and also
 * in follow, since gathering uploads new meshes.
 */
#include "platform/desktop/world_renderer.h"

#include "engine/blob_shadow.h"
#include "engine/body_part.h"
#include "engine/camera.h"
#include "engine/light.h"
#include "engine/log.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/particles.h"
#include "engine/text_mesh.h"
#include "engine/ui/widgets.h"
#include "platform/desktop/text_drawing.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>

namespace platform::desktop {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {
// Things larger than this (world units from centre to corner) are drawn after the others.
constexpr float kBackdropRadius = 30.f;
// Must exceed any ordinary sort key, which is a distance in world units. At this size a float
// still tells steps of 1/16 unit apart, enough to keep the large things in order among themselves.
constexpr float kBackdropOrder = 1e6f;

// Light and fog are worked out per vertex (directional light on flat-faced shapes loses
// nothing), so that a pixel costs a texture read and two blends: the software renderer
// spends its time on pixels.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUv0;
uniform vec4 uUv1;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uFogMode;
uniform vec3 uFogParams;
out vec3 vLight;
out float vFog;
out vec2 vUv0;
out vec2 vUv1;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vec3 n = uNormalMatrix * aNormal;
    float len = length(n);
    n = len > 1e-5 ? n / len : vec3(0.0, 1.0, 0.0);
    // Light wraps a little past the terminator, so faces turned from the sun keep a shape.
    float diffuse = clamp(dot(n, -uLightDir) * 0.75 + 0.25, 0.0, 1.0);
    vLight = uAmbient * (0.8 + 0.2 * n.y) + uLightColor * diffuse;
    float d = distance(w.xyz, uCameraPos);
    float f = 1.0;
    if (uFogMode == 1) f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.z * d);
    else if (uFogMode == 3) { float k = uFogParams.z * d; f = exp(-k * k); }
    vFog = f;
    vUv0 = aUv * uUv0.xy + uUv0.zw;
    vUv1 = aUv * uUv1.xy + uUv1.zw;
    gl_Position = uViewProj * w;
}
)";

// A vFog of 1 is the unfogged colour and 0 pure fog; alpha is not fogged. The second texture
// scales the colour by 0.5 + 0.75 * texel, so white brightens to 1.25 and black darkens to 0.5. An
// emission of 1 ignores the light altogether.
const char* kMeshFragment = R"(
in vec3 vLight;
in float vFog;
in vec2 vUv0;
in vec2 vUv1;
uniform vec4 uColor;
uniform float uEmission;
uniform int uTexCount;
uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 albedo = uColor;
    if (uTexCount > 0) albedo *= texture(uTex0, vUv0);
    if (uTexCount > 1) albedo.rgb = mix(albedo.rgb, albedo.rgb * texture(uTex1, vUv1).rgb * 1.5, 0.5);
    vec3 color = albedo.rgb * mix(vLight, vec3(1.0), uEmission);
    fragColor = vec4(mix(uFogColor, color, vFog), albedo.a);
}
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), one
// triangle that covers the screen. Its depth is the far plane, so it passes the depth test only
// where nothing nearer was drawn. The ray is left unnormalised so that it interpolates correctly;
// the fragment shader takes its length out.
const char* kSkyVertex = R"(
uniform mat4 uInverseViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 a = uInverseViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInverseViewProj * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The blend climbs quickly above the horizon and flattens towards the top: up = 0.5 is already
// 0.75 zenith. Rays below the horizon clamp to 0 and show the plain horizon colour.
const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    float up = clamp(vRay.y * inversesqrt(dot(vRay, vRay)), 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uZenith, up * (2.0 - up)), 1.0);
}
)";

Vec3 rgb(Color c) {
    return {c.r, c.g, c.b};
}

/// The offset of a body part from its rest pose.
Mat4 poseMatrix(const engine::BodyPose& pose) {
    // Each call multiplies on the right, so a vertex is turned first and shifted last. The part
    // therefore turns about its own origin and the shift is not turned; the last turn in the list
    // acts on the vertex first.
    Mat4 m = glm::translate(Mat4(1.f), pose.shift);
    for (const engine::PoseTurn& turn : pose.turns)
        if (turn.degrees != 0.f) m = glm::rotate(m, glm::radians(turn.degrees), turn.axis);
    return m;
}

// Planes of the view volume in world space, facing inwards. A point is inside when -w <= x, y, z
// <= w in clip space, and each of these six inequalities is the last row of the matrix plus or
// minus another row. The transpose is there because glm indexes columns.
std::array<Vec4, 6> frustumPlanes(const Mat4& m) {
    Mat4 t = glm::transpose(m);
    std::array<Vec4, 6> p{t[3] + t[0], t[3] - t[0], t[3] + t[1],
                          t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // With unit normals the plane equation gives a distance in world units, which visible compares
    // with a radius.
    for (Vec4& plane : p) plane /= glm::length(Vec3(plane));
    return p;
}

// Rejects a sphere only when it lies wholly outside one plane. Near the corners of the view a
// sphere outside may still pass, which costs a draw but never loses a visible item.
bool visible(const std::array<Vec4, 6>& planes, Vec3 centre, float radius) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

Mat4 localMatrix(const engine::Transform& t) {
    Mat4 m = glm::translate(Mat4(1.f), t.localPosition());
    m *= glm::mat4_cast(t.localRotation());
    return glm::scale(m, t.localScale());
}

// Engine clear modes, in the order cameras draw: those that clear first.
int clearOrder(engine::ClearMode mode) {
    return mode == engine::ClearMode::Skybox || mode == engine::ClearMode::SolidColor ? 0 : 1;
}

// A static, because the items keep its address after visit returns.
const engine::Material& defaultMaterial() {
    static const engine::Material m{"(default)", {0.8f, 0.8f, 0.82f, 1.f}, {}, 0.f};
    return m;
}

}  // namespace

struct WorldRenderer::Walk {
    float dt;
};

// A shader that fails to build is logged and not thrown, so the caller has to ask valid() before
// drawing.
WorldRenderer::WorldRenderer(QuadBatch& batch, const Font& font, TextureCache& textures)
    : batch_(batch), font_(font), textures_(textures) {
    std::string error;
    program_ = GlProgram(kMeshVertex, kMeshFragment, error);
    if (!program_.valid()) engine::log::error("The mesh shader does not build: {}", error);
    sky_ = GlProgram(kSkyVertex, kSkyFragment, error);
    if (!sky_.valid()) engine::log::error("The sky shader does not build: {}", error);
    // The sky reads no attributes, but a core OpenGL profile still wants a vertex array bound for
    // a draw call.
    glGenVertexArrays(1, &skyVao_);
    const GlProgram& p = program_;
    // Filled by position, so the names must follow the field order of Uniforms exactly. All the
    // fields are GLint, and the compiler would not notice a swap.
    u_ = {p.uniform("uModel"),     p.uniform("uViewProj"),  p.uniform("uNormalMatrix"),
          p.uniform("uColor"),     p.uniform("uEmission"),  p.uniform("uUv0"),
          p.uniform("uUv1"),       p.uniform("uTexCount"),  p.uniform("uTex0"),
          p.uniform("uTex1"),      p.uniform("uLightDir"),  p.uniform("uLightColor"),
          p.uniform("uAmbient"),   p.uniform("uCameraPos"), p.uniform("uFogMode"),
          p.uniform("uFogParams"), p.uniform("uFogColor")};
    items_.reserve(1024);
    opaque_.reserve(1024);
    transparent_.reserve(256);
}

WorldRenderer::~WorldRenderer() {
    for (auto& [key, m] : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

// Returns the buffers of a mesh, uploading them on first use. An entry is reused when its weak
// pointer still leads to this very mesh and the vertex count is the same; other edits in place do
// not trigger an upload. Items may keep the returned reference, since an unordered_map does not
// move its elements when it grows.
const WorldRenderer::GpuMesh& WorldRenderer::gpuMesh(const std::shared_ptr<engine::Mesh>& mesh) {
    GpuMesh& g = meshes_[mesh.get()];
    if (g.source.lock() == mesh && g.vertexCount == mesh->vertices.size()) return g;
    // New, or another mesh now lives at this address.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    g.source = mesh;
    g.vertexCount = mesh->vertices.size();
    std::vector<float> data;
    data.reserve(g.vertexCount * 8);
    for (size_t i = 0; i < g.vertexCount; ++i) {
        Vec3 p = mesh->vertices[i];
        // Normals and texture coordinates may be fewer than the vertices; the rest point up or use
        // (0, 0).
        Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : engine::kUp;
        Vec2 uv = i < mesh->uv.size() ? mesh->uv[i] : Vec2(0.f);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    std::vector<uint32_t> indices;
    g.ranges.clear();
    for (const auto& sub : mesh->subMeshes) {
        // An empty sub-mesh keeps its range with a count of 0, so that range numbers still match
        // material numbers.
        g.ranges.emplace_back(indices.size(), 0);
        for (uint32_t i : sub)
            if (i < g.vertexCount) indices.push_back(i);
        // Cuts the range back to whole triangles: a range starting at 12 with the list at 19 holds
        // 7 indices, so one is dropped and 6 remain.
        indices.resize(indices.size() - (indices.size() - g.ranges.back().first) % 3);
        g.ranges.back().second = indices.size() - g.ranges.back().first;
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // The vertex array must already be bound, because it records the element buffer and the
    // attribute layout. That is why drawItem binds nothing but the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(),
                 GL_STATIC_DRAW);
    for (GLuint at = 0; at < 3; ++at) glEnableVertexAttribArray(at);
    // Eight floats make a stride of 32 bytes: position at 0, normal at 12, texture coordinates at
    // 24. The locations match the layout numbers in the mesh vertex shader.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(24));
    glBindVertexArray(0);
    return g;
}

void WorldRenderer::gather(engine::Engine& engine) {
    items_.clear();
    labels_.clear();
    cameras_.clear();
    light_ = nullptr;
    shadows_.clear();
    // A frame drawn again without a step of the game (a paused window) moves nothing.
    bool stepped = engine.time().frameCount() != lastEngineFrame_;
    lastEngineFrame_ = engine.time().frameCount();
    Walk walk{stepped ? engine.time().deltaTime() : 0.f};
    auto scene = [&](const engine::Scene& s) {
        if (!s.isLoaded()) return;
        for (const auto& root : s.roots()) visit(*root, Mat4(1.f), walk);
    };
    engine::World& world = engine.world();
    for (int i = 0; i < world.sceneCount(); ++i) scene(world.sceneAt(i));
    // The surviving scene comes last, so a light in an ordinary scene wins over one that lives
    // here.
    scene(world.surviveScene());
    particles_.step(walk.dt, frame_);
    // Once in 60 frames the buffers of meshes that no longer exist are freed. Erasing leaves
    // references to the other entries valid, so items gathered just now for living meshes can
    // still be drawn.
    if (frame_ % 60 == 0) {
        std::erase_if(meshes_, [](auto& e) {
            if (!e.second.source.expired()) return false;
            glDeleteBuffers(1, &e.second.vbo);
            glDeleteBuffers(1, &e.second.ebo);
            glDeleteVertexArrays(1, &e.second.vao);
            return true;
        });
    }
}

// Adds one object and its subtree to the lists. An inactive object hides all its children, and so
// does one with a UIRect. The world matrix is built on the way down, so that a posed body part
// carries its children along.
void WorldRenderer::visit(const engine::GameObject& object, const Mat4& parent, Walk& walk) {
    if (!object.activeSelf() || object.destroyPending()) return;
    // Screens are drawn by the UI pass.
    if (object.getComponent<engine::ui::UIRect>()) return;
    Mat4 model = parent * localMatrix(object.transform());
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        const engine::Component* comp = c.get();
        if (auto* part = dynamic_cast<const engine::BodyPart*>(comp)) {
            // Changes the matrix for the components listed after this one, for the object's own
            // mesh and for its children. Components listed earlier have already used the unposed
            // matrix.
            model *= poseMatrix(part->pose);
        } else if (auto* camera = dynamic_cast<const engine::Camera*>(comp)) {
            // A camera takes its view from its own transform in drawCamera, not from the matrix
            // built here.
            cameras_.push_back(camera);
        } else if (auto* effect = dynamic_cast<const engine::ParticleSystem*>(comp)) {
            particles_.observe(*effect, Vec3(model[3]), frame_);
        } else if (auto* label = dynamic_cast<const engine::ui::Text*>(comp)) {
            labels_.push_back({label, model});
        } else if (auto* light = dynamic_cast<const engine::Light*>(comp)) {
            // Only the first enabled light met on the walk lights the world.
            if (!light_) light_ = light;
        } else if (auto* shadow = dynamic_cast<const engine::BlobShadow*>(comp)) {
            shadows_.push_back({shadow, Vec3(model[3])});
        }
    }
    auto* renderer = object.getComponent<engine::MeshRenderer>();
    auto* filter = object.getComponent<engine::MeshFilter>();
    if (renderer && renderer->enabled() && filter) {
        const std::shared_ptr<engine::Mesh>& mesh = filter->mesh();
        if (mesh && !mesh->vertices.empty()) {
            const GpuMesh& g = gpuMesh(mesh);
            const auto& materials = renderer->sharedMaterials();
            Vec3 centre = Vec3(model * Vec4(mesh->bounds.center, 1.f));
            // The longest column is the greatest stretch of any axis. With scales of 1, 3 and 2
            // and an extents length of 2, the radius is 6, on the large side so that culling does
            // not drop the item too early.
            float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                                    glm::length(Vec3(model[2]))});
            float radius = glm::length(mesh->bounds.extents) * scale;
            for (size_t s = 0; s < g.ranges.size(); ++s) {
                if (g.ranges[s].second == 0) continue;
                const engine::Material* m = nullptr;
                // When there are fewer materials than sub-meshes the last one serves the rest: two
                // materials on four sub-meshes give 0, 1, 1, 1. An empty list or a null entry
                // falls back to the default material.
                if (!materials.empty()) m = materials[std::min(s, materials.size() - 1)].get();
                items_.push_back({&g, s, m ? m : &defaultMaterial(), model, centre, radius, 0.f});
            }
        }
    }
    for (const auto& child : object.children()) visit(*child, model, walk);
}

void WorldRenderer::follow(engine::Engine& engine) {
    ++frame_;
    gather(engine);
}

void WorldRenderer::draw(engine::Engine& engine, Vec2 size) {
    ++frame_;
    // Sums the mesh triangles over all cameras of the frame; sky, shadows, particles and labels
    // are not counted.
    triangles_ = 0;
    gather(engine);
    glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
    // Without a camera nothing else would clear the framebuffer, and the previous contents would
    // stay.
    if (cameras_.empty()) {
        glClearColor(0.08f, 0.09f, 0.14f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // Cameras that clear draw first, in scene order; those that draw over them after.
    for (int order : {0, 1})
        for (const engine::Camera* camera : cameras_)
            if (clearOrder(camera->clearMode) == order) drawCamera(*camera, engine, size);
}

// Draws the gathered lists as seen by one camera. Culling, depths and sorting are redone here
// because they depend on its position.
void WorldRenderer::drawCamera(const engine::Camera& camera, engine::Engine& engine, Vec2 size) {
    const engine::RenderSettings& settings = engine.renderSettings();
    const engine::Transform& t = camera.transform();
    Vec3 eye = t.position();
    // The inverse of the camera's placement: move the eye to the origin, then undo the rotation,
    // whose conjugate is its inverse for a unit quaternion. Scale on the camera object plays no
    // part.
    Mat4 view = glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(Mat4(1.f), -eye);
    float aspect = size.y > 0.f ? size.x / size.y : 1.f;
    // These limits keep the projection finite: near stays above 0, far stays beyond near, and the
    // angle stays clear of 0 and 180 degrees.
    float nearClip = std::max(camera.nearClipPlane, 0.01f);
    float farClip = std::max(camera.farClipPlane, nearClip + 0.1f);
    // Left-handed with depth from -1 to 1; frustumPlanes and the sky shader both count on that
    // range.
    Mat4 proj = glm::perspectiveLH_NO(glm::radians(std::clamp(camera.fieldOfView, 1.f, 179.f)),
                                      aspect, nearClip, farClip);
    Mat4 viewProj = proj * view;

    Color horizon = settings.fog ? settings.fogColor : camera.backgroundColor;
    switch (camera.clearMode) {
        case engine::ClearMode::Skybox:
            glClearColor(horizon.r, horizon.g, horizon.b, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case engine::ClearMode::SolidColor:
            glClearColor(camera.backgroundColor.r, camera.backgroundColor.g,
                         camera.backgroundColor.b, camera.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case engine::ClearMode::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case engine::ClearMode::Nothing:
            break;
    }

    const engine::Light* light = light_;
    Vec3 lightDir = light ? engine::normalize(light->direction()) : engine::normalize({0.3f, -1.f, 0.5f});
    // Without a light only the ambient light shows the shapes.
    Color lc = light ? light->color : Color::black();
    float li = light ? light->intensity : 1.f;

    auto planes = frustumPlanes(viewProj);
    // These hold pointers into items_, which must not grow while they are in use.
    opaque_.clear();
    transparent_.clear();
    for (Item& item : items_) {
        if (!visible(planes, item.centre, item.radius)) continue;
        // Depth is the distance to the centre of the bounding sphere. The material's alpha alone
        // decides the list; transparent pixels in a texture do not move an item to the blended
        // pass.
        item.depth = glm::distance(item.centre, eye);
        (item.material->color.a < 0.999f ? transparent_ : opaque_).push_back(&item);
    }
    // Near things first, so the depth test spares the pixels of what lies behind them; the
    // ground, the sea and long roads reach under everything else and go last, nearest first.
    auto order = [](const Item* i) {
        // A radius of 2 at distance 10 sorts at 8, its nearest edge; a radius of 40 at distance 5
        // sorts at 1000005, after all the ordinary things.
        return i->radius > kBackdropRadius ? kBackdropOrder + i->depth : i->depth - i->radius;
    };
    std::sort(opaque_.begin(), opaque_.end(),
              [&](const Item* a, const Item* b) { return order(a) < order(b); });
    // Farthest first, because blending mixes each item with what is already behind it.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item* a, const Item* b) { return a->depth > b->depth; });

    // Set afresh for each camera, since the sky, shadow and label passes change this state.
    glEnable(GL_DEPTH_TEST);
    // Equal depth has to pass: the sky lies exactly at the cleared depth of 1.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // front faces run clockwise in this left-handed world
    glDisable(GL_BLEND);

    program_.use();
    glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(u_.lightDir, 1, glm::value_ptr(lightDir));
    Vec3 lightColor = rgb(lc) * li;
    glUniform3fv(u_.lightColor, 1, glm::value_ptr(lightColor));
    Vec3 ambient = rgb(settings.ambientLight);
    glUniform3fv(u_.ambient, 1, glm::value_ptr(ambient));
    glUniform3fv(u_.cameraPos, 1, glm::value_ptr(eye));
    // 0 means no fog in the shader, so the engine's modes move up by one and their order must
    // match its branches. Mode 1 is a ramp: from 10 to 50, a point at distance 30 keeps half its
    // colour.
    int fogMode = settings.fog ? int(settings.fogMode) + 1 : 0;
    glUniform1i(u_.fogMode, fogMode);
    glUniform3f(u_.fogParams, settings.fogStartDistance, settings.fogEndDistance,
                settings.fogDensity);
    Vec3 fogColor = rgb(settings.fogColor);
    glUniform3fv(u_.fogColor, 1, glm::value_ptr(fogColor));
    glUniform1i(u_.tex0, 0);
    glUniform1i(u_.tex1, 1);
    for (const Item* item : opaque_) drawItem(*item);

    // After the opaque items, so that covered pixels are skipped, and before the transparent ones,
    // which must blend with the sky. The mesh program is then bound again because drawItem sets
    // uniforms on the program in use; the values set above are still in it.
    if (camera.clearMode == engine::ClearMode::Skybox) {
        drawSky(viewProj, camera, settings);
        program_.use();
    }

    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Still tested against the opaque depths but not written, so one transparent item cannot
        // blot out another.
        glDepthMask(GL_FALSE);
        for (const Item* item : transparent_) drawItem(*item);
    }

    drawShadows(viewProj);

    // Particles and labels: flat quads that face the camera or lie in their object's plane.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Labels are readable from both sides, and the mirroring below reverses their winding, so
    // culling would remove some of them.
    glDisable(GL_CULL_FACE);
    batch_.begin(viewProj);
    particles_.draw(batch_, t.right(), t.up());
    batch_.flush();
    for (const Label& label : labels_) {
        const engine::ui::Text& text = *label.text;
        // A plain text out in the world is one unit tall at its default size.
        auto* mesh = dynamic_cast<const engine::TextMesh*>(&text);
        // A font size of 20 gives 0.5 units. A negative character size becomes 0, for which
        // drawText draws nothing.
        float size = mesh ? std::max(mesh->characterSize, 0.f) : text.fontSize / 40.f;
        // Seen from behind, a label is mirrored so that it still reads left to right.
        Mat4 model = label.model;
        // Brings the eye into the label's own space, where the readable side faces negative z; a
        // positive z means the camera is behind it.
        if ((glm::inverse(model) * Vec4(eye, 1.f)).z > 0.f)
            model = glm::scale(model, Vec3(-1.f, 1.f, 1.f));
        batch_.begin(viewProj * model);
        TextStyle style;
        style.size = size;
        style.color = text.color;
        style.outline = mesh ? mesh->outline : 0.08f;
        drawText(batch_, font_, text.text, Vec2(0.f), style);
        batch_.flush();
    }
    // glClear obeys the depth mask, so with writes left off the next camera could not clear its
    // depth.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Expects program_ in use with the camera's uniforms already set; only the values that differ per
// item are sent here.
void WorldRenderer::drawItem(const Item& item) {
    const engine::Material& m = *item.material;
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals perpendicular to their faces under uneven scaling: a
    // scale of (2, 1, 1) turns the normal (1, 1, 0) into (0.5, 1, 0). The shader restores the
    // length.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(u_.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform1f(u_.emission, m.emission);
    int count = 0;
    // count is both the next free texture unit and the number bound so far; an absent or empty
    // slot leaves it alone.
    auto bind = [&](const char* slot, GLint uvAt) {
        auto it = m.textures.find(slot);
        if (it == m.textures.end() || it->second.texture.empty()) return;
        glActiveTexture(GLenum(GL_TEXTURE0 + count));
        glBindTexture(GL_TEXTURE_2D, textures_.get(it->second.texture).id);
        const engine::TextureSlot& s = it->second;
        glUniform4f(uvAt, s.scale.x, s.scale.y, s.offset.x, s.offset.y);
        ++count;
    };
    bind("_MainTex", u_.uv0);
    // Only after a first texture, since otherwise this one would land on unit 0 and be read with
    // the wrong coordinates.
    if (count == 1) bind("_MainTex2", u_.uv1);
    glUniform1i(u_.texCount, count);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(item.mesh->vao);
    // The range counts indices while OpenGL wants a byte offset: first = 300 becomes 1200.
    auto [first, n] = item.mesh->ranges[item.subMesh];
    glDrawElements(GL_TRIANGLES, GLsizei(n), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(uint32_t)));
    triangles_ += n / 3;
}

// Lays a dark disc on the plane through the ground object's position, square to its up axis.
// Without a ground object the shadow's own transform supplies the plane.
void WorldRenderer::drawShadows(const Mat4& viewProj) {
    if (shadows_.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    batch_.begin(viewProj);
    for (const Shadow& s : shadows_) {
        const engine::GameObject* groundObject = s.shadow->ground.get();
        const engine::Transform& ground =
            groundObject ? groundObject->transform() : s.shadow->transform();
        Vec3 up = ground.up();
        float height = glm::dot(s.position - ground.position(), up);
        // Shrinks and fades the disc up to a height of 4 units. At height 2, rise is 0.5, the
        // radius is multiplied by 0.775 and the opacity by 0.65. Below the plane rise stays 0.
        float rise = engine::clamp01(height / 4.f);
        // Drops the point onto the plane and lifts it by 0.04, so the disc does not flicker
        // against the ground at equal depth.
        Vec3 centre = s.position - up * (height - 0.04f);
        float r = s.shadow->radius * (1.f - 0.45f * rise);
        Color c{0.05f, 0.04f, 0.1f, s.shadow->opacity * (1.f - 0.7f * rise)};
        batch_.dot(centre, ground.right() * r, ground.forward() * r, c);
    }
    batch_.flush();
    glEnable(GL_CULL_FACE);
}

void WorldRenderer::drawSky(const Mat4& viewProj, const engine::Camera& camera,
                            const engine::RenderSettings& settings) {
    Color zenith = camera.backgroundColor;
    // With fog on, the horizon takes the fog colour, so distant things fade into the sky without
    // an edge. Otherwise the zenith is lightened: a channel of 0.2 becomes 0.64.
    Color horizon = settings.fog ? settings.fogColor
                                 : engine::lerp(zenith, Color::white(), 0.55f);
    sky_.use();
    Mat4 inverse = glm::inverse(viewProj);
    glUniformMatrix4fv(sky_.uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3f(sky_.uniform("uZenith"), zenith.r, zenith.g, zenith.b);
    glUniform3f(sky_.uniform("uHorizon"), horizon.r, horizon.g, horizon.b);
    glDepthMask(GL_FALSE);
    // The covering triangle runs anticlockwise, which counts as a back face here, so culling would
    // remove the whole sky.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace platform::desktop
