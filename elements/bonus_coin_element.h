#pragma once
// The multiplier balloons of the finish track. A balloon the runner reaches raises the
// multiplier shown on the finish stage and adds a whole gem to the run's reward; the first
// one she flies past too far away lands her on the stage.

#include "elements/element.h"
#include "engine/material.h"
#include "engine/particles.h"
#include "engine/ui/widgets.h"

class BonusCoinElement : public Element {
public:
    /// The finish multiplier: 1 at start-up and at every run set-up.
    static inline int XCount = 1;
    /// Reward per balloon reached, in tenths of a gem.
    static constexpr int BONUS_GEM_VALUE = 10;

    engine::Ref<engine::GameObject> model;
    /// The pop effect; its position is the balloon's centre for the reach test.
    engine::Ref<engine::ParticleSystem> earnCoinFx;
    engine::Ref<engine::ui::Text> textMesh;
    /// The balloon's body, with at least two materials.
    engine::Ref<engine::MeshRenderer> balloonRender;
    engine::Ref<engine::MeshRenderer> textRender;
    float radius = 1.5f;

    /// Hides the pop effect and the prize.
    void Init() override;
    /// Once per balloon, and never after the landing: reached or missed by the distance from
    /// half a unit above the runner's head to the balloon's centre (for the blob body both
    /// that height and the reach grow with its size).
    void OnHit(IPlayerCollider* collider) override;
    void ManualValidate() override { Init(); }

    /// Makes the balloon's and the label's own materials, which the fade changes.
    void PrepareFade();
    /// Alpha of both balloon materials and of the label.
    void SetAlpha(float alpha);
    /// Balloon and pop colour; the label turns opaque white. The second colour is not used.
    void SetColor(engine::Color mainColor, engine::Color secondColor);
    void SetText(const std::string& text);

    void visitFields(engine::FieldVisitor& v) override;
};
