#include "app/skin_stage.h"

#include "elements/body_motion.h"
#include "engine/blob_shadow.h"
#include "engine/camera.h"
#include "engine/light.h"
#include "engine/mesh.h"
#include "meta/shop_manager.h"

#include <algorithm>
#include <cmath>

namespace {

// In front of the pet, a little to its left and above it.
const engine::Vec3 kViewAngles{18.f, 205.f, 0.f};
// Light from above, the viewer's side and behind the viewer.
const engine::Vec3 kLightDirection{-0.35f, -1.f, 0.55f};
// A narrow view from far away: the back of the model is drawn nearly as large as its front.
constexpr float kFieldOfView = 2.f;
// The model fills this share of the picture's side.
constexpr float kFill = 0.9f;

/// The world-space corners of every drawn shape of `model`.
std::vector<engine::Vec3> cornersOf(const engine::GameObject& model) {
    std::vector<engine::Vec3> corners;
    for (const engine::MeshFilter* filter : model.getComponentsInChildren<engine::MeshFilter>()) {
        const std::shared_ptr<engine::Mesh>& mesh = filter->mesh();
        if (!mesh || mesh->vertices.empty()) continue;
        const engine::Mat4& world = filter->transform().localToWorldMatrix();
        for (int i = 0; i < 8; ++i) {
            engine::Vec3 sign{i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f};
            engine::Vec3 local = mesh->bounds.center + sign * mesh->bounds.extents;
            corners.emplace_back(world * engine::Vec4(local, 1.f));
        }
    }
    return corners;
}

}  // namespace

bool stageSkinPreview(const std::string& name, std::string& why) {
    // The model the shop shows for the skin.
    ShopManager* shop = ShopManager::Instance();
    const engine::GameObject* model = shop ? shop->GetSkinModel(name) : nullptr;
    if (!model) {
        why = "there is no skin '" + name + "'";
        return false;
    }
    engine::World& world = engine::world();
    world.createScene("SkinPreview");
    engine::GameObject* skin = world.instantiate(*model);
    // The model as it is built: no motion, no shadow on a ground that is not there.
    for (MotionRig* rig : skin->getComponentsInChildren<MotionRig>(true)) rig->setEnabled(false);
    for (engine::BlobShadow* shadow : skin->getComponentsInChildren<engine::BlobShadow>(true))
        shadow->setEnabled(false);
    std::vector<engine::Vec3> corners = cornersOf(*skin);
    if (corners.empty()) {
        why = "the skin '" + name + "' has no shape to show";
        return false;
    }

    engine::GameObject* eye = world.createObject("Camera");
    eye->transform().setEulerAngles(kViewAngles);
    const engine::Transform& view = eye->transform();
    // The model's extent across the view, and its middle.
    engine::Vec3 lo(1e30f), hi(-1e30f);
    for (const engine::Vec3& c : corners) {
        engine::Vec3 seen{glm::dot(c, view.right()), glm::dot(c, view.up()), glm::dot(c, view.forward())};
        lo = glm::min(lo, seen);
        hi = glm::max(hi, seen);
    }
    engine::Vec3 middle = (lo + hi) * 0.5f;
    float across = std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f / kFill;
    float distance = across / std::tan(glm::radians(kFieldOfView) * 0.5f) + (hi.z - lo.z) * 0.5f;
    eye->transform().setPosition(view.right() * middle.x + view.up() * middle.y +
                                 view.forward() * (middle.z - distance));
    auto* camera = eye->addComponent<engine::Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->nearClipPlane = std::max(0.01f, distance - (hi.z - lo.z));
    camera->farClipPlane = distance + (hi.z - lo.z);
    camera->clearMode = engine::ClearMode::SolidColor;
    camera->backgroundColor = {0.f, 0.f, 0.f, 0.f};

    engine::GameObject* sun = world.createObject("Light");
    sun->transform().setRotation(engine::lookRotation(engine::normalize(kLightDirection)));
    sun->addComponent<engine::Light>();
    return true;
}
