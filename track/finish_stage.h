#pragma once
// The stage the runner lands on after the finish line: its closing camera, the multiplier
// label, and a building that shows how rich the player ended.

#include "engine/camera.h"
#include "engine/material.h"
#include "engine/ui/widgets.h"

class FinishStage : public engine::Component {
public:
    engine::Ref<engine::Camera> finishCamera;
    engine::Ref<engine::ui::Text> xText;
    /// Looks of the building by wealth (at least three).
    std::vector<std::string> houseMaterial;
    engine::Ref<engine::MeshRenderer> Hrenderer;

    engine::Camera* FinishCamera() const { return finishCamera.get(); }
    engine::ui::Text* XText() const { return xText.get(); }
    /// Loads every look of the building ahead, so the landing does not read files.
    void PreloadMaterials();

    void visitFields(engine::FieldVisitor& v) override {
        v.field("finishCamera", finishCamera);
        v.field("xText", xText);
        v.field("houseMaterial", houseMaterial);
        v.field("Hrenderer", Hrenderer);
    }

protected:
    void onEnable() override;
};
